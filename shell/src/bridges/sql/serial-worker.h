#pragma once

// One thread running posted tasks one at a time, in the order they were
// posted. Destruction runs what is still queued, then joins the thread, so
// no statement that was accepted is dropped at exit.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vitrova::bridges::sql {

class SerialWorker {
public:
    using Task = std::function<void()>;

    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    SerialWorker(SerialWorker&&) = delete;
    SerialWorker& operator=(SerialWorker&&) = delete;

    void post(Task task);

    // Lets the thread end once the queue is empty; later posts are dropped.
    void finish();

    // True once the thread has ended, so joining it no longer waits.
    [[nodiscard]] bool finished() const noexcept { return m_finished.load(std::memory_order_acquire); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    bool m_finishing{false};
    std::atomic<bool> m_finished{false};
    std::jthread m_thread;  // last: starts after, and is joined before, the members above go
};

}  // namespace vitrova::bridges::sql
