/*
 * Routes dialog commands, of which only save is served. Each save call gets its own SaveDialog,
 * kept in Dialogs::open under a fresh id until it answers. The reply moves into the dialog's
 * callback. When the user chooses a path, the callback allows that path in the WritableScope and
 * remembers its folder for the next dialog; it then answers with the path or null. Dialogs use the
 * window given by set_dialog_parent, and one made before that call gets a null parent.
 */
#include "bridges/dialog/dialog-bridge.h"

#include <cstdint>
#include <filesystem>
#include <map>

#include "bridges/dialog/dialog-arguments.h"
#include "bridges/dialog/dialog-parent.h"
#include "bridges/dialog/save-dialog.h"
#include "bridges/dialog/start-folder.h"
#include "gtk/main-thread.h"
#include "ipc/router.h"

namespace vitrova::bridges::dialog {

struct DialogBridge::Dialogs {
    GtkWindow* parent{nullptr};
    // Where the last accepted dialog of this run saved: the next one starts there.
    std::optional<std::string> last_folder;
    // Ids only grow, so no two dialogs in the map ever share one.
    std::uint64_t next_id{0};
    std::map<std::uint64_t, std::unique_ptr<SaveDialog>> open;
};

void set_dialog_parent(DialogBridge& bridge, GtkWindow* parent) noexcept {
    bridge.dialogs().parent = parent;
}

DialogBridge::DialogBridge(fs::WritableScope& writable)
    : m_writable(writable), m_dialogs(std::make_unique<Dialogs>()) {}

DialogBridge::~DialogBridge() = default;

void DialogBridge::handle(std::string_view command, ipc::Call call) {
    if (command == "save") {
        open_save_dialog(std::move(call));
    } else {
        call.reply.send(ipc::not_found_error(call.command));
    }
}

void DialogBridge::open_save_dialog(ipc::Call call) {
    auto arguments = parse_save_dialog(call);
    if (!arguments) {
        call.reply.send(arguments.error());
        return;
    }
    const std::uint64_t id = m_dialogs->next_id++;
    const std::string start_folder = m_dialogs->last_folder ? *m_dialogs->last_folder : documents_folder();
    auto dialog = std::make_unique<SaveDialog>(
        m_dialogs->parent, arguments.value(), start_folder,
        [this, id, reply = std::move(call.reply)](std::optional<std::string> path) mutable {
            if (path) {
                m_writable.allow(*path);
                m_dialogs->last_folder = std::filesystem::path(*path).parent_path().string();
            }
            reply.send(path ? nlohmann::json(*path) : nlohmann::json(nullptr));
            // The dialog is inside its own signal handler: it goes once that has returned.
            auto& open = m_dialogs->open;
            if (auto found = open.find(id); found != open.end()) {
                gtk::post_to_main([finished = std::move(found->second)] {});
                open.erase(found);
            }
        });
    // Taken before the move into the map, which owns the dialog from then until its answer.
    SaveDialog& shown = *dialog;
    m_dialogs->open.emplace(id, std::move(dialog));
    shown.show();
}

}  // namespace vitrova::bridges::dialog
