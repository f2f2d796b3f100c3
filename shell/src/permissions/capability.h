#pragma once

// A grant: which permissions apply to which windows and web views, for pages of which origin.

#include <string>
#include <vector>

namespace vitrova::permissions {

struct Capability {
    std::string identifier{};
    std::vector<std::string> windows{};   // glob patterns over the calling window's label
    std::vector<std::string> webviews{};  // glob patterns over the calling web view's label
    // Only pages of the application's own origin: the application grants nothing to remote pages.
    bool local_origin{true};
    std::vector<std::string> permissions{};  // "<manifest key>:<permission or set>"
};

// The application's one grant: what window "main" may call on its own pages.
[[nodiscard]] Capability main_capability();

}  // namespace vitrova::permissions
