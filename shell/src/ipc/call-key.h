#pragma once

// The key every call must carry: made fresh at each start from the system's
// random source and handed only to the call layer of the top page. Frames and
// other pages never see it, whatever headers the engine sends or leaves out.

#include <string>
#include <string_view>

#include "core/result.h"

namespace vitrova::ipc {

class CallKey {
public:
    // 32 random bytes as 64 lower-case hexadecimal digits.
    [[nodiscard]] static core::Result<CallKey> generate();

    // A key of the caller's choosing (tests); an empty key admits nothing.
    explicit CallKey(std::string text) : m_text(std::move(text)) {}

    // Compared in constant time, so that timing does not reveal how much of a guess was right.
    [[nodiscard]] bool admits(std::string_view presented) const noexcept;
    [[nodiscard]] std::string_view text() const noexcept { return m_text; }

private:
    std::string m_text;
};

}  // namespace vitrova::ipc
