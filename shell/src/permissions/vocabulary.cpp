/*
 * Builds the name a page calls a command by, from a manifest key and a command name.
 */
#include "permissions/vocabulary.h"

#include "core/command-name.h"

namespace vitrova::permissions {

std::string full_command_name(std::string_view manifest_key, std::string_view command) {
    constexpr std::string_view core_prefix = "core:";
    std::string_view bridge = manifest_key;
    // Only a leading "core:" is removed; a key such as "sql" passes unchanged.
    if (bridge.starts_with(core_prefix)) {
        bridge.remove_prefix(core_prefix.size());
    }
    return core::bridge_command_name(bridge, command);
}

}  // namespace vitrova::permissions
