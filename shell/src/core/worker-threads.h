#pragma once

// Threads that run posted tasks. With one thread the tasks run one at a time
// in the order they were posted; with more, in any order. Nothing waits on a
// task once posted. A task that throws is let go: whatever it held (a call's
// reply) answers as it is destroyed.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/move-only-function.h"

namespace vitrova::core {

class WorkerThreads {
public:
    using Task = MoveOnlyFunction<void()>;

    // What happens to the tasks still queued when the threads are told to finish.
    enum class AtFinish : std::uint8_t {
        run_queued,   // the threads end once the queue is empty
        drop_queued,  // the running tasks end, the queued ones are destroyed unrun
    };

    WorkerThreads(std::size_t thread_count, AtFinish at_finish) : m_at_finish(at_finish) {
        thread_count = thread_count == 0 ? 1 : thread_count;
        m_running.store(thread_count, std::memory_order_relaxed);
        m_threads.reserve(thread_count);
        for (std::size_t i = 0; i < thread_count; ++i) {
            m_threads.emplace_back([this] { work(); });
        }
    }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    WorkerThreads(WorkerThreads&&) = delete;
    WorkerThreads& operator=(WorkerThreads&&) = delete;
    ~WorkerThreads() {
        finish();
        m_threads.clear();  // joins
        std::deque<Task> dropped;
        {
            const std::scoped_lock lock(m_mutex);
            dropped.swap(m_queue);
        }
    }

    // After finish() a posted task is destroyed unrun.
    void post(Task task) {
        {
            const std::scoped_lock lock(m_mutex);
            if (m_finishing) {
                return;
            }
            m_queue.push_back(std::move(task));
        }
        m_wake.notify_one();
    }

    void finish() {
        {
            const std::scoped_lock lock(m_mutex);
            m_finishing = true;
        }
        m_wake.notify_all();
    }

    // True once every thread has ended, so joining them no longer waits.
    [[nodiscard]] bool finished() const noexcept { return m_running.load(std::memory_order_acquire) == 0; }

private:
    void work() {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_finishing || !m_queue.empty(); });
                if (m_queue.empty() || (m_finishing && m_at_finish == AtFinish::drop_queued)) {
                    break;
                }
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            try {
                task();
            } catch (...) {  // NOLINT(bugprone-empty-catch): see the header comment
            }
        }
        m_running.fetch_sub(1, std::memory_order_acq_rel);
    }

    const AtFinish m_at_finish;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    bool m_finishing{false};
    std::atomic<std::size_t> m_running{0};
    std::vector<std::jthread> m_threads;  // last: started after, and joined before, the members above go
};

}  // namespace vitrova::core
