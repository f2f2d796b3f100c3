/*
 * Runs posted tasks on a fixed set of jthreads that share one mutex-guarded queue. post appends a
 * task and wakes one thread, and each work loop pops from the front and runs the task outside the
 * lock. Destruction stops and joins the threads before the queue is emptied.
 */
#include "ipc/worker-pool.h"

#include <algorithm>

namespace vitrova::ipc {

WorkerPool::WorkerPool(std::size_t thread_count) {
    // A count of zero becomes one, so posted tasks always have a thread to run them.
    thread_count = std::max<std::size_t>(thread_count, 1);
    m_threads.reserve(thread_count);
    for (std::size_t i = 0; i < thread_count; ++i) {
        m_threads.emplace_back([this](const std::stop_token& stop) { work(stop); });
    }
}

WorkerPool::~WorkerPool() {
    for (std::jthread& thread : m_threads) {
        thread.request_stop();
    }
    m_wake.notify_all();
    m_threads.clear();  // joins
    std::deque<Task> dropped;
    {
        const std::scoped_lock lock(m_mutex);
        dropped.swap(m_queue);
    }
}

void WorkerPool::post(Task task) {
    {
        const std::scoped_lock lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void WorkerPool::work(const std::stop_token& stop) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            // The wait ends with false only when a stop was requested and the queue is empty at
            // that check; the thread then returns.
            if (!m_wake.wait(lock, stop, [this] { return !m_queue.empty(); })) {
                return;
            }
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            task();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the task's call answers as the task is destroyed
        }
    }
}

}  // namespace vitrova::ipc
