/*
 * Runs work on a new pthread whose stack size is set explicitly, then waits for it to end. Any
 * failure to set up the attributes or create the thread becomes an internal error that gives the
 * requested size in MiB.
 */
#include "app/context-thread.h"

#include <pthread.h>

#include <cstring>
#include <string>

namespace vitrova::app {

namespace {

// std::thread cannot choose its stack size, hence pthreads.
class ThreadAttributes {
public:
    ThreadAttributes() { m_status = pthread_attr_init(&m_attributes); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;
    // The attributes are destroyed only if pthread_attr_init succeeded; otherwise there is nothing
    // to release.
    ~ThreadAttributes() {
        if (m_status == 0) {
            pthread_attr_destroy(&m_attributes);
        }
    }
    [[nodiscard]] int status() const noexcept { return m_status; }
    [[nodiscard]] pthread_attr_t* get() noexcept { return &m_attributes; }

private:
    pthread_attr_t m_attributes{};
    int m_status{0};
};

// The size is shown in whole MiB by integer division: 8388608 bytes gives 8, and anything below
// 1048576 gives 0.
core::Error thread_error(std::size_t stack_bytes, int status) {
    return core::make_error(core::ErrorCode::internal,
                            "creating a thread with a stack of " +
                                std::to_string(stack_bytes / (std::size_t{1024} * 1024)) +
                                " MiB failed: " + std::strerror(status));
}

}  // namespace

core::Result<void> run_on_new_thread(std::size_t stack_bytes, std::function<void()> work) {
    ThreadAttributes attributes;
    if (attributes.status() != 0) {
        return thread_error(stack_bytes, attributes.status());
    }
    if (const int status = pthread_attr_setstacksize(attributes.get(), stack_bytes); status != 0) {
        return thread_error(stack_bytes, status);
    }
    pthread_t thread{};
    // The thread gets the address of `work`. It stays valid because this function joins before
    // `work` goes out of scope.
    const int status = pthread_create(
        &thread, attributes.get(),
        [](void* data) -> void* {
            (*static_cast<std::function<void()>*>(data))();
            return nullptr;
        },
        &work);
    if (status != 0) {
        return thread_error(stack_bytes, status);
    }
    // Blocks until the work ends; the join's status is not checked.
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace vitrova::app
