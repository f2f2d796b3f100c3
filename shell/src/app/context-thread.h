#pragma once

// Runs some work on a new thread with a stack of the given size and
// waits for it to end.

#include <cstddef>
#include <functional>

#include "core/result.h"

namespace vitrova::app {

// The context is assembled on a thread of this fixed stack size, so that building the permission
// set has the same room whatever stack limit (ulimit -s) the process was started with.
inline constexpr std::size_t k_context_stack_bytes = std::size_t{8} * 1024 * 1024;  // 8 MiB

// Fails only when the thread cannot be created; `work` must not throw.
[[nodiscard]] core::Result<void> run_on_new_thread(std::size_t stack_bytes, std::function<void()> work);

}  // namespace vitrova::app
