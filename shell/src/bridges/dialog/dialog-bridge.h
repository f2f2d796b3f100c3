#pragma once

// The dialog bridge: `save` opens the desktop's save dialog and answers the
// chosen path (which becomes writable for the file bridge for the rest of the
// run) or null. The other dialog commands are not offered.

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridges/dialog/save-dialog.h"
#include "bridges/fs/writable-scope.h"
#include "ipc/call.h"

namespace vitrova::bridges::dialog {

class DialogBridge {
public:
    explicit DialogBridge(fs::WritableScope& writable) : m_writable(writable) {}

    void set_parent(GtkWindow* parent) noexcept { m_parent = parent; }

    // Main thread only.
    void handle(std::string_view command, ipc::Call call);

private:
    void open_save_dialog(ipc::Call call);

    fs::WritableScope& m_writable;
    GtkWindow* m_parent{nullptr};
    // Where the last accepted dialog of this run saved: the next one starts there.
    std::optional<std::string> m_last_folder;
    std::uint64_t m_next_id{0};
    std::map<std::uint64_t, std::unique_ptr<SaveDialog>> m_open;
};

}  // namespace vitrova::bridges::dialog
