#pragma once

// The application's own commands, as data.

#include <filesystem>
#include <vector>

#include "commands/listing-get.h"
#include "ipc/command-entry.h"

namespace vitrova::app {

struct CommandEnvironment {
    std::filesystem::path config_dir;  // $XDG_CONFIG_HOME/com.talvik.vitrova
    commands::FetchSettings fetch{};   // the built-in listing hosts unless a test gives its own
};

[[nodiscard]] std::vector<ipc::CommandEntry> application_commands(const CommandEnvironment& environment);

}  // namespace vitrova::app
