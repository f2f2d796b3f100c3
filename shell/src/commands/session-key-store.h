#pragma once

// The session key in the user's keyring: one item of the Secret Service,
// reached through libsecret, under the schema named by the application's
// identifier. The key never leaves the shell.

#include <memory>
#include <mutex>

#include "commands/sealed-token.h"
#include "core/result.h"

namespace vitrova::commands {

// The schema's name and the item's two attributes: "application" (this same
// identifier) and "secret" (which of the application's secrets it is).
inline constexpr const char* k_keyring_schema = "com.talvik.vitrova";
inline constexpr const char* k_session_key_secret = "shared-workspace-session-key";

class SessionKeyStore {
public:
    SessionKeyStore();
    SessionKeyStore(const SessionKeyStore&) = delete;
    SessionKeyStore& operator=(const SessionKeyStore&) = delete;
    ~SessionKeyStore();

    // The stored key; an error when there is none or the keyring cannot be reached.
    [[nodiscard]] core::Result<SessionKey> find() const;
    // The stored key, made and stored first when there is none yet.
    [[nodiscard]] core::Result<SessionKey> find_or_create();

private:
    struct Schema;
    std::unique_ptr<Schema> m_schema;
    // Both tokens are protected at once on two workers: only one of them may make the key.
    std::mutex m_creating;
};

}  // namespace vitrova::commands
