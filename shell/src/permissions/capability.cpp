/*
 * Builds the application's one grant as a plain value: window "main", own-origin pages only, and a
 * fixed list of qualified permission identifiers that resolve_capability later expands.
 */
#include "permissions/capability.h"

namespace vitrova::permissions {

Capability main_capability() {
    return Capability{
        .identifier = "main-capability",
        .windows = {"main"},
        .webviews = {},
        .local_origin = true,
        .permissions = {"core:default", "core:window:allow-set-fullscreen", "dialog:allow-open",
                        "dialog:allow-save", "fs:allow-write-file", "fs:allow-write-text-file",
                        "fs:allow-read-text-file", "sql:default", "sql:allow-execute"},
    };
}

}  // namespace vitrova::permissions
