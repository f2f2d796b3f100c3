/*
 * Makes the call key from the kernel's random source and checks a presented key against it.
 * generate fills 32 bytes and writes them as hexadecimal digits. admits compares in constant time
 * and refuses every key when its own key is empty.
 */
#include "ipc/call-key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "core/ascii.h"
#include "core/constant-time.h"

namespace vitrova::ipc {

namespace {

constexpr std::size_t k_key_bytes = 32;

}  // namespace

core::Result<CallKey> CallKey::generate() {
    std::array<unsigned char, k_key_bytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may return fewer bytes than asked for, so each pass continues from `filled`.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            // An interrupted call is retried, and it adds nothing to `filled`.
            if (errno == EINTR) {
                continue;
            }
            return core::make_error(core::ErrorCode::internal,
                                    std::string("the call key cannot be made: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        // The high nibble comes first, so the byte 0x3a becomes "3a".
        text.push_back(core::k_lower_hex_digits[byte >> 4U]);
        text.push_back(core::k_lower_hex_digits[byte & 0x0fU]);
    }
    return CallKey(std::move(text));
}

bool CallKey::admits(std::string_view presented) const noexcept {
    // The emptiness check comes first, so an empty key admits even an empty presented text as
    // false.
    return !m_text.empty() && core::constant_time_equal(m_text, presented);
}

}  // namespace vitrova::ipc
