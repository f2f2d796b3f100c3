#pragma once

// The window bridge: `set_fullscreen` on a window named by its label. The
// other window commands are not offered. The windows are given as what turns
// them full screen and back, so the bridge itself never touches GTK.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ipc/call.h"

namespace vitrova::bridges::window {

class WindowBridge {
public:
    using SetFullscreen = std::function<void(bool fullscreen)>;

    // What set_fullscreen refers to must stay alive as long as calls can reach the bridge.
    void add_window(std::string label, SetFullscreen set_fullscreen) {
        m_windows.insert_or_assign(std::move(label), std::move(set_fullscreen));
    }

    // Main thread only.
    void handle(std::string_view command, ipc::Call call) const;

private:
    std::map<std::string, SetFullscreen, std::less<>> m_windows;
};

}  // namespace vitrova::bridges::window
