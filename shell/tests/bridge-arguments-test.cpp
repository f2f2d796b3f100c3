/*
 * Tests the argument parsers of the sql, dialog, window and fs bridges, and the bounded JSON
 * parser beneath them. Each parser reads an ipc::Call built by make_call. It returns either a
 * typed argument struct or an invalid_argument error whose message names both the command and the
 * offending argument. The bounded parser limits text length and nesting depth. The nesting test
 * checks this limit both on the parser alone and through SqlBridge::handle, which must give
 * exactly one error answer.
 */
#include <gtest/gtest.h>

#include "bridges/dialog/dialog-arguments.h"
#include "bridges/fs/fs-arguments.h"
#include "bridges/sql/sql-arguments.h"
#include "bridges/sql/sql-bridge.h"
#include "bridges/window/window-arguments.h"
#include "call-fixtures.h"
#include "ipc/bounded-json.h"

namespace vitrova::ipc {
namespace {

using bridges::dialog::parse_save_dialog;
using bridges::fs::parse_file_write;
using bridges::sql::parse_sql_close;
using bridges::sql::parse_sql_load;
using bridges::sql::parse_sql_statement;
using bridges::window::parse_fullscreen;
using testing_support::AnswerLog;
using testing_support::make_call;

// A call that is only read, never answered.
Call call_with(std::string command, std::string_view body) {
    // unused lives only as long as this function, so the reply that make_call built with it is
    // replaced by a default Reply before the call is returned.
    AnswerLog unused;
    Call call = make_call(std::move(command), body, unused);
    call.reply = Reply();
    return call;
}

TEST(BridgeArguments, ReadsTheSqlArguments) {
    const auto load = parse_sql_load(call_with("plugin:sql|load", R"({"db":"sqlite:vitrova.db"})"));
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.value().db, "sqlite:vitrova.db");

    const auto select = parse_sql_statement(call_with(
        "plugin:sql|select", R"({"db":"sqlite:vitrova.db","query":"SELECT ?","values":[1,null,"a"]})"));
    ASSERT_TRUE(select.ok());
    EXPECT_EQ(select.value().query, "SELECT ?");
    // values is kept as the JSON array that was sent, with its mixed types and the null included.
    EXPECT_EQ(select.value().values, nlohmann::json::parse(R"([1,null,"a"])"));

    // close with an empty object is valid and leaves db unset. The sql bridge tests show that this
    // form closes every open database.
    const auto close_all = parse_sql_close(call_with("plugin:sql|close", "{}"));
    ASSERT_TRUE(close_all.ok());
    EXPECT_FALSE(close_all.value().db.has_value());
}

std::string nested(std::size_t depth) {
    // nested(3) is "[[[]]]": depth opening brackets followed by as many closing ones, so 2·depth
    // bytes in all.
    return std::string(depth, '[') + std::string(depth, ']');
}

// Copying or printing a value recurses once per level: a message nested a million deep (2 MB) would
// overflow the stack of the thread that reads it.
TEST(BridgeArguments, AMessageNestedAMillionDeepIsAnErrorAnswer) {
    const std::string body =
        R"({"db":"sqlite:vitrova.db","query":"SELECT ?","values":)" + nested(1'000'000) + "}";
    const auto parsed = parse_sql_statement(call_with("plugin:sql|select", body));
    ASSERT_FALSE(parsed.ok());
    // The message joins the command prefix to the parser's depth error, and the limit of 32 must
    // appear in it word for word.
    EXPECT_EQ(parsed.error().message,
              "invalid args for command plugin:sql|select: the JSON text nests deeper than 32 levels");

    // Through the bridge's entry point: one error answer, nothing run.
    bridges::sql::SqlBridge bridge{"/nonexistent/vitrova-config"};
    // The configuration folder does not exist, but the arguments fail before any database is
    // touched, so the log must hold exactly one answer.
    AnswerLog log;
    bridge.handle("select", make_call("plugin:sql|select", body, log));
    ASSERT_EQ(log.count(), 1U);
    EXPECT_NE(log.error_text().find("nests deeper"), std::string::npos) << log.error_text();
}

TEST(BoundedJson, KeepsToItsLimits) {
    // Small limits, so each case sits just inside or just outside them.
    const JsonLimits limits{.longest_text = 100, .deepest_nesting = 3};
    const struct {
        std::string text;
        const char* error;  // null: parsed
    } cases[] = {
        {nested(3), nullptr},
        {R"({"a":[{"b":1}]})", nullptr},
        {R"({"a":"[[[[[[[[[[[[["})", nullptr},  // brackets in a text nest nothing
        {nested(4), "the JSON text nests deeper than 3 levels"},
        {R"({"a":[{"b":[]}]})", "the JSON text nests deeper than 3 levels"},
        {R"([[[{"b":1}]], 2])", "the JSON text nests deeper than 3 levels"},
        {"\"" + std::string(99, 'x') + "\"", "the JSON text is longer than 100 bytes"},
    };
    // Arrays and objects each count as one level: {"a":[{"b":[]}]} reaches 4 and fails, while
    // nested(3) just fits. The quoted run of 99 x's is 101 bytes with its quotes, one byte over
    // the 100-byte limit.
    for (const auto& c : cases) {
        const auto parsed = parse_bounded_json(c.text, limits);
        if (c.error == nullptr) {
            ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error().message;
            EXPECT_EQ(parsed.value(), nlohmann::json::parse(c.text)) << c.text;
        } else {
            ASSERT_FALSE(parsed.ok()) << c.text;
            EXPECT_EQ(parsed.error().message, c.error) << c.text;
        }
    }
    // Text that is merely not valid JSON is not an error of the bounded parser. Parsing succeeds
    // and yields a discarded value, and the caller decides what that means.
    const auto not_json = parse_bounded_json("{\"a\":", limits);
    ASSERT_TRUE(not_json.ok());
    EXPECT_TRUE(not_json.value().is_discarded());
}

TEST(BridgeArguments, ReadsTheSaveDialogOptions) {
    // Save options sit under an "options" object, and each filter keeps its name and its list of
    // extensions.
    const auto save = parse_save_dialog(call_with(
        "plugin:dialog|save",
        R"({"options":{"defaultPath":"brosur.pdf","title":"PDF kaydet","filters":[{"name":"PDF","extensions":["pdf"]}]}})"));
    ASSERT_TRUE(save.ok());
    EXPECT_EQ(save.value().default_path, "brosur.pdf");
    EXPECT_EQ(save.value().title, "PDF kaydet");
    ASSERT_EQ(save.value().filters.size(), 1U);
    EXPECT_EQ(save.value().filters[0].name, "PDF");
    EXPECT_EQ(save.value().filters[0].extensions, std::vector<std::string>{"pdf"});

    // With no options at all, the parse still succeeds and every field stays empty.
    const auto bare = parse_save_dialog(call_with("plugin:dialog|save", "{}"));
    ASSERT_TRUE(bare.ok());
    EXPECT_FALSE(bare.value().default_path.has_value());
    EXPECT_TRUE(bare.value().filters.empty());
}

TEST(BridgeArguments, ReadsTheFullScreenSwitch) {
    const auto fullscreen =
        parse_fullscreen(call_with("plugin:window|set_fullscreen", R"({"label":"main","value":true})"));
    ASSERT_TRUE(fullscreen.ok());
    EXPECT_EQ(fullscreen.value().label, "main");
    EXPECT_TRUE(fullscreen.value().value);
}

// argument is text the error message must contain: a field name, or "arguments" when the body is
// not an object.
struct BadCase {
    std::string_view command;
    std::string_view body;
    std::string_view argument;  // the argument the error must name
};

class BadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, AreAnErrorNamingCommandAndArgument) {
    const BadCase& bad = GetParam();
    const Call call = call_with(std::string(bad.command), bad.body);
    const std::string command(bad.command);
    // Dispatches on the command string. A command with no branch here leaves error empty and fails
    // the ASSERT below, so each new command in the table needs its own branch.
    std::optional<core::Error> error;
    if (command == "plugin:sql|load") {
        if (auto parsed = parse_sql_load(call); !parsed) {
            error = parsed.error();
        }
    } else if (command == "plugin:sql|execute") {
        if (auto parsed = parse_sql_statement(call); !parsed) {
            error = parsed.error();
        }
    } else if (command == "plugin:sql|close") {
        if (auto parsed = parse_sql_close(call); !parsed) {
            error = parsed.error();
        }
    } else if (command == "plugin:dialog|save") {
        if (auto parsed = parse_save_dialog(call); !parsed) {
            error = parsed.error();
        }
    } else if (command == "plugin:window|set_fullscreen") {
        if (auto parsed = parse_fullscreen(call); !parsed) {
            error = parsed.error();
        }
    }
    ASSERT_TRUE(error.has_value()) << bad.body;
    EXPECT_EQ(error->code, core::ErrorCode::invalid_argument);
    // Only substrings are checked, so the rest of each message may be worded freely.
    EXPECT_NE(error->message.find(command), std::string::npos) << error->message;
    EXPECT_NE(error->message.find(bad.argument), std::string::npos) << error->message;
}

// The rows cover a missing field, a field of the wrong JSON type, an array body, values sent as an
// object, and faults inside filter entries. A filter with no extensions, or with a non-text
// extension, is reported under "extensions"; a filter that is not an object is reported under
// "filters".
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    testing::Values(
        BadCase{"plugin:sql|load", "{}", "db"}, BadCase{"plugin:sql|load", R"({"db":7})", "db"},
        BadCase{"plugin:sql|load", "[]", "arguments"},
        BadCase{"plugin:sql|execute", R"({"db":"sqlite:a.db","values":[]})", "query"},
        BadCase{"plugin:sql|execute", R"({"db":"sqlite:a.db","query":"SELECT 1"})", "values"},
        BadCase{"plugin:sql|execute", R"({"db":"sqlite:a.db","query":"SELECT 1","values":{}})", "values"},
        BadCase{"plugin:sql|close", R"({"db":false})", "db"},
        BadCase{"plugin:dialog|save", R"({"options":"x"})", "options"},
        BadCase{"plugin:dialog|save", R"({"options":{"title":3}})", "title"},
        BadCase{"plugin:dialog|save", R"({"options":{"filters":[{"name":"PDF"}]}})", "extensions"},
        BadCase{"plugin:dialog|save", R"({"options":{"filters":[{"name":"PDF","extensions":[1]}]}})",
                "extensions"},
        BadCase{"plugin:dialog|save", R"({"options":{"filters":["pdf"]}})", "filters"},
        BadCase{"plugin:window|set_fullscreen", R"({"value":true})", "label"},
        BadCase{"plugin:window|set_fullscreen", R"({"label":"main","value":"yes"})", "value"}));

TEST(BridgeArguments, AFileWriteNeedsItsPathHeader) {
    // The body is the file's bytes, so the target path travels in the "path" header. Without that
    // header the parse fails.
    Call call = call_with("plugin:fs|write_file", "%PDF-1.7");
    EXPECT_FALSE(parse_file_write(call).ok());

    call.headers.emplace("path", "%2Ftmp%2Fbro%C5%9Fur.pdf");
    const auto parsed = parse_file_write(call);
    ASSERT_TRUE(parsed.ok());
    // path_header is returned still percent-encoded, exactly as sent.
    EXPECT_EQ(parsed.value().path_header, "%2Ftmp%2Fbro%C5%9Fur.pdf");
}

}  // namespace
}  // namespace vitrova::ipc
