#pragma once

// The router's permission check, answered by the compiled-in permission set.

#include <memory>

#include "ipc/router.h"
#include "permissions/runtime-authority.h"

namespace vitrova::app {

[[nodiscard]] inline ipc::PermissionCheck permission_check(
    std::shared_ptr<const permissions::RuntimeAuthority> authority) {
    return [authority = std::move(authority)](std::string_view full_command, const ipc::CallOrigin& origin) {
        return authority->check(full_command, permissions::CallContext{
                                                  .window_label = origin.window_label,
                                                  // Each window holds one web view, of its own label.
                                                  .webview_label = origin.window_label,
                                                  .local_origin = origin.local_origin,
                                              });
    };
}

}  // namespace vitrova::app
