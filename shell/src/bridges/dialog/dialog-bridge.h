#pragma once

// The dialog bridge: `save` opens the desktop's save dialog and answers the
// chosen path (which becomes writable for the file bridge for the rest of the
// run) or null. The other dialog commands are not offered. The GTK side (the
// open dialogs and the window they belong to) stays in the source file and
// dialog-parent.h.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridges/fs/writable-scope.h"
#include "ipc/call.h"

namespace vitrova::bridges::dialog {

class DialogBridge {
public:
    explicit DialogBridge(fs::WritableScope& writable);
    DialogBridge(const DialogBridge&) = delete;
    DialogBridge& operator=(const DialogBridge&) = delete;
    DialogBridge(DialogBridge&&) = delete;
    DialogBridge& operator=(DialogBridge&&) = delete;
    ~DialogBridge();

    // Main thread only.
    void handle(std::string_view command, ipc::Call call);

    struct Dialogs;
    [[nodiscard]] Dialogs& dialogs() noexcept { return *m_dialogs; }

private:
    void open_save_dialog(ipc::Call call);

    fs::WritableScope& m_writable;
    std::unique_ptr<Dialogs> m_dialogs;
};

}  // namespace vitrova::bridges::dialog
