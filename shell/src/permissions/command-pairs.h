#pragma once

// Most bridges declare one pair of permissions per command: allow-<command> and deny-<command>, the
// command's underscores written as hyphens. These helpers build such pairs from a list of commands.

#include <span>
#include <string>
#include <string_view>

#include "permissions/vocabulary.h"

namespace vitrova::permissions {

using CommandList = std::span<const std::string_view>;

// "set_fullscreen" -> "allow-set-fullscreen".
[[nodiscard]] std::string allow_identifier(std::string_view command);
[[nodiscard]] std::string deny_identifier(std::string_view command);

// Adds allow-<command> (allowing it) and deny-<command> (denying it) for every command; a pair already
// present is replaced.
void add_command_pairs(Manifest& manifest, CommandList commands);

// A set whose members are allow-<command> of every command, in the given order.
[[nodiscard]] PermissionSet allow_set(std::string identifier, CommandList commands);

}  // namespace vitrova::permissions
