#pragma once

// The means of answering one call. Exactly one answer leaves it: a second
// send is ignored, and a reply dropped unanswered (a task that threw, a
// bridge that lost the call) answers with an internal error on its way out.

#include <nlohmann/json.hpp>

#include "core/move-only-function.h"
#include "core/result.h"

namespace vitrova::ipc {

using Answer = core::Result<nlohmann::json>;

class Reply {
public:
    // The sink may be called from any thread; getting the answer back to the
    // page's thread is its business. It may own what cannot be copied.
    using Sink = core::MoveOnlyFunction<void(Answer)>;

    Reply() = default;
    explicit Reply(Sink sink) : m_sink(std::move(sink)) {}
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    Reply(Reply&& other) noexcept : m_sink(std::exchange(other.m_sink, nullptr)) {}
    Reply& operator=(Reply&& other) noexcept;
    ~Reply();

    void send(Answer answer);
    [[nodiscard]] bool pending() const noexcept { return static_cast<bool>(m_sink); }

private:
    void abandon() noexcept;

    Sink m_sink;
};

}  // namespace vitrova::ipc
