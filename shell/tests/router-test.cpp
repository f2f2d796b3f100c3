/*
 * Tests the Router, which first checks that a call comes from the main window on the local origin
 * and carries the call key. It then sends "plugin:" commands through a permission check to the
 * bridge named between the colon and the bar, and other commands straight to the invoke handler's
 * application commands. The RouterTest fixture records which permission checks and bridges were
 * reached, so tests can show that a refused call reached nothing. The Reply tests cover the
 * one-answer rule and elements streamed ahead of the final array. RouterWithPermissions uses the
 * real permission set to show which bridge commands the front end is granted.
 */
#include "ipc/router.h"

#include <gtest/gtest.h>

#include <cctype>

#include "app/permission-check.h"
#include "call-fixtures.h"

namespace vitrova::ipc {
namespace {

using testing_support::AnswerLog;
using testing_support::main_window;
using testing_support::make_call;

// What reached which part of the router.
struct Reached {
    // Full command names, in the order the permission check received them.
    std::vector<std::string> permission_checks;
    // Bridge commands as the bridge receives them, with the "plugin:bridge|" prefix removed, for
    // example "set_fullscreen".
    std::vector<std::string> bridge_calls;
};

std::vector<CommandEntry> app_commands() {
    // A single application command takes a "url" argument and answers "page:" followed by it, so a
    // test can tell that it ran.
    return {CommandEntry{.name = "fetch_listing_html",
                         .argument = "url",
                         .run = [](const std::string& url) -> core::Result<nlohmann::json> {
                             return nlohmann::json("page:" + url);
                         }}};
}

class RouterTest : public testing::Test {
protected:
    // Members are built in declaration order, so m_invoke exists before m_router stores its
    // address. The lambdas capture this and write into m_reached only when a call is routed, after
    // construction is complete.
    RouterTest()
        : m_invoke(app_commands(), [](const InvokeHandler::Task& task) { task(); }),
          m_router(RouterParts{
              .trusted_window = "main",
              .call_key = CallKey(std::string(testing_support::k_test_call_key)),
              .permission_check = [this](std::string_view command, const CallOrigin&) -> core::Result<void> {
                  m_reached.permission_checks.emplace_back(command);
                  // This is the only refusal in the fixture; it shows that a refused command never
                  // reaches the dialog bridge.
                  if (command == "plugin:dialog|message") {
                      return core::make_error(core::ErrorCode::not_allowed,
                                              "plugin:dialog|message not allowed");
                  }
                  return {};
              },
              .bridges = {{"window",
                           [this](std::string_view command, Call call) {
                               m_reached.bridge_calls.emplace_back(command);
                               // This throw lets a test check that the router still answers
                               // exactly once when a bridge fails.
                               if (command == "throw") {
                                   throw std::runtime_error("bridge broke");
                               }
                               call.reply.send(nlohmann::json(nullptr));
                           }},
                          {"dialog",
                           [this](std::string_view command, Call call) {
                               m_reached.bridge_calls.emplace_back(command);
                               // The dialog bridge answers not found for anything that gets past
                               // the permission check.
                               call.reply.send(not_found_error(call.command));
                           }}},
              .invoke_handler = &m_invoke,
          }) {}

    InvokeHandler m_invoke;
    Router m_router;
    Reached m_reached;
};

TEST_F(RouterTest, AnAllowedBridgeCommandReachesItsBridge) {
    AnswerLog log;
    m_router.route(make_call("plugin:window|set_fullscreen", R"({"label":"main","value":true})", log));
    ASSERT_TRUE(log.only().ok());
    EXPECT_EQ(m_reached.permission_checks, std::vector<std::string>{"plugin:window|set_fullscreen"});
    EXPECT_EQ(m_reached.bridge_calls, std::vector<std::string>{"set_fullscreen"});
}

TEST_F(RouterTest, ARefusedBridgeCommandNeverReachesTheBridge) {
    AnswerLog log;
    m_router.route(make_call("plugin:dialog|message", R"({"message":"x"})", log));
    EXPECT_EQ(log.only().error().code, core::ErrorCode::not_allowed);
    EXPECT_EQ(log.error_text(), "plugin:dialog|message not allowed");
    EXPECT_TRUE(m_reached.bridge_calls.empty());
}

TEST_F(RouterTest, AnAllowedCommandOfNoBridgeIsNotFound) {
    // The three names cover a bridge that is not registered, a name with no bar, and an empty
    // bridge name. Each gets not_found with the full name, and no bridge is reached.
    for (const std::string_view name : {"plugin:menu|append", "plugin:nobridge", "plugin:|x"}) {
        AnswerLog log;
        m_router.route(make_call(std::string(name), "{}", log));
        EXPECT_EQ(log.only().error().code, core::ErrorCode::not_found) << name;
        EXPECT_EQ(log.error_text(), "command " + std::string(name) + " not found");
    }
    EXPECT_TRUE(m_reached.bridge_calls.empty());
}

TEST_F(RouterTest, OnlyWindowMainOnTheOwnOriginGetsAnyCommand) {
    const std::string key(testing_support::k_test_call_key);
    // Each origin differs from the accepted one in a single field: not local, another label, an
    // empty label, or a label that differs only in case. All of them carry the right key.
    const std::vector<CallOrigin> strangers{
        {.window_label = "main", .local_origin = false, .key = key},
        {.window_label = "other", .local_origin = true, .key = key},
        {.window_label = "", .local_origin = true, .key = key},
        {.window_label = "Main", .local_origin = true, .key = key},
    };
    for (const CallOrigin& origin : strangers) {
        for (const std::string_view name : {"plugin:window|set_fullscreen", "fetch_listing_html"}) {
            AnswerLog log;
            m_router.route(
                make_call(std::string(name), R"({"url":"x","label":"main","value":true})", log, origin));
            EXPECT_EQ(log.only().error().code, core::ErrorCode::not_allowed)
                << name << " from " << origin.window_label;
            EXPECT_NE(log.error_text().find(std::string(name) + " not allowed"), std::string::npos)
                << log.error_text();
        }
    }
    // The origin check runs before the permission check, so no refused call is recorded anywhere.
    EXPECT_TRUE(m_reached.permission_checks.empty());
    EXPECT_TRUE(m_reached.bridge_calls.empty());
}

TEST_F(RouterTest, ACallWithoutThisStartsKeyIsRefusedBeforeAnythingRuns) {
    const std::string key(testing_support::k_test_call_key);
    std::string last_changed = key;
    // The last character becomes '0', or '1' if it already was '0'. The key keeps its length and
    // differs in exactly one place.
    last_changed.back() = last_changed.back() == '0' ? '1' : '0';
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The keys tried are empty, one character changed, one character short, one extra, upper case,
    // and a leading space.
    const std::vector<std::string> wrong_keys{"",        last_changed, key.substr(0, key.size() - 1),
                                              key + "0", upper,        " " + key};
    for (const std::string& wrong : wrong_keys) {
        CallOrigin origin = main_window();
        origin.key = wrong;
        for (const std::string_view name :
             {"plugin:window|set_fullscreen", "plugin:sql|execute", "fetch_listing_html"}) {
            AnswerLog log;
            m_router.route(
                make_call(std::string(name), R"({"url":"x","label":"main","value":true})", log, origin));
            EXPECT_EQ(log.only().error().code, core::ErrorCode::not_allowed)
                << name << " with key '" << wrong << "'";
            // The message is the same for every wrong key and names only the command, not the key
            // that was sent.
            EXPECT_EQ(log.error_text(), std::string(name) +
                                            " not allowed: the call does not come from window main "
                                            "on the application's own origin");
        }
    }
    EXPECT_TRUE(m_reached.permission_checks.empty());
    EXPECT_TRUE(m_reached.bridge_calls.empty());
}

TEST(CallKey, AdmitsOnlyItselfAndAnEmptyKeyAdmitsNothing) {
    const CallKey key("abc123");
    EXPECT_TRUE(key.admits("abc123"));
    for (const std::string_view wrong : {"", "abc12", "abc1234", "abc124", "ABC123"}) {
        EXPECT_FALSE(key.admits(wrong)) << wrong;
    }
    // A CallKey built from an empty string admits nothing, not even an empty key, so a call with
    // no key cannot match an unset one.
    EXPECT_FALSE(CallKey("").admits(""));
}

TEST(CallKey, IsFreshAtEveryStartAndHexadecimal) {
    auto first = CallKey::generate();
    auto second = CallKey::generate();
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    // 64 hexadecimal characters encode 32 bytes, and two keys generated one after the other must
    // differ.
    EXPECT_EQ(first.value().text().size(), 64U);
    EXPECT_EQ(first.value().text().find_first_not_of("0123456789abcdef"), std::string_view::npos);
    EXPECT_NE(first.value().text(), second.value().text());
}

TEST_F(RouterTest, ApplicationCommandsSkipThePermissionCheck) {
    AnswerLog found;
    m_router.route(make_call("fetch_listing_html", R"({"url":"u"})", found));
    EXPECT_EQ(found.only().value(), "page:u");

    AnswerLog missing;
    // Names are matched exactly: a change of case or a trailing space gives not_found. The message
    // repeats the name as given, which is why two spaces appear before "not found" in the blank
    // case.
    m_router.route(make_call("FETCH_LISTING_HTML", R"({"url":"u"})", missing));
    EXPECT_EQ(missing.only().error().code, core::ErrorCode::not_found);
    EXPECT_EQ(missing.error_text(), "command FETCH_LISTING_HTML not found");

    AnswerLog blank;
    m_router.route(make_call("fetch_listing_html ", R"({"url":"u"})", blank));
    EXPECT_EQ(blank.error_text(), "command fetch_listing_html  not found");

    EXPECT_TRUE(m_reached.permission_checks.empty());
}

TEST_F(RouterTest, ABridgeThatThrowsStillAnswersExactlyOnce) {
    AnswerLog log;
    m_router.route(make_call("plugin:window|throw", "{}", log));
    // The count is checked on its own, so a throw that produced no answer or two answers fails
    // here.
    EXPECT_EQ(log.count(), 1U);
    EXPECT_FALSE(log.only().ok());
}

TEST(Reply, ADroppedReplyAnswersOnceAndASecondSendIsIgnored) {
    AnswerLog dropped;
    { Reply reply = dropped.reply(); }
    EXPECT_EQ(dropped.only().error().code, core::ErrorCode::internal);

    AnswerLog twice;
    {
        Reply reply = twice.reply();
        reply.send(nlohmann::json(1));
        reply.send(nlohmann::json(2));
        // The second send is ignored. Moving a reply that has already answered does not answer
        // again when either object is destroyed.
        Reply moved = std::move(reply);
    }
    EXPECT_EQ(twice.only().value(), 1);
}

TEST(Reply, ElementsSentAheadReachTheirSinkOrJoinTheAnswer) {
    AnswerLog joined;
    {
        Reply reply = joined.reply();
        // Without a sink of its own, elements sent ahead are held and joined in front of the final
        // array: 1 and 2 followed by [3] give [1,2,3].
        reply.send_element(element_text(nlohmann::json(1)).value());
        reply.send_element(element_text(nlohmann::json(2)).value());
        reply.send(nlohmann::json::array({3}));
    }
    EXPECT_EQ(joined.only().value(), nlohmann::json::array({1, 2, 3}));

    AnswerLog voided;
    {
        Reply reply = voided.reply();
        reply.send_element(element_text(nlohmann::json(1)).value());
        // An error as the final answer discards the elements that were held.
        reply.send(core::make_error(core::ErrorCode::database, "integer overflow"));
    }
    EXPECT_EQ(voided.only().error().message, "integer overflow");

    std::vector<nlohmann::json> ahead;
    std::vector<Answer> ends;
    {
        // The second callback is a sink, so each element goes to it as soon as it is sent instead
        // of being held.
        Reply streamed(
            [&ends](Answer answer) { ends.push_back(std::move(answer)); },
            [&ahead](ElementText element) { ahead.push_back(nlohmann::json::parse(element.json)); });
        streamed.send_element(element_text(nlohmann::json("a")).value());
        Reply moved = std::move(streamed);
        moved.send_element(element_text(nlohmann::json("b")).value());
        moved.send(nlohmann::json::array());
        // The move keeps both the sink and the one-answer rule, and an element sent after the
        // final answer reaches nothing.
        moved.send_element(element_text(nlohmann::json("late")).value());
    }
    EXPECT_EQ(ahead, (std::vector<nlohmann::json>{"a", "b"}));
    ASSERT_EQ(ends.size(), 1U);
    // The final answer is only the empty array that was sent, because "a" and "b" already went to
    // the sink.
    EXPECT_EQ(ends.front().value(), nlohmann::json::array());
}

// The router in front of the real permission set, with every bridge recording what reached it.
class RouterWithPermissions : public testing::Test {
protected:
    // This is built like RouterTest, but permission_check is the application's check over the
    // authority returned by build_runtime_authority.
    RouterWithPermissions()
        : m_invoke(app_commands(), [](const InvokeHandler::Task& task) { task(); }),
          m_router(RouterParts{
              .trusted_window = "main",
              .call_key = CallKey(std::string(testing_support::k_test_call_key)),
              .permission_check = app::permission_check(std::make_shared<const permissions::RuntimeAuthority>(
                  permissions::build_runtime_authority())),
              .bridges = bridges(),
              .invoke_handler = &m_invoke,
          }) {}

    // Each of the four bridges records call.command, which holds the full prefixed name, and
    // answers true.
    std::map<std::string, BridgeHandler, std::less<>> bridges() {
        std::map<std::string, BridgeHandler, std::less<>> all;
        for (const char* name : {"sql", "dialog", "fs", "window"}) {
            all.emplace(name, [this](std::string_view, Call call) {
                m_bridge_calls.push_back(call.command);
                call.reply.send(nlohmann::json(true));
            });
        }
        return all;
    }

    // Nothing when the call succeeded, otherwise its error code.
    std::optional<core::ErrorCode> route(const std::string& command) {
        AnswerLog log;
        // Every call comes from main_window with the same body; the recording bridges ignore it.
        m_router.route(make_call(command, R"({"url":"u"})", log, main_window()));
        if (log.only().ok()) {
            return std::nullopt;
        }
        return log.only().error().code;
    }

    InvokeHandler m_invoke;
    Router m_router;
    std::vector<std::string> m_bridge_calls;
};

TEST_F(RouterWithPermissions, TheFrontEndsBridgeCallsGoThroughAndOthersAreRefused) {
    const std::vector<std::string> granted{"plugin:sql|load",
                                           "plugin:sql|execute",
                                           "plugin:sql|select",
                                           "plugin:dialog|save",
                                           "plugin:fs|write_file",
                                           "plugin:fs|write_text_file",
                                           "plugin:window|set_fullscreen",
                                           "plugin:sql|close"};
    for (const std::string& command : granted) {
        EXPECT_EQ(route(command), std::nullopt) << command;
    }
    // Each granted command reaches its bridge exactly once, in the order it was routed.
    EXPECT_EQ(m_bridge_calls, granted);

    m_bridge_calls.clear();
    for (const std::string command :
         {"plugin:dialog|message", "plugin:dialog|confirm", "plugin:window|set_title", "plugin:window|close",
          "plugin:fs|read_file", "plugin:fs|mkdir"}) {
        EXPECT_EQ(route(command), core::ErrorCode::not_allowed) << command;
    }
    EXPECT_TRUE(m_bridge_calls.empty());
    // An unknown name that is not a bridge command is not_found rather than not_allowed, because
    // application commands skip the permission check.
    EXPECT_EQ(route("unknown_command"), core::ErrorCode::not_found);
}

}  // namespace
}  // namespace vitrova::ipc
