#pragma once

// set_fullscreen's arguments as typed values, read before any window changes.

#include <string>

#include "core/result.h"
#include "ipc/call.h"

namespace vitrova::bridges::window {

struct FullscreenArguments {
    std::string label;
    bool value{false};
};

[[nodiscard]] core::Result<FullscreenArguments> parse_fullscreen(const ipc::Call& call);

}  // namespace vitrova::bridges::window
