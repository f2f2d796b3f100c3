#pragma once

// The time a statement of the page may run: SQLite's progress handler compares a steady-clock
// deadline, set as each task of the connection starts, every few thousand virtual-machine steps and
// stops the statement once it has passed (SQLITE_INTERRUPT). A connection given up for a new page
// stops every statement at its next check.

#include <sqlite3.h>

#include <atomic>
#include <chrono>

#include "core/result.h"

namespace vitrova::bridges::sql {

class StatementBudget {
public:
    using Clock = std::chrono::steady_clock;

    explicit StatementBudget(Clock::duration budget) : m_budget(budget) {}
    StatementBudget(const StatementBudget&) = delete;
    StatementBudget& operator=(const StatementBudget&) = delete;
    StatementBudget(StatementBudget&&) = delete;
    StatementBudget& operator=(StatementBudget&&) = delete;
    ~StatementBudget() = default;

    // Makes this budget the connection's progress handler; the budget must outlive the handle.
    void install(sqlite3* db);
    // Connection thread only: the next statement's time starts now.
    void start() noexcept;
    // Any thread: from now on every statement stops at its next check.
    void stop_all() noexcept { m_stopped.store(true, std::memory_order_relaxed); }
    // Connection thread only: the error the page gets for a statement that failed, in the budget's
    // own words when the budget was what stopped it.
    [[nodiscard]] core::Error explain(core::Error error) const;

private:
    static int on_progress(void* self) noexcept;

    const Clock::duration m_budget;
    Clock::time_point m_deadline{Clock::time_point::max()};
    bool m_ran_out{false};
    std::atomic<bool> m_stopped{false};
};

}  // namespace vitrova::bridges::sql
