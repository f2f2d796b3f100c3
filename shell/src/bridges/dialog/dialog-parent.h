#pragma once

// The window the dialog bridge's dialogs open over, given once it exists.

#include <gtk/gtk.h>

#include "bridges/dialog/dialog-bridge.h"

namespace vitrova::bridges::dialog {

void set_dialog_parent(DialogBridge& bridge, GtkWindow* parent) noexcept;

}  // namespace vitrova::bridges::dialog
