#pragma once

// The table generated at build time from the front-end build's folder.

#include "assets/embedded-files.h"

namespace vitrova::assets {

[[nodiscard]] EmbeddedTable embedded_front_end() noexcept;

}  // namespace vitrova::assets
