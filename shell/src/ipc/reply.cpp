#include "ipc/reply.h"

namespace vitrova::ipc {

Reply& Reply::operator=(Reply&& other) noexcept {
    if (this != &other) {
        abandon();
        m_sink = std::exchange(other.m_sink, nullptr);
    }
    return *this;
}

Reply::~Reply() {
    abandon();
}

void Reply::send(Answer answer) {
    if (Sink sink = std::exchange(m_sink, nullptr)) {
        sink(std::move(answer));
    }
}

void Reply::abandon() noexcept {
    if (!m_sink) {
        return;
    }
    try {
        send(core::make_error(core::ErrorCode::internal, "the call ended without an answer"));
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor must not throw; the page side times out
    }
}

}  // namespace vitrova::ipc
