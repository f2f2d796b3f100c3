#pragma once

// A move-only owner of a C handle, released by the function given as a
// template argument: one owner type per kind of handle, no hand-written frees.

#include <utility>

namespace vitrova::core {

template <typename T, auto Release>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T* handle) noexcept : m_handle(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.m_handle, nullptr));
        }
        return *this;
    }
    ~UniqueHandle() { reset(); }

    [[nodiscard]] T* get() const noexcept { return m_handle; }
    [[nodiscard]] T* release() noexcept { return std::exchange(m_handle, nullptr); }
    explicit operator bool() const noexcept { return m_handle != nullptr; }

    void reset(T* handle = nullptr) noexcept {
        if (T* old = std::exchange(m_handle, handle)) {
            Release(old);
        }
    }

    // For C functions that hand a new handle back through a T** argument.
    [[nodiscard]] T** out() noexcept {
        reset();
        return &m_handle;
    }

private:
    T* m_handle{nullptr};
};

}  // namespace vitrova::core
