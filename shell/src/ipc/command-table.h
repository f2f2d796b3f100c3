#pragma once

// The application's own commands, as data. The listing fetch commands join
// this table with their own module.

#include <filesystem>
#include <vector>

#include "ipc/command-entry.h"

namespace vitrova::ipc {

struct CommandEnvironment {
    std::filesystem::path config_dir;  // $XDG_CONFIG_HOME/com.talvik.vitrova
};

[[nodiscard]] std::vector<CommandEntry> application_commands(const CommandEnvironment& environment);

}  // namespace vitrova::ipc
