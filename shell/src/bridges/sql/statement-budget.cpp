#include "bridges/sql/statement-budget.h"

#include <string>
#include <utility>

namespace vitrova::bridges::sql {
namespace {

// A clock reading costs some tens of nanoseconds and a step a few: checking every 10,000 steps costs
// nothing measurable, and still stops a statement within a fraction of a millisecond of its deadline.
constexpr int k_steps_between_checks = 10'000;

// "120 s", or "200 ms" for a budget of no whole seconds.
std::string describe_budget(std::chrono::steady_clock::duration budget) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(budget).count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

void StatementBudget::install(sqlite3* db) {
    sqlite3_progress_handler(db, k_steps_between_checks, &StatementBudget::on_progress, this);
}

void StatementBudget::start() noexcept {
    const Clock::time_point now = Clock::now();
    // A budget too long for the clock means none.
    m_deadline = m_budget >= Clock::time_point::max() - now ? Clock::time_point::max() : now + m_budget;
    m_ran_out = false;
}

int StatementBudget::on_progress(void* self) noexcept {
    auto* budget = static_cast<StatementBudget*>(self);
    if (budget->m_stopped.load(std::memory_order_relaxed)) {
        return 1;
    }
    if (Clock::now() >= budget->m_deadline) {
        budget->m_ran_out = true;
        return 1;
    }
    return 0;
}

core::Error StatementBudget::explain(core::Error error) const {
    if (!m_ran_out) {
        return error;
    }
    return core::make_error(core::ErrorCode::database, "the statement ran longer than " +
                                                           describe_budget(m_budget) + " and was stopped");
}

}  // namespace vitrova::bridges::sql
