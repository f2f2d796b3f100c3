#pragma once

// The table generated at build time from the scripts the shell injects into the page (the front
// end's dist-shell/ folder): /call-layer.js.

#include "assets/embedded-files.h"

namespace vitrova::assets {

[[nodiscard]] EmbeddedTable embedded_page_scripts() noexcept;

}  // namespace vitrova::assets
