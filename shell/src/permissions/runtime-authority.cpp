/*
 * Answers, for each bridge call, whether the resolved grant lets this window or web view, on this
 * page, call the named command. The constructor moves the allowed and denied command maps and the
 * scopes out of a ResolvedGrant. check looks the full command name up in the denied map first and
 * the allowed map second, matching each entry's window and web view globs against the call's
 * labels. Nothing changes the maps after construction.
 */
#include "permissions/runtime-authority.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/command-name.h"
#include "permissions/capability.h"
#include "permissions/glob-match.h"
#include "permissions/manifests.h"
#include "permissions/resolve.h"

namespace vitrova::permissions {
namespace {

// An empty pattern list never matches.
bool any_glob_matches(const std::vector<std::string>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [label](const std::string& pattern) { return glob_match(pattern, label); });
}

bool entry_matches(const AccessRule& entry, const CallContext& call) {
    // An entry for remote pages would need the page's address, which no call carries; the application
    // has none, so only a local entry can match, and only a local page.
    if (!entry.local_origin || !call.local_origin) {
        return false;
    }
    // Either label is enough: an entry whose window glob matches allows the call whatever the web
    // view label is.
    return any_glob_matches(entry.windows, call.window_label) ||
           any_glob_matches(entry.webviews, call.webview_label);
}

bool any_entry_matches(const CommandMap& map, std::string_view full_command, const CallContext& call) {
    // A name absent from the map counts as no match, so a command with no deny entry passes the
    // first test in check.
    const auto found = map.find(full_command);
    return found != map.end() &&
           std::any_of(found->second.begin(), found->second.end(),
                       [&call](const AccessRule& entry) { return entry_matches(entry, call); });
}

core::Error refusal(std::string_view full_command, std::string_view why) {
    std::string message{full_command};
    message.append(" not allowed: ").append(why);
    return core::make_error(core::ErrorCode::not_allowed, std::move(message));
}

}  // namespace

RuntimeAuthority::RuntimeAuthority(ResolvedGrant grant)
    : m_allowed(std::move(grant.allowed)),
      m_denied(std::move(grant.denied)),
      m_scopes(std::move(grant.scopes)) {}

core::Result<void> RuntimeAuthority::check(std::string_view full_command, const CallContext& call) const {
    if (!core::is_bridge_command(full_command)) {
        std::string message{full_command};
        message.append(" is not a bridge command; the permission set does not cover it");
        return core::make_error(core::ErrorCode::invalid_argument, std::move(message));
    }
    // Deny is tested before allow, so a matching deny entry refuses the call even when an allow
    // entry also matches.
    if (any_entry_matches(m_denied, full_command, call)) {
        return refusal(full_command, "the permission set denies it");
    }
    if (!m_allowed.contains(full_command)) {
        return refusal(full_command, "the permission set does not grant it");
    }
    // A name kept in the allowed map with an empty entry list gets past the test above and is
    // refused here, with this reason.
    if (!any_entry_matches(m_allowed, full_command, call)) {
        return refusal(full_command, "not granted to this window or page");
    }
    return {};
}

std::vector<std::string> RuntimeAuthority::allowed_commands() const {
    std::vector<std::string> names;
    names.reserve(m_allowed.size());
    // Names whose entry list is empty are left out, in line with check, which refuses them.
    for (const auto& [name, entries] : m_allowed) {
        if (!entries.empty()) {
            names.push_back(name);
        }
    }
    return names;  // already sorted: the map is ordered by name
}

RuntimeAuthority build_runtime_authority() {
    auto grant = resolve_capability(main_capability(), builtin_manifests());
    if (!grant) {
        throw std::logic_error("the built-in permission set does not resolve: " + grant.error().message);
    }
    return RuntimeAuthority{std::move(grant).value()};
}

}  // namespace vitrova::permissions
