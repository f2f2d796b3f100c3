/*
 * Turns command names into permission identifiers by prefixing allow- or deny- and writing
 * underscores as hyphens. It uses those identifiers to add one allowing and one denying Permission
 * per command to a manifest, or to build a set that lists the allow identifiers.
 */
#include "permissions/command-pairs.h"

#include <algorithm>
#include <utility>

namespace vitrova::permissions {
namespace {

std::string prefixed_identifier(std::string_view prefix, std::string_view command) {
    std::string identifier{prefix};
    identifier.append(command);
    // Only the part after the prefix is rewritten, so the prefix keeps its own characters;
    // "write_text_file" becomes "allow-write-text-file".
    std::replace(identifier.begin() + static_cast<std::ptrdiff_t>(prefix.size()), identifier.end(), '_', '-');
    return identifier;
}

}  // namespace

std::string allow_identifier(std::string_view command) {
    return prefixed_identifier("allow-", command);
}

std::string deny_identifier(std::string_view command) {
    return prefixed_identifier("deny-", command);
}

void add_command_pairs(Manifest& manifest, CommandList commands) {
    for (const std::string_view command : commands) {
        Permission allow{.identifier = allow_identifier(command), .allow_commands = {std::string{command}}};
        Permission deny{.identifier = deny_identifier(command), .deny_commands = {std::string{command}}};
        // If two commands map to the same identifier, for example "a_b" and "a-b", the later pair
        // replaces the earlier one.
        manifest.permissions.insert_or_assign(allow.identifier, std::move(allow));
        manifest.permissions.insert_or_assign(deny.identifier, std::move(deny));
    }
}

PermissionSet allow_set(std::string identifier, CommandList commands) {
    PermissionSet set{.identifier = std::move(identifier)};
    set.members.reserve(commands.size());
    for (const std::string_view command : commands) {
        set.members.push_back(allow_identifier(command));
    }
    return set;
}

}  // namespace vitrova::permissions
