#include "app/command-table.h"

#include <memory>

#include "commands/listing-fetch.h"
#include "commands/reset-code.h"
#include "commands/token-protection.h"

namespace vitrova::app {

std::vector<ipc::CommandEntry> application_commands(const CommandEnvironment& environment) {
    // One keyring item for the whole run, shared by both commands.
    auto tokens = std::make_shared<commands::TokenProtection>();
    return {
        ipc::CommandEntry{
            .name = "fetch_image_data_url",
            .argument = "url",
            .run = [fetch = environment.fetch](const std::string& url) -> core::Result<nlohmann::json> {
                core::Result<std::string> data_url = commands::fetch_image_data_url(url, fetch);
                if (!data_url) {
                    return std::move(data_url).error();
                }
                return nlohmann::json(std::move(data_url).value());
            },
            .workers = ipc::Workers::network,
        },
        ipc::CommandEntry{
            .name = "fetch_listing_html",
            .argument = "url",
            .run = [fetch = environment.fetch](const std::string& url) -> core::Result<nlohmann::json> {
                core::Result<std::string> page = commands::fetch_listing_html(url, fetch);
                if (!page) {
                    return std::move(page).error();
                }
                return nlohmann::json(std::move(page).value());
            },
            .workers = ipc::Workers::network,
        },
        ipc::CommandEntry{
            .name = "verify_reset_code",
            .argument = "code",
            .run = [config_dir =
                        environment.config_dir](const std::string& code) -> core::Result<nlohmann::json> {
                return nlohmann::json(commands::verify_reset_code(config_dir, code));
            },
        },
        ipc::CommandEntry{
            .name = "protect_session_token",
            .argument = "token",
            .run = [tokens](const std::string& token) -> core::Result<nlohmann::json> {
                core::Result<std::string> form = tokens->protect(token);
                if (!form) {
                    return std::move(form).error();
                }
                return nlohmann::json(std::move(form).value());
            },
        },
        ipc::CommandEntry{
            .name = "unprotect_session_token",
            .argument = "token",
            .run = [tokens](const std::string& form) -> core::Result<nlohmann::json> {
                core::Result<std::string> token = tokens->unprotect(form);
                if (!token) {
                    return std::move(token).error();
                }
                return nlohmann::json(std::move(token).value());
            },
        },
    };
}

}  // namespace vitrova::app
