/*
 * Builds the five command entries as data: two fetches running on the network workers with a copy
 * of the environment's fetch settings, a reset-code check against a copy of the configuration
 * folder, and two token commands sharing one TokenProtection. Each lambda owns what it captured,
 * so the entries need nothing from the environment after this returns. Four entries answer through
 * text_answer; the reset check turns its result into JSON directly and has no failure path here.
 */
#include "app/command-table.h"

#include <memory>

#include "commands/listing-fetch.h"
#include "commands/reset-code.h"
#include "commands/token-protection.h"

namespace vitrova::app {

namespace {

// Four of the commands answer with one text or fail.
core::Result<nlohmann::json> text_answer(core::Result<std::string> text) {
    // A failure passes through unchanged; a success becomes a JSON string.
    if (!text) {
        return std::move(text).error();
    }
    return nlohmann::json(std::move(text).value());
}

}  // namespace

std::vector<ipc::CommandEntry> application_commands(const CommandEnvironment& environment) {
    // One keyring item for the whole run, shared by both commands.
    auto tokens = std::make_shared<commands::TokenProtection>();
    return {
        ipc::CommandEntry{
            .name = "fetch_image_data_url",
            .argument = "url",
            .run = [fetch = environment.fetch](const std::string& url) -> core::Result<nlohmann::json> {
                return text_answer(commands::fetch_image_data_url(url, fetch));
            },
            .workers = ipc::Workers::network,
        },
        ipc::CommandEntry{
            .name = "fetch_listing_html",
            .argument = "url",
            .run = [fetch = environment.fetch](const std::string& url) -> core::Result<nlohmann::json> {
                return text_answer(commands::fetch_listing_html(url, fetch));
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
                return text_answer(tokens->protect(token));
            },
        },
        ipc::CommandEntry{
            .name = "unprotect_session_token",
            .argument = "token",
            .run = [tokens](const std::string& form) -> core::Result<nlohmann::json> {
                return text_answer(tokens->unprotect(form));
            },
        },
    };
}

}  // namespace vitrova::app
