#include "commands/token-protection.h"

namespace vitrova::commands {

core::Result<std::string> TokenProtection::protect(std::string_view token) {
    core::Result<SessionKey> key = m_keys.find_or_create();
    if (!key) {
        return std::move(key).error();
    }
    return seal_token(key.value(), token);
}

core::Result<std::string> TokenProtection::unprotect(std::string_view form) const {
    // A text that is no sealed form is refused before the keyring is asked.
    if (!form.starts_with(k_sealed_prefix)) {
        return open_token(SessionKey{}, form);
    }
    core::Result<SessionKey> key = m_keys.find();
    if (!key) {
        return std::move(key).error();
    }
    return open_token(key.value(), form);
}

}  // namespace vitrova::commands
