#pragma once

// A callable that may own what cannot be copied (a call's reply, a request's
// reference), which std::function cannot hold. GCC 12 has
// std::move_only_function only in C++23; drop this once the shell builds as
// C++23. Unlike that one, calling through a const owner is allowed, as with
// std::function.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vitrova::core {

template <typename Signature>
class MoveOnlyFunction;

template <typename R, typename... Args>
class MoveOnlyFunction<R(Args...)> {
public:
    MoveOnlyFunction() noexcept = default;
    MoveOnlyFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): like std::function

    // Implicit and taking any callable but itself, like std::function's.
    // NOLINTBEGIN(google-explicit-constructor, bugprone-forwarding-reference-overload)
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, MoveOnlyFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) MoveOnlyFunction(F&& callable)
        : m_callable(std::make_unique<Holder<std::decay_t<F>>>(std::forward<F>(callable))) {}
    // NOLINTEND(google-explicit-constructor, bugprone-forwarding-reference-overload)

    MoveOnlyFunction(MoveOnlyFunction&&) noexcept = default;
    MoveOnlyFunction& operator=(MoveOnlyFunction&&) noexcept = default;
    MoveOnlyFunction(const MoveOnlyFunction&) = delete;
    MoveOnlyFunction& operator=(const MoveOnlyFunction&) = delete;
    ~MoveOnlyFunction() = default;

    explicit operator bool() const noexcept { return static_cast<bool>(m_callable); }

    R operator()(Args... args) const { return m_callable->call(std::forward<Args>(args)...); }

private:
    struct Callable {
        Callable() = default;
        Callable(const Callable&) = delete;
        Callable& operator=(const Callable&) = delete;
        Callable(Callable&&) = delete;
        Callable& operator=(Callable&&) = delete;
        virtual ~Callable() = default;
        virtual R call(Args&&... args) = 0;
    };

    template <typename F>
    struct Holder final : Callable {
        template <typename G>
        explicit Holder(G&& callable)  // NOLINT(bugprone-forwarding-reference-overload): never a Holder
            : m_f(std::forward<G>(callable)) {}
        R call(Args&&... args) override {
            if constexpr (std::is_void_v<R>) {
                std::invoke(m_f, std::forward<Args>(args)...);
            } else {
                return std::invoke(m_f, std::forward<Args>(args)...);
            }
        }
        F m_f;
    };

    std::unique_ptr<Callable> m_callable;
};

}  // namespace vitrova::core
