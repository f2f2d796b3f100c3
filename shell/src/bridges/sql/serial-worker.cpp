/*
 * Runs posted tasks on one thread in posting order: post queues a task under m_mutex and wakes
 * run, which executes tasks outside the lock. After finish, run still drains the queue before
 * ending, then sets m_finished; the destructor finishes and joins.
 */
#include "bridges/sql/serial-worker.h"

#include <utility>

namespace vitrova::bridges::sql {

// m_thread is declared last, so the mutex, queue and flags exist before run starts.
SerialWorker::SerialWorker() : m_thread([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    finish();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SerialWorker::post(Task task) {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_finishing) {
            // A task posted after finish is dropped without running.
            return;
        }
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void SerialWorker::finish() {
    {
        const std::scoped_lock lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_one();
}

void SerialWorker::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_finishing || !m_tasks.empty(); });
            if (m_tasks.empty()) {
                // The wait's predicate means an empty queue here implies finishing, so queued
                // tasks drain first.
                break;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // The task runs without the lock, so it may post further tasks without deadlocking.
        task();
    }
    // This release pairs with the acquire in finished().
    m_finished.store(true, std::memory_order_release);
}

}  // namespace vitrova::bridges::sql
