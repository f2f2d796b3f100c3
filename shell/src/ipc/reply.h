#pragma once

// The means of answering one call. Exactly one answer leaves it: a second
// send is ignored, and a reply dropped unanswered (a task that threw, a
// bridge that lost the call) answers with an internal error on its way out.
//
// An array answer may go out element by element as it is made (send_element),
// its end following with send(): an error then stands for the whole answer.
// A reply whose route takes no elements ahead joins them into the answer.

#include <nlohmann/json.hpp>

#include "core/move-only-function.h"
#include "core/result.h"
#include "ipc/element-text.h"

namespace vitrova::ipc {

using Answer = core::Result<nlohmann::json>;

class Reply {
public:
    // The sink may be called from any thread; getting the answer back to the
    // page's thread is its business. It may own what cannot be copied.
    using Sink = core::MoveOnlyFunction<void(Answer)>;
    // Takes the elements sent ahead, in order, on the thread that sends them; the answer's end then
    // goes to the sink: the elements after them, or the error that voids them all.
    using ElementSink = core::MoveOnlyFunction<void(ElementText)>;

    Reply() = default;
    explicit Reply(Sink sink) : m_sink(std::move(sink)) {}
    Reply(Sink sink, ElementSink elements) : m_sink(std::move(sink)), m_elements(std::move(elements)) {}
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    Reply(Reply&& other) noexcept
        : m_sink(std::exchange(other.m_sink, nullptr)),
          m_elements(std::exchange(other.m_elements, nullptr)),
          m_held(std::move(other.m_held)) {}
    Reply& operator=(Reply&& other) noexcept;
    ~Reply();

    void send(Answer answer);
    // The next element of an array answer; send() then ends the answer with the array of the
    // elements after it (or an error). Ignored once the answer was sent.
    void send_element(ElementText element);
    [[nodiscard]] bool pending() const noexcept { return static_cast<bool>(m_sink); }

private:
    void abandon() noexcept;

    Sink m_sink;
    ElementSink m_elements;
    std::vector<ElementText> m_held;  // the elements sent ahead, where there is no element sink
};

}  // namespace vitrova::ipc
