#pragma once

// A fixed set of worker threads that run posted tasks in any order. Tasks
// are let go when posted: nothing waits on them and nothing cancels them.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vitrova::ipc {

class WorkerPool {
public:
    using Task = std::function<void()>;

    explicit WorkerPool(std::size_t thread_count);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Lets the running tasks finish and drops the queued ones (which answers
    // their calls with an error as they are destroyed).
    ~WorkerPool();

    void post(Task task);

private:
    void work(const std::stop_token& stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Task> m_queue;
    std::vector<std::jthread> m_threads;
};

}  // namespace vitrova::ipc
