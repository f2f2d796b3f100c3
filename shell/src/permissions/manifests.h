#pragma once

// The manifests compiled into the shell: the core areas, and the dialog, file and SQL bridges.

#include "permissions/vocabulary.h"

namespace vitrova::permissions {

// Every manifest under its key. Each holds the vocabulary the grant draws on; permissions and sets that
// no grant of the application names are not written out.
[[nodiscard]] ManifestMap builtin_manifests();

}  // namespace vitrova::permissions
