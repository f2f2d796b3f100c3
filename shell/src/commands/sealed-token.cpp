/*
 * Seals and opens session tokens with AES-256-GCM through OpenSSL's EVP interface, and gives the
 * strict base64 the sealed form is written in. seal_token lays nonce, ciphertext and tag out in
 * one buffer, binds k_sealed_prefix in as associated data and writes the prefix followed by the
 * buffer's base64. open_token undoes these steps and refuses a form whose prefix, base64, length
 * or tag does not check. Each call uses its own cipher context, which CipherContext frees. Sealing
 * failures carry ErrorCode::internal and opening failures carry invalid_argument, each with one
 * fixed message.
 */
#include "commands/sealed-token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

#include "core/unique-handle.h"

namespace vitrova::commands {

namespace {

// A 12-byte nonce is GCM's default IV length, so no IV length is set on the context; 16 bytes is
// the full tag.
constexpr std::size_t k_nonce_size = 12;
constexpr std::size_t k_tag_size = 16;

using CipherContext = core::UniqueHandle<EVP_CIPHER_CTX, &EVP_CIPHER_CTX_free>;

constexpr std::string_view k_seal_failed = "Oturum anahtari korunamadi.";
constexpr std::string_view k_open_failed = "Korunan oturum anahtari cozulemedi.";

[[nodiscard]] core::Error seal_failure() {
    return core::make_error(core::ErrorCode::internal, std::string(k_seal_failed));
}
[[nodiscard]] core::Error open_failure() {
    return core::make_error(core::ErrorCode::invalid_argument, std::string(k_open_failed));
}

// Views the text's bytes as unsigned char, the type the OpenSSL calls take.
[[nodiscard]] const unsigned char* bytes_of(std::string_view text) noexcept {
    return reinterpret_cast<const unsigned char*>(text.data());  // NOLINT(*-reinterpret-cast)
}
[[nodiscard]] unsigned char* bytes_of(std::string& text) noexcept {
    return reinterpret_cast<unsigned char*>(text.data());  // NOLINT(*-reinterpret-cast)
}

// The form's version is bound into the tag, so a form cannot be passed off under another prefix.
[[nodiscard]] bool add_associated_data(EVP_CIPHER_CTX* context) {
    // In GCM, an update with a null output buffer takes associated data: it is authenticated but
    // not encrypted.
    int written = 0;
    return EVP_CipherUpdate(context, nullptr, &written, bytes_of(k_sealed_prefix),
                            static_cast<int>(k_sealed_prefix.size())) == 1;
}

}  // namespace

// Every copy wipes its own bytes, and OPENSSL_cleanse is not removed as a dead store.
SessionKey::~SessionKey() {
    OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
}

core::Result<SessionKey> new_session_key() {
    SessionKey key;
    // RAND_bytes returns 1 on success; any other value ends the call with seal_failure.
    if (RAND_bytes(key.bytes().data(), static_cast<int>(key.bytes().size())) != 1) {
        return seal_failure();
    }
    return key;
}

core::Result<std::string> seal_token(const SessionKey& key, std::string_view token) {
    // The whole buffer's size must fit the int lengths the EVP calls take, so a token within 28
    // bytes of INT_MAX is refused.
    if (token.size() > static_cast<std::size_t>(INT_MAX) - k_nonce_size - k_tag_size) {
        return seal_failure();
    }
    // GCM adds no padding, so the ciphertext is as long as the token: a 40-byte token gives 12 +
    // 40 + 16 = 68 bytes and 92 base64 characters.
    std::string sealed(k_nonce_size + token.size() + k_tag_size, '\0');
    unsigned char* nonce = bytes_of(sealed);
    unsigned char* body = nonce + k_nonce_size;
    if (RAND_bytes(nonce, static_cast<int>(k_nonce_size)) != 1) {
        return seal_failure();
    }

    const CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finished = 0;
    // The associated data must go in before the token's bytes, and the tag can only be read once
    // EncryptFinal has run.
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes().data(), nonce) != 1 ||
        !add_associated_data(context.get()) ||
        EVP_EncryptUpdate(context.get(), body, &written, bytes_of(token), static_cast<int>(token.size())) !=
            1 ||
        EVP_EncryptFinal_ex(context.get(), body + written, &finished) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(k_tag_size),
                            body + token.size()) != 1) {
        return seal_failure();
    }
    return std::string(k_sealed_prefix) + base64_encode(sealed);
}

core::Result<std::string> open_token(const SessionKey& key, std::string_view form) {
    if (!form.starts_with(k_sealed_prefix)) {
        return open_failure();
    }
    core::Result<std::string> decoded = base64_decode(form.substr(k_sealed_prefix.size()));
    // Fewer than 28 bytes cannot hold a nonce and a tag; exactly 28 opens as an empty token.
    if (!decoded || decoded.value().size() < k_nonce_size + k_tag_size) {
        return open_failure();
    }
    std::string& sealed = decoded.value();
    const std::size_t body_size = sealed.size() - k_nonce_size - k_tag_size;
    unsigned char* nonce = bytes_of(sealed);
    unsigned char* body = nonce + k_nonce_size;
    unsigned char* tag = body + body_size;

    std::string token(body_size, '\0');
    const CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finished = 0;
    // The expected tag is set before DecryptFinal, which compares it and fails on any mismatch.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes().data(), nonce) != 1 ||
        !add_associated_data(context.get()) ||
        EVP_DecryptUpdate(context.get(), bytes_of(token), &written, body, static_cast<int>(body_size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(k_tag_size), tag) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytes_of(token) + written, &finished) != 1) {
        // Decryption writes plaintext before the tag is checked, so a refused token's bytes are
        // wiped.
        OPENSSL_cleanse(token.data(), token.size());
        return open_failure();
    }
    return token;
}

std::string base64_encode(std::string_view bytes) {
    // Four characters per three bytes, rounded up: 5 bytes give 8 characters.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length = EVP_EncodeBlock(bytes_of(text), bytes_of(bytes), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

core::Result<std::string> base64_decode(std::string_view text) {
    const auto malformed = [] {
        return core::make_error(core::ErrorCode::invalid_argument, "base64 metni bozuk");
    };
    // Only whole four-character groups are taken, and the length must fit an int.
    if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return malformed();
    }
    std::string bytes(3 * (text.size() / 4), '\0');
    const int length = EVP_DecodeBlock(bytes_of(bytes), bytes_of(text), static_cast<int>(text.size()));
    if (length < 0) {
        return malformed();
    }
    // EVP_DecodeBlock counts each "=" as a zero byte. "QQ==" decodes to 3 bytes, of which 1 is
    // kept.
    std::size_t padding = 0;
    if (text.ends_with("==")) {
        padding = 2;
    } else if (text.ends_with('=')) {
        padding = 1;
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    // EVP_DecodeBlock skips blanks and ignores the unused bits of the last group; taking only the
    // one text that encodes these bytes makes every changed character count.
    if (base64_encode(bytes) != text) {
        return malformed();
    }
    return bytes;
}

}  // namespace vitrova::commands
