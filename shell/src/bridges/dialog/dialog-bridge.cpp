#include "bridges/dialog/dialog-bridge.h"

#include <filesystem>

#include "bridges/dialog/start-folder.h"
#include "gtk/main-thread.h"
#include "ipc/bridge-arguments.h"
#include "ipc/router.h"

namespace vitrova::bridges::dialog {

void DialogBridge::handle(std::string_view command, ipc::Call call) {
    if (command == "save") {
        open_save_dialog(std::move(call));
    } else {
        call.reply.send(ipc::not_found_error(call.command));
    }
}

void DialogBridge::open_save_dialog(ipc::Call call) {
    auto arguments = ipc::parse_save_dialog(call);
    if (!arguments) {
        call.reply.send(arguments.error());
        return;
    }
    const std::uint64_t id = m_next_id++;
    const std::string start_folder = m_last_folder ? *m_last_folder : documents_folder();
    auto dialog = std::make_unique<SaveDialog>(
        m_parent, arguments.value(), start_folder,
        [this, id, reply = std::move(call.reply)](std::optional<std::string> path) mutable {
            if (path) {
                m_writable.allow(*path);
                m_last_folder = std::filesystem::path(*path).parent_path().string();
            }
            reply.send(path ? nlohmann::json(*path) : nlohmann::json(nullptr));
            // The dialog is inside its own signal handler: it goes once that has returned.
            if (auto found = m_open.find(id); found != m_open.end()) {
                gtk::post_to_main([finished = std::move(found->second)] {});
                m_open.erase(found);
            }
        });
    SaveDialog& shown = *dialog;
    m_open.emplace(id, std::move(dialog));
    shown.show();
}

}  // namespace vitrova::bridges::dialog
