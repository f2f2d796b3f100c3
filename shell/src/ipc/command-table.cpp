/*
 * Builds the application's command table. Its one entry reads the text argument "code" and answers
 * with the JSON form of the reset code check.
 */
#include "ipc/command-table.h"

#include "commands/reset-code.h"

namespace vitrova::ipc {

std::vector<CommandEntry> application_commands(const CommandEnvironment& environment) {
    return {
        CommandEntry{
            .name = "verify_reset_code",
            .argument = "code",
            .run = [config_dir =
                        environment.config_dir](const std::string& code) -> core::Result<nlohmann::json> {
                return nlohmann::json(commands::verify_reset_code(config_dir, code));
            },
        },
    };
}

}  // namespace vitrova::ipc
