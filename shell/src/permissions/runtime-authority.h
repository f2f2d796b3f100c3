#pragma once

// The decision on every bridge call: may this window, on this page, call this command?

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "permissions/access-rule.h"

namespace vitrova::permissions {

struct CallContext {
    std::string_view window_label;
    std::string_view webview_label;
    bool local_origin;  // the page comes from the application's own origin
};

// Read-only once built, so any thread that routes calls may consult it without locking.
class RuntimeAuthority {
public:
    explicit RuntimeAuthority(ResolvedGrant grant);

    // Decides a bridge call, named in full ("plugin:window|set_fullscreen"): refused when the denied map
    // has an entry matching the call, when the allowed map lacks the name, or when none of its entries
    // matches the call's origin and window or web view label. A refusal is
    // Error{not_allowed, "<full command> not allowed: <why>"}. Names without "plugin:" are the
    // application's own commands, which the set does not cover: the router sends them to
    // invoke_handler without asking, and asked anyway this answers invalid_argument, never success.
    [[nodiscard]] core::Result<void> check(std::string_view full_command, const CallContext& call) const;

    // Full names of every command some entry allows, sorted.
    [[nodiscard]] std::vector<std::string> allowed_commands() const;

    [[nodiscard]] const CommandMap& allowed() const noexcept { return m_allowed; }
    [[nodiscard]] const CommandMap& denied() const noexcept { return m_denied; }
    [[nodiscard]] const std::vector<Scope>& scopes() const noexcept { return m_scopes; }
    // The application declares no manifest for its own commands, so they are never checked here.
    [[nodiscard]] bool has_app_manifest() const noexcept { return false; }

private:
    CommandMap m_allowed;
    CommandMap m_denied;
    std::vector<Scope> m_scopes;
};

// The authority of the application's grant, resolved from the compiled-in manifests. The data is fixed
// at build time and its tests resolve it, so a failure here is a defect: it throws std::logic_error,
// which ends start-up.
[[nodiscard]] RuntimeAuthority build_runtime_authority();

}  // namespace vitrova::permissions
