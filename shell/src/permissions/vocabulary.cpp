#include "permissions/vocabulary.h"

namespace vitrova::permissions {

std::string full_command_name(std::string_view manifest_key, std::string_view command) {
    constexpr std::string_view core_prefix = "core:";
    std::string_view bridge = manifest_key;
    if (bridge.starts_with(core_prefix)) {
        bridge.remove_prefix(core_prefix.size());
    }
    std::string name = "plugin:";
    name.append(bridge).append("|").append(command);
    return name;
}

}  // namespace vitrova::permissions
