#pragma once

// A value or an error text with a code: what every fallible operation of the
// shell returns. C++20 has no std::expected, so this is the small stand-in.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vitrova::core {

enum class ErrorCode : std::uint8_t {
    invalid_argument,
    not_found,
    not_allowed,
    forbidden_path,
    io,
    database,
    dialog,
    window,
    internal,
};

struct Error {
    ErrorCode code{ErrorCode::internal};
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): a value or an error converts, so `return value;` works
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    [[nodiscard]] T& value() & { return std::get<0>(m_state); }
    [[nodiscard]] const T& value() const& { return std::get<0>(m_state); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(m_state)); }

    [[nodiscard]] const Error& error() const& { return std::get<1>(m_state); }
    [[nodiscard]] Error&& error() && { return std::get<1>(std::move(m_state)); }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const noexcept { return !m_failed; }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const Error& error() const& { return m_error; }

private:
    Error m_error;
    bool m_failed{false};
};

[[nodiscard]] inline Error make_error(ErrorCode code, std::string message) {
    return Error{.code = code, .message = std::move(message)};
}

}  // namespace vitrova::core
