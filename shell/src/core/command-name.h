#pragma once

// "plugin:<bridge>|<command>" names a bridge command; anything else is one of
// the application's own commands.

#include <optional>
#include <string>
#include <string_view>

namespace vitrova::core {

struct BridgeCommand {
    std::string_view bridge;
    std::string_view command;
};

inline constexpr std::string_view k_bridge_prefix = "plugin:";

[[nodiscard]] constexpr bool is_bridge_command(std::string_view name) noexcept {
    return name.starts_with(k_bridge_prefix);
}

// Nothing for a name without the prefix or without the "|".
[[nodiscard]] constexpr std::optional<BridgeCommand> split_bridge_command(std::string_view name) noexcept {
    if (!is_bridge_command(name)) {
        return std::nullopt;
    }
    name.remove_prefix(k_bridge_prefix.size());
    const std::size_t bar = name.find('|');
    if (bar == std::string_view::npos) {
        return std::nullopt;
    }
    return BridgeCommand{.bridge = name.substr(0, bar), .command = name.substr(bar + 1)};
}

// "plugin:<bridge>|<command>".
[[nodiscard]] inline std::string bridge_command_name(std::string_view bridge, std::string_view command) {
    std::string name(k_bridge_prefix);
    name.append(bridge).append("|").append(command);
    return name;
}

}  // namespace vitrova::core
