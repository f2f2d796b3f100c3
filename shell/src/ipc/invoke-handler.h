#pragma once

// The dispatcher of the application's own commands (the names without the
// "plugin:" prefix): exact name match against the command table, then the
// work moves into a new task on the worker pool.

#include <functional>
#include <vector>

#include "ipc/call.h"
#include "ipc/command-entry.h"

namespace vitrova::ipc {

class InvokeHandler {
public:
    using Spawn = std::function<void(std::function<void()>)>;

    InvokeHandler(std::vector<CommandEntry> table, Spawn spawn)
        : m_table(std::move(table)), m_spawn(std::move(spawn)) {}

    // True when the name is in the table: the call has moved into a task that
    // will answer it. False leaves the call untouched and unanswered.
    [[nodiscard]] bool dispatch(Call& call) const;

private:
    [[nodiscard]] const CommandEntry* match(std::string_view name) const noexcept;

    std::vector<CommandEntry> m_table;
    Spawn m_spawn;
};

}  // namespace vitrova::ipc
