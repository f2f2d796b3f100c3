#pragma once

// The dispatcher of the application's own commands (the names without the
// "plugin:" prefix): exact name match against the command table, then the
// work moves into a new task on the workers the command names.

#include <functional>
#include <vector>

#include "core/move-only-function.h"
#include "ipc/call.h"
#include "ipc/command-entry.h"

namespace vitrova::ipc {

class InvokeHandler {
public:
    using Task = core::MoveOnlyFunction<void()>;
    using Spawn = std::function<void(Task)>;

    // Every command's task goes to spawn.
    InvokeHandler(std::vector<CommandEntry> table, Spawn spawn)
        : m_table(std::move(table)), m_spawn(std::move(spawn)), m_spawn_network(m_spawn) {}
    // The tasks of network commands go to spawn_network, the others to spawn.
    InvokeHandler(std::vector<CommandEntry> table, Spawn spawn, Spawn spawn_network)
        : m_table(std::move(table)), m_spawn(std::move(spawn)), m_spawn_network(std::move(spawn_network)) {}

    // True when the name is in the table: the call has moved into a task that
    // will answer it. False leaves the call untouched and unanswered.
    [[nodiscard]] bool dispatch(Call& call) const;

private:
    [[nodiscard]] const CommandEntry* match(std::string_view name) const noexcept;

    std::vector<CommandEntry> m_table;
    Spawn m_spawn;
    Spawn m_spawn_network;
};

}  // namespace vitrova::ipc
