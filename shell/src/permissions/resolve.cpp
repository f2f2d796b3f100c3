/*
 * Turns a Capability into a ResolvedGrant. Each qualified identifier is split at its last colon
 * and handed to an Expansion. The Expansion looks the identifier up as a permission, then as a
 * named set, then as the manifest's default set, recursing into set members and recording each
 * permission it reaches with its manifest key. Each reached permission then yields access rules
 * copied from the capability, one per allowed or denied command, under the full command name. An
 * unknown manifest, an unknown identifier or a set that contains itself stops resolution with an
 * error.
 */
#include "permissions/resolve.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vitrova::permissions {
namespace {

struct Qualified {
    std::string_view key;
    std::string_view identifier;
};

// "core:window:allow-set-fullscreen" -> {"core:window", "allow-set-fullscreen"}: a manifest key may hold
// ':' but a permission or set identifier never does, so the last ':' divides them.
std::optional<Qualified> split_qualified(std::string_view text) {
    // No colon, ":x" or "x:" gives nullopt; a set member in that form is then looked up in its
    // set's own manifest instead.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        return std::nullopt;
    }
    return Qualified{.key = text.substr(0, colon), .identifier = text.substr(colon + 1)};
}

struct Reached {
    std::string_view manifest_key;
    const Permission* permission;
};

// Expands identifiers depth first into the permissions they stand for, in the order they are met.
class Expansion {
public:
    explicit Expansion(const ManifestMap& manifests) : m_manifests(manifests) {}

    core::Result<void> add(std::string_view key, std::string_view identifier) {
        const auto manifest = m_manifests.find(key);
        if (manifest == m_manifests.end()) {
            return core::make_error(core::ErrorCode::not_found,
                                    "unknown permission manifest \"" + std::string{key} + "\"");
        }
        if (const auto permission = manifest->second.permissions.find(identifier);
            permission != manifest->second.permissions.end()) {
            // The map's own key and a pointer into the map are kept, so reached() is valid only
            // while the manifests outlive it.
            m_reached.push_back(Reached{.manifest_key = manifest->first, .permission = &permission->second});
            return {};
        }
        const PermissionSet* set = nullptr;
        if (const auto named = manifest->second.sets.find(identifier); named != manifest->second.sets.end()) {
            set = &named->second;
        } else if (identifier == "default" && manifest->second.default_set) {
            set = &*manifest->second.default_set;
        }
        std::string qualified{key};
        qualified.append(":").append(identifier);
        if (set == nullptr) {
            return core::make_error(core::ErrorCode::not_found, "unknown permission \"" + qualified + "\"");
        }
        return add_set(manifest->first, *set, std::move(qualified));
    }

    [[nodiscard]] const std::vector<Reached>& reached() const { return m_reached; }

private:
    core::Result<void> add_set(std::string_view key, const PermissionSet& set, std::string qualified) {
        // Compiled data could still name a set inside itself; without this the walk would never end.
        if (std::find(m_open_sets.begin(), m_open_sets.end(), qualified) != m_open_sets.end()) {
            return core::make_error(core::ErrorCode::internal,
                                    "permission set \"" + qualified + "\" contains itself");
        }
        // Only sets on the current path are open, because each is popped after its members. A set
        // reached twice through different branches is expanded twice rather than refused.
        m_open_sets.push_back(std::move(qualified));
        for (const std::string& member : set.members) {
            const std::optional<Qualified> other = split_qualified(member);
            // A member with a colon names another manifest; without one it is looked up in the
            // set's own manifest.
            auto added = other ? add(other->key, other->identifier) : add(key, member);
            if (!added) {
                return added;
            }
        }
        m_open_sets.pop_back();
        return {};
    }

    const ManifestMap& m_manifests;
    std::vector<Reached> m_reached;
    std::vector<std::string> m_open_sets;
};

void add_entry(CommandMap& map, std::string name, const AccessRule& entry) {
    // operator[] creates an empty list for a command not yet present.
    std::vector<AccessRule>& entries = map[std::move(name)];
    // Two permissions of one grant naming the same command give it one entry, not two.
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
        entries.push_back(entry);
    }
}

}  // namespace

core::Result<ResolvedGrant> resolve_capability(const Capability& capability, const ManifestMap& manifests) {
    Expansion expansion{manifests};
    for (const std::string& identifier : capability.permissions) {
        const std::optional<Qualified> qualified = split_qualified(identifier);
        if (!qualified) {
            return core::make_error(core::ErrorCode::invalid_argument,
                                    "permission \"" + identifier + "\" names no manifest");
        }
        if (auto added = expansion.add(qualified->key, qualified->identifier); !added) {
            // The first failing identifier ends the walk, and no partial grant is returned.
            return added.error();
        }
    }

    ResolvedGrant grant;
    for (const Reached& reached : expansion.reached()) {
        AccessRule entry{
            .local_origin = capability.local_origin,
            .windows = capability.windows,
            .webviews = capability.webviews,
            .scope = std::nullopt,
        };
        // Each scoped permission appends its scope, and all its commands point at that index; the
        // third scope pushed gives index 2. Equal scopes from two permissions get two indexes, so
        // their rules compare unequal and both are kept.
        if (reached.permission->scope) {
            grant.scopes.push_back(*reached.permission->scope);
            entry.scope = grant.scopes.size() - 1;
        }
        for (const std::string& command : reached.permission->allow_commands) {
            add_entry(grant.allowed, full_command_name(reached.manifest_key, command), entry);
        }
        for (const std::string& command : reached.permission->deny_commands) {
            add_entry(grant.denied, full_command_name(reached.manifest_key, command), entry);
        }
    }
    return grant;
}

}  // namespace vitrova::permissions
