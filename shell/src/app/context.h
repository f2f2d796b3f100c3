#pragma once

// The application context: the fixed configuration, the permission set and the embedded front-end files.
// Built once at start and read-only afterwards, shared with every thread.

#include <memory>

#include "app/configuration.h"
#include "app/default-icon.h"
#include "assets/embedded-files.h"
#include "core/result.h"
#include "permissions/runtime-authority.h"

namespace vitrova::app {

struct ApplicationContext {
    const Identity& identity;
    const WindowConfiguration& main_window;
    const WebViewConfiguration& web_view;
    std::shared_ptr<const permissions::RuntimeAuthority> permissions;
    assets::EmbeddedFiles files;
    const IconPixels& default_icon;
};

// Assembles constants; fails only if the compiled-in data is inconsistent.
[[nodiscard]] core::Result<std::unique_ptr<const ApplicationContext>> build_context(
    assets::EmbeddedTable files);

}  // namespace vitrova::app
