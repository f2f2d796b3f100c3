#pragma once

// The owner of a top-level window: GTK owns top-levels itself, so we keep a
// reference of our own (the window may be destroyed by the user first) and
// destroy it when we let go.

#include <gtk/gtk.h>

#include "core/unique-handle.h"

namespace vitrova::gtk {

inline void destroy_top_level(GtkWidget* window) noexcept {
    gtk_widget_destroy(window);
    g_object_unref(window);
}

using TopLevelPtr = core::UniqueHandle<GtkWidget, &destroy_top_level>;

}  // namespace vitrova::gtk
