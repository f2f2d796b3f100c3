#pragma once

// The runtime form of a grant as the decision reads it: for each full command name, the rules that
// say from where it may be called.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "permissions/vocabulary.h"

namespace vitrova::permissions {

struct AccessRule {
    bool local_origin{true};            // applies to pages of the application's own origin
    std::vector<std::string> windows;   // glob patterns over window labels
    std::vector<std::string> webviews;  // glob patterns over web view labels
    std::optional<std::size_t> scope;   // index into the grant's scopes

    friend bool operator==(const AccessRule&, const AccessRule&) = default;
};

// Keyed by full command name ("plugin:sql|execute"); transparent so a string_view looks up directly.
using CommandMap = std::map<std::string, std::vector<AccessRule>, std::less<>>;

struct ResolvedGrant {
    CommandMap allowed;
    CommandMap denied;
    std::vector<Scope> scopes;
};

}  // namespace vitrova::permissions
