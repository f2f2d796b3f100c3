#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "permissions/capability.h"
#include "permissions/manifests.h"
#include "permissions/resolve.h"
#include "permissions/runtime-authority.h"

namespace vitrova::permissions {
namespace {

constexpr CallContext main_page{.window_label = "main", .webview_label = "main", .local_origin = true};

struct DecisionCase {
    std::string_view command;
    bool allowed;
};

TEST(MainGrantDecision, AllowsWhatThePageNeedsAndRefusesTheRest) {
    const RuntimeAuthority authority = build_runtime_authority();
    constexpr DecisionCase cases[] = {
        // The seven bridge calls of the front end.
        {"plugin:sql|load", true},
        {"plugin:sql|execute", true},
        {"plugin:sql|select", true},
        {"plugin:dialog|save", true},
        {"plugin:fs|write_file", true},  // any path: the file bridge's own check decides which
        {"plugin:fs|write_text_file", true},
        {"plugin:window|set_fullscreen", true},
        // Granted although the front end never calls them.
        {"plugin:sql|close", true},
        {"plugin:fs|read_text_file", true},
        {"plugin:dialog|open", true},
        // Offered by the bridges, not granted.
        {"plugin:window|set_title", false},
        {"plugin:window|close", false},
        {"plugin:dialog|message", false},  // the page's alert
        {"plugin:dialog|confirm", false},  // the page's confirm
        {"plugin:fs|read_file", false},
        {"plugin:fs|mkdir", false},
        {"plugin:log|log", false},
        // Only the exact name counts.
        {"plugin:window|set_fullscreen ", false},
        {"plugin:window|Set_fullscreen", false},
        {"plugin:core:window|set_fullscreen", false},
        {"plugin:window|", false},
        {"plugin:", false},
        {"plugin:window|set_fullscreen|x", false},
    };
    for (const DecisionCase& c : cases) {
        const auto decision = authority.check(c.command, main_page);
        EXPECT_EQ(decision.ok(), c.allowed) << c.command;
        if (!decision.ok()) {
            EXPECT_EQ(decision.error().code, core::ErrorCode::not_allowed) << c.command;
            EXPECT_TRUE(decision.error().message.starts_with(std::string{c.command} + " not allowed"))
                << decision.error().message;
        }
    }
}

TEST(MainGrantDecision, RefusesEveryGrantedCommandFromAnotherWindowOrOrigin) {
    const RuntimeAuthority authority = build_runtime_authority();
    constexpr CallContext elsewhere[] = {
        {.window_label = "main", .webview_label = "main", .local_origin = false},  // a remote page
        {.window_label = "preview", .webview_label = "main", .local_origin = true},
        {.window_label = "Main", .webview_label = "Main", .local_origin = true},
        {.window_label = "main-2", .webview_label = "main-2", .local_origin = true},
        {.window_label = "", .webview_label = "", .local_origin = true},
    };
    for (const std::string& command : authority.allowed_commands()) {
        ASSERT_TRUE(authority.check(command, main_page).ok()) << command;
        for (const CallContext& call : elsewhere) {
            const auto decision = authority.check(command, call);
            ASSERT_FALSE(decision.ok()) << command << " from window \"" << call.window_label << '"';
            EXPECT_EQ(decision.error().code, core::ErrorCode::not_allowed);
            EXPECT_TRUE(decision.error().message.starts_with(command + " not allowed"))
                << decision.error().message;
        }
    }
}

// The application's own commands never reach the set; asked anyway, it does not answer "not allowed",
// so the router's "not found" for an unknown name cannot be mistaken for a refusal.
TEST(MainGrantDecision, NamesWithoutThePluginPrefixAreNotBridgeCommands) {
    const RuntimeAuthority authority = build_runtime_authority();
    for (const std::string_view name : {"fetch_listing_html", "fetch_image_data_url", "FETCH_LISTING_HTML",
                                        "Plugin:sql|load", " plugin:sql|load", "sql|load", ""}) {
        const auto decision = authority.check(name, main_page);
        ASSERT_FALSE(decision.ok()) << name;
        EXPECT_EQ(decision.error().code, core::ErrorCode::invalid_argument) << name;
    }
}

// A grant that exercises the steps the application's own grant leaves empty: a denied map, and a web
// view pattern standing in for the window pattern.
class DecisionSteps : public ::testing::Test {
protected:
    RuntimeAuthority m_authority = [] {
        auto allowed = resolve_capability(Capability{.identifier = "dialogs",
                                                     .windows = {"main"},
                                                     .webviews = {"preview-?"},
                                                     .permissions = {"dialog:default"}},
                                          builtin_manifests());
        auto denied = resolve_capability(
            Capability{
                .identifier = "no-messages-in-main", .windows = {"main"}, .permissions = {"dialog:deny-ask"}},
            builtin_manifests());
        EXPECT_TRUE(allowed.ok() && denied.ok());
        ResolvedGrant grant = std::move(allowed).value();
        grant.denied = std::move(denied).value().denied;
        return RuntimeAuthority{std::move(grant)};
    }();
};

TEST_F(DecisionSteps, DenialWinsOverAGrantOnlyWhereItsEntryMatches) {
    struct Case {
        std::string_view command;
        CallContext call;
        bool allowed;
    };
    const Case cases[] = {
        {"plugin:dialog|message", main_page, false},  // allowed and denied for main: denied first
        {"plugin:dialog|save", main_page, true},
        // The denial is bound to window main; the grant also reaches web view preview-? in any window.
        {"plugin:dialog|message",
         {.window_label = "other", .webview_label = "preview-1", .local_origin = true},
         true},
        {"plugin:dialog|save",
         {.window_label = "other", .webview_label = "preview-1", .local_origin = true},
         true},
        {"plugin:dialog|save",
         {.window_label = "other", .webview_label = "preview-12", .local_origin = true},
         false},
        {"plugin:dialog|save",
         {.window_label = "other", .webview_label = "preview-1", .local_origin = false},
         false},
    };
    for (const Case& c : cases) {
        const auto decision = m_authority.check(c.command, c.call);
        EXPECT_EQ(decision.ok(), c.allowed)
            << c.command << " from " << c.call.window_label << '/' << c.call.webview_label;
        if (!decision.ok()) {
            EXPECT_EQ(decision.error().code, core::ErrorCode::not_allowed);
        }
    }
}

}  // namespace
}  // namespace vitrova::permissions
