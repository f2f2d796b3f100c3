#include "ipc/invoke-handler.h"

#include <cstring>
#include <exception>
#include <memory>

#include "ipc/arguments.h"

namespace vitrova::ipc {

namespace {

void run_command(const CommandEntry& entry, Call& call) {
    Answer answer = [&]() -> Answer {
        try {
            auto arguments = call.arguments();
            if (!arguments) {
                return invalid_argument_error(call.command, entry.argument,
                                              "the arguments are not a JSON object");
            }
            auto argument = Arguments(call.command, arguments.value()).text(entry.argument);
            if (!argument) {
                return std::move(argument).error();
            }
            return entry.run(argument.value());
        } catch (const std::exception& error) {
            return core::make_error(core::ErrorCode::internal,
                                    "command " + call.command + " failed: " + std::string(error.what()));
        }
    }();
    call.reply.send(std::move(answer));
}

}  // namespace

const CommandEntry* InvokeHandler::match(std::string_view name) const noexcept {
    // Length first, then every byte: exact and case-sensitive, nothing trimmed.
    for (const CommandEntry& entry : m_table) {
        if (entry.name.size() == name.size() &&
            std::memcmp(entry.name.data(), name.data(), name.size()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

bool InvokeHandler::dispatch(Call& call) const {
    const CommandEntry* entry = match(call.command);
    if (entry == nullptr) {
        return false;
    }
    // The task holds its own copy of the entry, so it does not depend on the
    // table's lifetime, and the call itself.
    const Spawn& spawn = entry->workers == Workers::network ? m_spawn_network : m_spawn;
    spawn([entry = *entry, owned = std::move(call)]() mutable { run_command(entry, owned); });
    return true;
}

}  // namespace vitrova::ipc
