#pragma once

// One open save dialog (the desktop's file chooser, overwrite confirmation
// on) with the call waiting for it.

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

#include "bridges/dialog/dialog-arguments.h"
#include "core/move-only-function.h"
#include "gtk/object-ptr.h"
#include "gtk/signal-connection.h"

namespace vitrova::bridges::dialog {

class SaveDialog {
public:
    // Called once with the chosen path, or nothing when the user cancels.
    using Chosen = core::MoveOnlyFunction<void(std::optional<std::string> path)>;

    // Opens in `start_folder` unless the arguments' default path is absolute.
    SaveDialog(GtkWindow* parent, const SaveDialogArguments& arguments, const std::string& start_folder,
               Chosen chosen);
    SaveDialog(const SaveDialog&) = delete;
    SaveDialog& operator=(const SaveDialog&) = delete;
    ~SaveDialog();

    void show();

private:
    static void on_response(GtkNativeDialog* dialog, gint response, gpointer self);

    gtk::ObjectPtr<GtkFileChooserNative> m_dialog;
    gtk::SignalConnection m_response;
    Chosen m_chosen;
};

}  // namespace vitrova::bridges::dialog
