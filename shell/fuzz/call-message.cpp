// A message of the page's call layer through the framing, the call key, the router with the real
// permission set, and stub bridges and commands that only read their arguments as the real ones do:
// - every call gets exactly one answer;
// - a call that does not present the key, or whose command the permission set refuses, reaches no
//   bridge and no command, and is answered with a refusal;
// - a bridge is reached only by a command of its own name, a command only by its exact name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command-table.h"
#include "app/permission-check.h"
#include "bridges/dialog/dialog-arguments.h"
#include "bridges/fs/fs-arguments.h"
#include "bridges/sql/sql-arguments.h"
#include "bridges/window/window-arguments.h"
#include "ipc/message-framing.h"
#include "ipc/router.h"
#include "property.h"

namespace {

using namespace vitrova;
using fuzz::require;

constexpr std::string_view k_key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// What the parts behind the router saw of one call.
struct Seen {
    std::size_t answers{0};
    bool refused_by_permissions{false};
    std::vector<std::string> reached;  // "bridge|command" or the application command's name
};

core::Result<void> readable(const core::Error& error) {
    return error;
}

template <typename Parsed>
core::Result<void> readable(const core::Result<Parsed>& parsed) {
    if (!parsed) {
        return parsed.error();
    }
    return {};
}

// Reads the arguments as the bridge would; answers the reading's failure, or null once read.
ipc::BridgeHandler stub_bridge(std::string name, Seen& seen) {
    return [name = std::move(name), &seen](std::string_view command, ipc::Call call) {
        seen.reached.push_back(name + "|" + std::string(command));
        core::Result<void> read = readable(ipc::not_found_error(call.command));
        if (name == "sql" && command == "load") {
            read = readable(bridges::sql::parse_sql_load(call));
        } else if (name == "sql" && (command == "execute" || command == "select")) {
            read = readable(bridges::sql::parse_sql_statement(call));
        } else if (name == "sql" && command == "close") {
            read = readable(bridges::sql::parse_sql_close(call));
        } else if (name == "fs" && (command == "write_file" || command == "write_text_file")) {
            read = readable(bridges::fs::parse_file_write(call));
        } else if (name == "dialog" && command == "save") {
            read = readable(bridges::dialog::parse_save_dialog(call));
        } else if (name == "window" && command == "set_fullscreen") {
            read = readable(bridges::window::parse_fullscreen(call));
        }
        if (!read) {
            call.reply.send(read.error());
            return;
        }
        call.reply.send(nlohmann::json(nullptr));
    };
}

struct Harness {
    Seen seen;
    std::shared_ptr<const permissions::RuntimeAuthority> authority =
        std::make_shared<const permissions::RuntimeAuthority>(permissions::build_runtime_authority());
    ipc::InvokeHandler invoke{stub_commands(), [](const ipc::InvokeHandler::Task& task) { task(); }};
    ipc::Router router{ipc::RouterParts{
        .trusted_window = "main",
        .call_key = ipc::CallKey(std::string(k_key)),
        .permission_check =
            [this, check = app::permission_check(authority)](std::string_view command,
                                                             const ipc::CallOrigin& origin) {
                core::Result<void> decision = check(command, origin);
                seen.refused_by_permissions = !decision;
                return decision;
            },
        .bridges = {{"sql", stub_bridge("sql", seen)},
                    {"fs", stub_bridge("fs", seen)},
                    {"dialog", stub_bridge("dialog", seen)},
                    {"window", stub_bridge("window", seen)}},
        .invoke_handler = &invoke,
    }};

    // The application's own command table with the work left out.
    std::vector<ipc::CommandEntry> stub_commands() {
        std::vector<ipc::CommandEntry> table = app::application_commands(app::CommandEnvironment{});
        for (ipc::CommandEntry& entry : table) {
            entry.run = [this,
                         name = std::string(entry.name)](const std::string&) -> core::Result<nlohmann::json> {
                seen.reached.push_back(name);
                return nlohmann::json(nullptr);
            };
        }
        return table;
    }
};

Harness& harness() {
    static Harness* const k_harness = new Harness();  // lives as long as the process
    return *k_harness;
}

bool is_application_command(std::string_view name) {
    for (const ipc::CommandEntry& entry : app::application_commands(app::CommandEnvironment{})) {
        if (entry.name == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const std::optional<ipc::RouteMessage> message = ipc::parse_route_message(text);
    if (!message) {
        return 0;
    }
    const auto* call_message = std::get_if<ipc::CallMessage>(&*message);
    if (call_message == nullptr) {
        return 0;
    }
    require(text.starts_with(call_message->shared_answers ? "s\n" : "c\n"), "a call message is of its kind");
    require(call_message->arguments.data() + call_message->arguments.size() == text.data() + text.size(),
            "the arguments are the rest of the message");

    Harness& parts = harness();
    parts.seen = Seen{};
    std::vector<ipc::Answer> answers;
    const auto* body = reinterpret_cast<const std::byte*>(call_message->arguments.data());
    parts.router.route(ipc::Call{
        .command = call_message->command,
        .origin =
            ipc::CallOrigin{
                .window_label = "main", .local_origin = true, .key = std::string(call_message->key)},
        .body = std::vector<std::byte>(body, body + call_message->arguments.size()),
        .headers = {},
        .reply = ipc::Reply([&answers](ipc::Answer answer) { answers.push_back(std::move(answer)); }),
    });

    const Seen& seen = parts.seen;
    require(answers.size() == 1, "every call gets exactly one answer", call_message->command);
    const bool key_admitted = call_message->key == k_key;
    if (!key_admitted || seen.refused_by_permissions) {
        require(seen.reached.empty(), "nothing runs for a refused call", call_message->command);
        require(!answers.front().ok() && answers.front().error().code == core::ErrorCode::not_allowed,
                "a refused call is answered with a refusal", call_message->command);
        return 0;
    }
    require(seen.reached.size() <= 1, "a call reaches one part at most", call_message->command);
    if (seen.reached.empty()) {
        return 0;
    }
    const std::string& reached = seen.reached.front();
    if (reached.find('|') != std::string::npos) {
        require("plugin:" + reached == call_message->command, "a bridge is reached only by its own command",
                call_message->command + " reached " + reached);
    } else {
        require(reached == call_message->command && is_application_command(reached),
                "a command is reached only by its exact name", call_message->command + " reached " + reached);
    }
    return 0;
}
