#pragma once

// The permission vocabulary as the bridges declare it: permissions, sets of them and the manifest that
// holds both for one bridge or core area. Plain data, compiled in; nothing here decides a call.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vitrova::permissions {

// Entries a bridge reads to narrow what a permission lets through, each one JSON text. Only the file
// bridge's folder permissions would carry any; the grant uses none.
struct Scope {
    std::vector<std::string> allow{};
    std::vector<std::string> deny{};
};

struct Permission {
    std::string identifier{};                   // unique within its manifest, e.g. "allow-execute"
    std::vector<std::string> allow_commands{};  // command names without the bridge, e.g. "execute"
    std::vector<std::string> deny_commands{};
    std::optional<Scope> scope{};
};

// Each member is a permission or set of the same manifest ("allow-load"), or one of another manifest
// with that manifest's key in front ("core:window:default").
struct PermissionSet {
    std::string identifier{};
    std::vector<std::string> members{};
};

struct Manifest {
    std::map<std::string, Permission, std::less<>> permissions;
    std::map<std::string, PermissionSet, std::less<>> sets;
    std::optional<PermissionSet> default_set;  // what "<key>:default" names
};

// Manifests by key: a bridge name ("sql") or a core area ("core:window").
using ManifestMap = std::map<std::string, Manifest, std::less<>>;

// The name the page calls a command by: "plugin:<bridge>|<command>", where a core area's bridge is its
// key without the leading "core:" (core:window's set_fullscreen is "plugin:window|set_fullscreen").
[[nodiscard]] std::string full_command_name(std::string_view manifest_key, std::string_view command);

}  // namespace vitrova::permissions
