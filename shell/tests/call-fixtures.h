#pragma once

// Calls for the tests: built from a JSON body, answered into a place the test reads.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ipc/call.h"

namespace vitrova::testing_support {

// Collects every answer a call gets, so a test can see that there was exactly one.
class AnswerLog {
public:
    [[nodiscard]] ipc::Reply reply() {
        return ipc::Reply([this](ipc::Answer answer) {
            const std::scoped_lock lock(m_mutex);
            m_answers.push_back(std::move(answer));
        });
    }
    [[nodiscard]] std::size_t count() const {
        const std::scoped_lock lock(m_mutex);
        return m_answers.size();
    }
    [[nodiscard]] const ipc::Answer& only() const {
        const std::scoped_lock lock(m_mutex);
        if (m_answers.size() != 1) throw std::logic_error("expected exactly one answer");
        return m_answers.front();
    }
    [[nodiscard]] std::string error_text() const {
        const ipc::Answer& answer = only();
        return answer.ok() ? std::string("<no error>") : answer.error().message;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<ipc::Answer> m_answers;
};

inline std::vector<std::byte> body_of(std::string_view text) {
    std::vector<std::byte> body;
    for (const char c : text) body.push_back(static_cast<std::byte>(c));
    return body;
}

// The call key the tests' routers expect.
inline constexpr std::string_view k_test_call_key = "0123456789abcdef0123456789abcdef";

inline ipc::CallOrigin main_window() {
    return ipc::CallOrigin{.window_label = "main", .local_origin = true, .key = std::string(k_test_call_key)};
}

inline ipc::Call make_call(std::string command, std::string_view body, AnswerLog& log,
                           ipc::CallOrigin origin = main_window()) {
    return ipc::Call{
        .command = std::move(command),
        .origin = std::move(origin),
        .body = body_of(body),
        .headers = {},
        .reply = log.reply(),
    };
}

}  // namespace vitrova::testing_support
