#include "permissions/manifests.h"

#include <array>
#include <string_view>
#include <utility>

#include "permissions/command-pairs.h"

namespace vitrova::permissions {
namespace {

using namespace std::string_view_literals;

// Default commands of each core area, in the order of its default set; then the commands a manifest
// declares beyond its default set.

constexpr std::array app_default{
    "bundle_type"sv,   "identifier"sv, "name"sv, "register_listener"sv, "remove_listener"sv,
    "shell_version"sv,  // the shell's own version, beside the application's "version"
    "version"sv,
};

constexpr std::array event_default{"listen"sv, "unlisten"sv, "emit"sv, "emit_to"sv};

constexpr std::array image_default{"new"sv, "from_bytes"sv, "from_path"sv, "rgba"sv, "size"sv};

constexpr std::array menu_default{
    "append"sv,
    "create_default"sv,
    "get"sv,
    "insert"sv,
    "is_checked"sv,
    "is_enabled"sv,
    "items"sv,
    "new"sv,
    "popup"sv,
    "prepend"sv,
    "remove"sv,
    "remove_at"sv,
    "set_accelerator"sv,
    "set_as_app_menu"sv,
    "set_as_help_menu_for_nsapp"sv,
    "set_as_window_menu"sv,
    "set_as_windows_menu_for_nsapp"sv,
    "set_checked"sv,
    "set_enabled"sv,
    "set_icon"sv,
    "set_text"sv,
    "text"sv,
};

constexpr std::array path_default{
    "basename"sv, "dirname"sv,   "extname"sv, "is_absolute"sv,
    "join"sv,     "normalize"sv, "resolve"sv, "resolve_directory"sv,
};

constexpr std::array resources_default{"close"sv};

constexpr std::array tray_default{
    "get_by_id"sv,
    "new"sv,
    "remove_by_id"sv,
    "set_icon"sv,
    "set_icon_as_template"sv,
    "set_menu"sv,
    "set_show_menu_on_left_click"sv,
    "set_temp_dir_path"sv,
    "set_title"sv,
    "set_tooltip"sv,
    "set_visible"sv,
};

constexpr std::array webview_default{"get_all_webviews"sv, "internal_toggle_devtools"sv, "webview_position"sv,
                                     "webview_size"sv};

constexpr std::array window_default{
    "available_monitors"sv,
    "current_monitor"sv,
    "cursor_position"sv,
    "get_all_windows"sv,
    "inner_position"sv,
    "inner_size"sv,
    "internal_toggle_maximize"sv,
    "is_always_on_top"sv,
    "is_closable"sv,
    "is_decorated"sv,
    "is_enabled"sv,
    "is_focused"sv,
    "is_fullscreen"sv,
    "is_maximizable"sv,
    "is_maximized"sv,
    "is_minimizable"sv,
    "is_minimized"sv,
    "is_resizable"sv,
    "is_visible"sv,
    "monitor_from_point"sv,
    "outer_position"sv,
    "outer_size"sv,
    "primary_monitor"sv,
    "scale_factor"sv,
    "theme"sv,
    "title"sv,
};

// Changing the window is granted one command at a time, never by the default set.
constexpr std::array window_other{"close"sv, "set_fullscreen"sv, "set_title"sv};

constexpr std::array dialog_default{"message"sv, "save"sv, "open"sv};

constexpr std::array sql_default{"close"sv, "load"sv, "select"sv};
constexpr std::array sql_other{"execute"sv};

constexpr std::array fs_commands{
    "mkdir"sv, "open"sv, "read_file"sv, "read_text_file"sv, "write"sv, "write_file"sv, "write_text_file"sv,
};

// A manifest whose vocabulary is exactly one allow/deny pair per command.
Manifest paired_manifest(CommandList default_commands, CommandList other_commands = {}) {
    Manifest manifest;
    add_command_pairs(manifest, default_commands);
    add_command_pairs(manifest, other_commands);
    manifest.default_set = allow_set("default", default_commands);
    return manifest;
}

Manifest core_manifest() {
    Manifest manifest;
    manifest.default_set = PermissionSet{
        .identifier = "default",
        .members = {"core:path:default", "core:event:default", "core:window:default", "core:webview:default",
                    "core:app:default", "core:image:default", "core:resources:default", "core:menu:default",
                    "core:tray:default"},
    };
    return manifest;
}

Manifest dialog_manifest() {
    Manifest manifest = paired_manifest(dialog_default);
    // The page's ask and confirm boxes are messages to the dialog bridge: their permissions are
    // aliases of the message pair.
    for (const std::string_view alias : {"ask"sv, "confirm"sv}) {
        Permission allow{.identifier = allow_identifier(alias), .allow_commands = {"message"}};
        Permission deny{.identifier = deny_identifier(alias), .deny_commands = {"message"}};
        manifest.permissions.insert_or_assign(allow.identifier, std::move(allow));
        manifest.permissions.insert_or_assign(deny.identifier, std::move(deny));
    }
    return manifest;
}

// The file bridge keeps its pairs but writing a file also needs the handle commands it is built on. Its
// default set and folder scopes are not written: no grant of the application names them.
Manifest fs_manifest() {
    Manifest manifest;
    add_command_pairs(manifest, fs_commands);
    manifest.permissions.at("allow-write-file").allow_commands = {"write_file", "open", "write"};
    return manifest;
}

}  // namespace

ManifestMap builtin_manifests() {
    ManifestMap manifests;
    manifests.emplace("core", core_manifest());
    manifests.emplace("core:app", paired_manifest(app_default));
    manifests.emplace("core:event", paired_manifest(event_default));
    manifests.emplace("core:image", paired_manifest(image_default));
    manifests.emplace("core:menu", paired_manifest(menu_default));
    manifests.emplace("core:path", paired_manifest(path_default));
    manifests.emplace("core:resources", paired_manifest(resources_default));
    manifests.emplace("core:tray", paired_manifest(tray_default));
    manifests.emplace("core:webview", paired_manifest(webview_default));
    manifests.emplace("core:window", paired_manifest(window_default, window_other));
    manifests.emplace("dialog", dialog_manifest());
    manifests.emplace("fs", fs_manifest());
    manifests.emplace("sql", paired_manifest(sql_default, sql_other));
    return manifests;
}

}  // namespace vitrova::permissions
