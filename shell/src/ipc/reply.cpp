/*
 * Makes each Reply deliver exactly one answer. send takes the sink out before using it, and
 * destroying or assigning over an unanswered reply sends an internal error first. Elements sent
 * ahead go to the element sink when there is one; otherwise they are kept and joined with the
 * final array's elements into one JSON value.
 */
#include "ipc/reply.h"

namespace vitrova::ipc {

Reply& Reply::operator=(Reply&& other) noexcept {
    if (this != &other) {
        // The answer this reply still owes is sent before it takes the other's sink.
        abandon();
        m_sink = std::exchange(other.m_sink, nullptr);
        m_elements = std::exchange(other.m_elements, nullptr);
        m_held = std::move(other.m_held);
    }
    return *this;
}

Reply::~Reply() {
    abandon();
}

void Reply::send(Answer answer) {
    // Taking the sink out makes any later send, or send_element, do nothing.
    Sink sink = std::exchange(m_sink, nullptr);
    m_elements = nullptr;
    if (!sink) {
        return;
    }
    std::vector<ElementText> held = std::exchange(m_held, {});
    // Either no elements were kept or the answer is an error; an error discards the kept elements.
    if (held.empty() || !answer.ok()) {
        sink(std::move(answer));
        return;
    }
    if (!answer.value().is_array()) {
        sink(core::make_error(core::ErrorCode::internal, "an answer sent by elements did not end as a list"));
        return;
    }
    // The final array's elements follow those sent ahead, so the joined text is the whole list in
    // order.
    for (const nlohmann::json& element : answer.value()) {
        core::Result<ElementText> text = element_text(element);
        if (!text) {
            sink(std::move(text).error());
            return;
        }
        held.push_back(std::move(text).value());
    }
    // A route that takes no elements ahead takes values: the joined text read back.
    sink(Answer(nlohmann::json::parse(join_elements(std::move(held)))));
}

void Reply::send_element(ElementText element) {
    if (!m_sink) {
        return;
    }
    if (m_elements) {
        m_elements(std::move(element));
        return;
    }
    m_held.push_back(std::move(element));
}

void Reply::abandon() noexcept {
    // Only a reply that has not answered yet sends the error.
    if (!m_sink) {
        return;
    }
    try {
        send(core::make_error(core::ErrorCode::internal, "the call ended without an answer"));
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor must not throw; the page side times out
    }
}

}  // namespace vitrova::ipc
