#pragma once

// A session token sealed with AES-256-GCM under the session key: the form the
// front end keeps in web storage. Plain text ("sealed-v1:" and base64 of
// nonce, ciphertext and tag); neither the token nor its base64 shows in it,
// and a form changed anywhere no longer opens.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.h"

namespace vitrova::commands {

inline constexpr std::string_view k_sealed_prefix = "sealed-v1:";

// 256 key bits, wiped when the value goes.
class SessionKey {
public:
    static constexpr std::size_t k_size = 32;

    SessionKey() = default;
    SessionKey(const SessionKey& other) = default;
    SessionKey& operator=(const SessionKey& other) = default;
    ~SessionKey();

    [[nodiscard]] std::array<unsigned char, k_size>& bytes() noexcept { return m_bytes; }
    [[nodiscard]] const std::array<unsigned char, k_size>& bytes() const noexcept { return m_bytes; }

private:
    std::array<unsigned char, k_size> m_bytes{};
};

// A new random key.
[[nodiscard]] core::Result<SessionKey> new_session_key();

// A fresh random nonce per call, so one token sealed twice gives two forms.
[[nodiscard]] core::Result<std::string> seal_token(const SessionKey& key, std::string_view token);

// The token back; an error for anything but a form sealed under this key.
[[nodiscard]] core::Result<std::string> open_token(const SessionKey& key, std::string_view form);

// Strict base64 (standard alphabet, padded): exactly one text per byte string.
[[nodiscard]] std::string base64_encode(std::string_view bytes);
[[nodiscard]] core::Result<std::string> base64_decode(std::string_view text);

}  // namespace vitrova::commands
