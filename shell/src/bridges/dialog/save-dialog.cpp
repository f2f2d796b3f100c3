/*
 * Wraps a GtkFileChooserNative in save mode. The constructor turns on overwrite confirmation and
 * modality, adds the filters, sets the starting folder and name, and connects the response signal
 * to on_response with this object as user data. show() opens the dialog, and on_response reads the
 * chosen file name, if any, and hands it to the Chosen callback at most once. The destructor
 * disconnects the signal before destroying the dialog, so no response reaches a freed object.
 */
#include "bridges/dialog/save-dialog.h"

#include <filesystem>

namespace vitrova::bridges::dialog {

namespace {

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
    for (const FileFilter& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();  // floating: the chooser takes it
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const std::string& extension : filter.extensions) {
            // An extension "pdf" becomes the pattern "*.pdf"; a lone "*" stays "*" and matches
            // every file.
            const std::string pattern = extension == "*" ? std::string("*") : "*." + extension;
            gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
        }
        gtk_file_chooser_add_filter(chooser, gtk_filter);
    }
}

// An absolute default path names its own folder; otherwise the dialog starts in `start_folder`.
void suggest(GtkFileChooser* chooser, const std::optional<std::string>& default_path,
             const std::string& start_folder) {
    const std::filesystem::path path(default_path.value_or(std::string()));
    // "/home/u/a.txt" opens in /home/u named a.txt, and a relative "a.txt" opens in start_folder
    // named a.txt. With no default path the path is empty, giving start_folder and no name.
    const bool names_folder = path.is_absolute() && path.has_parent_path();
    gtk_file_chooser_set_current_folder(chooser,
                                        names_folder ? path.parent_path().c_str() : start_folder.c_str());
    if (path.has_filename()) {
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    }
}

}  // namespace

SaveDialog::SaveDialog(GtkWindow* parent, const SaveDialogArguments& arguments,
                       const std::string& start_folder, Chosen chosen)
    : m_dialog(
          gtk::adopt(gtk_file_chooser_native_new(arguments.title ? arguments.title->c_str() : nullptr, parent,
                                                 GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr))),
      m_chosen(std::move(chosen)) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(m_dialog.get()), TRUE);
    add_filters(chooser, arguments.filters);
    suggest(chooser, arguments.default_path, start_folder);
    m_response =
        gtk::SignalConnection(m_dialog.get(), "response", G_CALLBACK(&SaveDialog::on_response), this);
}

SaveDialog::~SaveDialog() {
    m_response.disconnect();
    if (m_dialog) {
        gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(m_dialog.get()));
    }
}

void SaveDialog::show() {
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(m_dialog.get()));
}

void SaveDialog::on_response(GtkNativeDialog* dialog, gint response, gpointer self) {
    auto* save = static_cast<SaveDialog*>(self);
    std::optional<std::string> path;
    // Cancelling, closing the dialog, or a chosen file with no local file name all answer nothing.
    if (response == GTK_RESPONSE_ACCEPT) {
        const gtk::TextPtr filename(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        if (filename) {
            path = std::string(filename.get());
        }
    }
    // Exchanged out before the call, so the member is already empty when the callback starts and a
    // repeated signal calls nothing.
    if (Chosen chosen = std::exchange(save->m_chosen, nullptr)) {
        chosen(std::move(path));
    }
}

}  // namespace vitrova::bridges::dialog
