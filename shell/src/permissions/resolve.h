#pragma once

// Turns a grant's permission identifiers into the commands it allows and denies.

#include "core/result.h"
#include "permissions/access-rule.h"
#include "permissions/capability.h"
#include "permissions/vocabulary.h"

namespace vitrova::permissions {

// Follows every identifier of the capability through the manifests (sets into their members, across
// manifests where a member names another key) and gives each command it reaches one entry for this
// capability. An identifier that names nothing, or a set that contains itself, is an error: a grant is
// never resolved partly.
[[nodiscard]] core::Result<ResolvedGrant> resolve_capability(const Capability& capability,
                                                             const ManifestMap& manifests);

}  // namespace vitrova::permissions
