#pragma once

// The window bridge: `set_fullscreen` on a window named by its label. The
// other window commands are not offered.

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <string_view>

#include "ipc/call.h"

namespace vitrova::bridges::window {

class WindowBridge {
public:
    // The window must stay alive as long as calls can reach the bridge.
    void add_window(std::string label, GtkWindow* window) {
        m_windows.insert_or_assign(std::move(label), window);
    }

    // Main thread only.
    void handle(std::string_view command, ipc::Call call) const;

private:
    std::map<std::string, GtkWindow*, std::less<>> m_windows;
};

}  // namespace vitrova::bridges::window
