/*
 * Keeps one session key in the user's keyring through libsecret. find looks the item up by its two
 * string attributes and decodes the stored base64 text into a SessionKey. find_or_create makes,
 * stores and reads back a key when that lookup reports not_found. Decoded bytes and encoded text
 * are wiped with OPENSSL_cleanse after use, and each libsecret handle is released by a
 * UniqueHandle owner.
 */
#include "commands/session-key-store.h"

#include <libsecret/secret.h>
#include <openssl/crypto.h>

#include <optional>

#include "core/unique-handle.h"

namespace vitrova::commands {

namespace {

using SchemaPtr = core::UniqueHandle<SecretSchema, &secret_schema_unref>;
using ErrorPtr = core::UniqueHandle<GError, &g_error_free>;

// Wraps secret_password_free in a plain function so that UniqueHandle can take it as a template
// argument.
void free_secret(char* secret) noexcept {
    secret_password_free(secret);
}
using SecretText = core::UniqueHandle<char, &free_secret>;

constexpr const char* k_application_attribute = "application";
constexpr const char* k_secret_attribute = "secret";
constexpr const char* k_label = "Vitrova ortak calisma alani oturum anahtari";

// Maps a keyring failure to an io error; the GError may be null, and then a fixed text takes the
// place of its message.
[[nodiscard]] core::Error unreachable(const GError* error) {
    return core::make_error(core::ErrorCode::io, std::string("Anahtar deposuna ulasilamadi: ") +
                                                     (error != nullptr ? error->message : "bilinmeyen hata"));
}

// The text kept in the keyring: the key's base64, wiped after use.
class KeyText {
public:
    explicit KeyText(const SessionKey& key)
        : m_text(base64_encode(std::string_view(reinterpret_cast<const char*>(  // NOLINT(*-reinterpret-cast)
                                                    key.bytes().data()),
                                                key.bytes().size()))) {}
    KeyText(const KeyText&) = delete;
    KeyText& operator=(const KeyText&) = delete;
    // Copies are deleted so that each buffer is wiped exactly once, here, before the string frees
    // it.
    ~KeyText() { OPENSSL_cleanse(m_text.data(), m_text.size()); }
    [[nodiscard]] const char* c_str() const noexcept { return m_text.c_str(); }

private:
    std::string m_text;
};

// Returns nothing when the text is not valid base64 or decodes to a size other than
// SessionKey::k_size; the decoded bytes are wiped on either path.
[[nodiscard]] std::optional<SessionKey> key_from_text(std::string_view text) {
    core::Result<std::string> bytes = base64_decode(text);
    if (!bytes) {
        return std::nullopt;
    }
    std::string& raw = bytes.value();
    std::optional<SessionKey> key;
    if (raw.size() == SessionKey::k_size) {
        key.emplace();
        std::copy(raw.begin(), raw.end(), key->bytes().begin());
    }
    OPENSSL_cleanse(raw.data(), raw.size());
    return key;
}

}  // namespace

struct SessionKeyStore::Schema {
    SchemaPtr schema;
};

// The schema declares both attributes as strings; the trailing nullptr ends libsecret's variadic
// attribute list.
SessionKeyStore::SessionKeyStore()
    : m_schema(std::make_unique<Schema>(Schema{
          .schema = SchemaPtr(secret_schema_new(k_keyring_schema, SECRET_SCHEMA_NONE, k_application_attribute,
                                                SECRET_SCHEMA_ATTRIBUTE_STRING, k_secret_attribute,
                                                SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr)),
      })) {}

SessionKeyStore::~SessionKeyStore() = default;

core::Result<SessionKey> SessionKeyStore::find() const {
    ErrorPtr error;
    const SecretText stored(secret_password_lookup_sync(m_schema->schema.get(), nullptr, error.out(),
                                                        k_application_attribute, k_keyring_schema,
                                                        k_secret_attribute, k_session_key_secret, nullptr));
    // An error takes precedence over the null result that comes with it; a null result without an
    // error means no item matches.
    if (error) {
        return unreachable(error.get());
    }
    if (!stored) {
        return core::make_error(core::ErrorCode::not_found, "Anahtar deposunda oturum anahtari yok.");
    }
    std::optional<SessionKey> key = key_from_text(stored.get());
    if (!key) {
        return core::make_error(core::ErrorCode::invalid_argument,
                                "Anahtar deposundaki oturum anahtari bozuk.");
    }
    return *key;
}

core::Result<SessionKey> SessionKeyStore::find_or_create() {
    const std::scoped_lock lock(m_creating);
    core::Result<SessionKey> found = find();
    // Only not_found leads to creating a key: a corrupt item or an unreachable keyring is returned
    // as it is, so a stored key is never overwritten here.
    if (found || found.error().code != core::ErrorCode::not_found) {
        return found;
    }
    core::Result<SessionKey> made = new_session_key();
    if (!made) {
        return made;
    }
    // The base64 text is held in a KeyText so that it is wiped whether the store succeeds or
    // fails.
    const KeyText text(made.value());
    ErrorPtr error;
    if (secret_password_store_sync(m_schema->schema.get(), SECRET_COLLECTION_DEFAULT, k_label, text.c_str(),
                                   nullptr, error.out(), k_application_attribute, k_keyring_schema,
                                   k_secret_attribute, k_session_key_secret, nullptr) == FALSE) {
        return unreachable(error.get());
    }
    // Read back, so that a second copy of the program storing its own key at the same moment ends
    // with both using the one the keyring kept.
    return find();
}

}  // namespace vitrova::commands
