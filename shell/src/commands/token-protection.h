#pragma once

// Protecting the shared workspace session's tokens at rest: sealed under the
// session key that the user's keyring holds. A form opens only while that
// key is there (not after the keyring was reset, not for another user).

#include <string>
#include <string_view>

#include "commands/session-key-store.h"
#include "core/result.h"

namespace vitrova::commands {

class TokenProtection {
public:
    [[nodiscard]] core::Result<std::string> protect(std::string_view token);
    [[nodiscard]] core::Result<std::string> unprotect(std::string_view form) const;

private:
    SessionKeyStore m_keys;
};

}  // namespace vitrova::commands
