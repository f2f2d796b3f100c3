/*
 * Checks how permissions resolve into grants. build_runtime_authority's grant is compared bridge
 * by bridge against a fixed table of 100 commands, and each command must carry a single
 * local-origin rule for window main, with no denials, scopes or app manifest. resolve_capability
 * is checked for core:default, for deny permissions filling the denied map, and for the error
 * codes of malformed, missing and circular references. by_bridge regroups full command names so a
 * mismatch is reported per bridge.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "permissions/capability.h"
#include "permissions/manifests.h"
#include "permissions/resolve.h"
#include "permissions/runtime-authority.h"

namespace vitrova::permissions {
namespace {

// count repeats the list length, so a table whose list and count disagree fails before any
// comparison.
struct BridgeRow {
    std::string_view bridge;
    std::size_t count;
    std::vector<std::string_view> commands;
};

// What window "main" may call, bridge by bridge.
const std::vector<BridgeRow>& expected_grant() {
    // Built once on first call; the counts add to 7+2+4+5+5+22+8+1+4+11+4+27 = 100. Each list must
    // be in the order allowed_commands yields, since the vectors are compared in order.
    static const std::vector<BridgeRow> rows{
        {"app",
         7,
         {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version",
          "version"}},
        {"dialog", 2, {"open", "save"}},
        {"event", 4, {"emit", "emit_to", "listen", "unlisten"}},
        {"fs", 5, {"open", "read_text_file", "write", "write_file", "write_text_file"}},
        {"image", 5, {"from_bytes", "from_path", "new", "rgba", "size"}},
        {"menu",
         22,
         {"append",
          "create_default",
          "get",
          "insert",
          "is_checked",
          "is_enabled",
          "items",
          "new",
          "popup",
          "prepend",
          "remove",
          "remove_at",
          "set_accelerator",
          "set_as_app_menu",
          "set_as_help_menu_for_nsapp",
          "set_as_window_menu",
          "set_as_windows_menu_for_nsapp",
          "set_checked",
          "set_enabled",
          "set_icon",
          "set_text",
          "text"}},
        {"path",
         8,
         {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
          "resolve_directory"}},
        {"resources", 1, {"close"}},
        {"sql", 4, {"close", "execute", "load", "select"}},
        {"tray",
         11,
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
          "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
        {"webview", 4, {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
        {"window",
         27,
         {"available_monitors",
          "current_monitor",
          "cursor_position",
          "get_all_windows",
          "inner_position",
          "inner_size",
          "internal_toggle_maximize",
          "is_always_on_top",
          "is_closable",
          "is_decorated",
          "is_enabled",
          "is_focused",
          "is_fullscreen",
          "is_maximizable",
          "is_maximized",
          "is_minimizable",
          "is_minimized",
          "is_resizable",
          "is_visible",
          "monitor_from_point",
          "outer_position",
          "outer_size",
          "primary_monitor",
          "scale_factor",
          "set_fullscreen",
          "theme",
          "title"}},
    };
    return rows;
}

// "plugin:window|title" -> bridge "window", command "title"; anything else lands under "" so it shows up
// as an unexpected bridge.
std::map<std::string, std::vector<std::string>> by_bridge(const std::vector<std::string>& full_names) {
    std::map<std::string, std::vector<std::string>> bridges;
    for (const std::string& name : full_names) {
        const std::string_view view = name;
        // Splits at the first bar only, so "plugin:a|b|c" lands under bridge "a" with command
        // "b|c".
        const std::size_t bar = view.find('|');
        // Names without the prefix or a bar all go into the "" bucket, which then shows up as an
        // extra bridge.
        if (!view.starts_with("plugin:") || bar == std::string_view::npos) {
            bridges[""].push_back(name);
            continue;
        }
        // 7 is the length of "plugin:". Example: in "plugin:window|title" the bar is at 13, so
        // substr(7, 6) is "window" and the rest is "title".
        bridges[std::string{view.substr(7, bar - 7)}].push_back(std::string{view.substr(bar + 1)});
    }
    return bridges;
}

TEST(MainGrantResolution, GivesExactlyTheHundredCommandsBridgeByBridge) {
    const RuntimeAuthority authority = build_runtime_authority();
    const auto bridges = by_bridge(authority.allowed_commands());

    std::size_t total = 0;
    for (const BridgeRow& row : expected_grant()) {
        ASSERT_EQ(row.commands.size(), row.count) << "expected table of " << row.bridge;
        total += row.count;
        // Converted to std::string because the map's key is std::string and its default comparator
        // does not take a string_view.
        const auto found = bridges.find(std::string{row.bridge});
        ASSERT_NE(found, bridges.end()) << "no commands for bridge " << row.bridge;
        EXPECT_EQ(found->second, std::vector<std::string>(row.commands.begin(), row.commands.end()))
            << "bridge " << row.bridge;
    }
    // Equal sizes mean no bridge outside the table, including the "" bucket, was granted.
    EXPECT_EQ(bridges.size(), expected_grant().size()) << "a bridge outside the table is granted";
    EXPECT_EQ(total, 100U);
    // Checked on the flat list too, so commands sharing a name under a bridge cannot hide behind
    // the per-bridge totals.
    EXPECT_EQ(authority.allowed_commands().size(), 100U);
}

TEST(MainGrantResolution, EveryCommandHasOneEntryForWindowMainOnLocalPages) {
    const RuntimeAuthority authority = build_runtime_authority();
    // The one rule every command must carry: local pages only, window main, no web view patterns
    // and no scope.
    const AccessRule expected{
        .local_origin = true, .windows = {"main"}, .webviews = {}, .scope = std::nullopt};
    for (const auto& [name, entries] : authority.allowed()) {
        ASSERT_EQ(entries.size(), 1U) << name;
        EXPECT_EQ(entries.front(), expected) << name;
    }
    // The main grant uses no denials, scopes or app manifest, so these steps of the authority stay
    // empty for it.
    EXPECT_TRUE(authority.denied().empty());
    EXPECT_TRUE(authority.scopes().empty());
    EXPECT_FALSE(authority.has_app_manifest());
}

// The core default set is the nine core rows without set_fullscreen, which only the grant adds.
TEST(MainGrantResolution, CoreDefaultHoldsTheCoreAreasButNotFullScreen) {
    const Capability core_only{
        .identifier = "core-only", .windows = {"main"}, .permissions = {"core:default"}};
    auto grant = resolve_capability(core_only, builtin_manifests());
    ASSERT_TRUE(grant.ok()) << grant.error().message;
    // 88 is the 100 of the main grant minus dialog (2), fs (5), sql (4) and window's
    // set_fullscreen (1), the nine remaining bridges summing to 7+4+5+22+8+1+11+4+26.
    EXPECT_EQ(grant.value().allowed.size(), 88U);
    EXPECT_FALSE(grant.value().allowed.contains("plugin:window|set_fullscreen"));
    EXPECT_TRUE(grant.value().allowed.contains("plugin:window|is_fullscreen"));
    for (const auto& [name, entries] : grant.value().allowed) {
        // Core areas appear under their own bridge names, never under a "plugin:core" prefix.
        EXPECT_FALSE(name.starts_with("plugin:core")) << name;
    }
}

TEST(GrantResolution, DenyPermissionsFillTheDeniedMap) {
    const Capability capability{.identifier = "fixture",
                                .windows = {"main"},
                                .permissions = {"dialog:deny-confirm", "sql:deny-execute"}};
    auto grant = resolve_capability(capability, builtin_manifests());
    ASSERT_TRUE(grant.ok()) << grant.error().message;
    EXPECT_TRUE(grant.value().allowed.empty());
    std::vector<std::string> denied;
    for (const auto& [name, entries] : grant.value().denied) {
        denied.push_back(name);
    }
    // deny-confirm is expected to deny plugin:dialog|message. The list follows the denied map's
    // iteration order.
    EXPECT_EQ(denied, (std::vector<std::string>{"plugin:dialog|message", "plugin:sql|execute"}));
}

TEST(GrantResolution, RefusesAGrantThatNamesSomethingMissingOrCircular) {
    // A copy of the built-in manifests, extended with a looping manifest and a broken one, so the
    // built-ins themselves stay unchanged.
    ManifestMap manifests = builtin_manifests();
    // Set "a" names "b" without a prefix, and "b" names "loop:a", which closes the cycle.
    manifests["loop"].sets.emplace("a", PermissionSet{.identifier = "a", .members = {"b"}});
    manifests["loop"].sets.emplace("b", PermissionSet{.identifier = "b", .members = {"loop:a"}});
    // A default set whose only member names no permission.
    manifests["broken"].default_set = PermissionSet{.identifier = "default", .members = {"allow-nothing"}};

    struct Case {
        std::string_view permission;
        core::ErrorCode code;
    };
    // invalid_argument for a missing or empty manifest key, not_found for a missing manifest,
    // permission, unwritten default or dangling member, and internal for the cycle.
    constexpr Case cases[] = {
        {"allow-execute", core::ErrorCode::invalid_argument},  // no manifest key
        {"sql:", core::ErrorCode::invalid_argument},
        {"clipboard:allow-read-text", core::ErrorCode::not_found},
        {"sql:allow-drop", core::ErrorCode::not_found},
        {"fs:default", core::ErrorCode::not_found},      // the file bridge's default set is not written
        {"broken:default", core::ErrorCode::not_found},  // a set member that names nothing
        {"loop:a", core::ErrorCode::internal},
    };
    for (const Case& c : cases) {
        const Capability capability{.identifier = "fixture",
                                    .windows = {"main"},
                                    .permissions = {"sql:default", std::string{c.permission}}};
        auto grant = resolve_capability(capability, manifests);
        ASSERT_FALSE(grant.ok()) << c.permission;
        EXPECT_EQ(grant.error().code, c.code) << c.permission << ": " << grant.error().message;
    }
}

}  // namespace
}  // namespace vitrova::permissions
