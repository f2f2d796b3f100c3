#pragma once

// Owners for GLib handles: a GObject reference, a GError, a GBytes.

#include <glib-object.h>

#include "core/unique-handle.h"

namespace vitrova::gtk {

template <typename T>
void unref_object(T* object) noexcept {
    g_object_unref(object);
}

// Holds one reference to a GObject.
template <typename T>
using ObjectPtr = core::UniqueHandle<T, &unref_object<T>>;

// Takes over a reference the caller already owns (a constructor's result).
template <typename T>
[[nodiscard]] ObjectPtr<T> adopt(T* object) noexcept {
    return ObjectPtr<T>(object);
}

// Adds a reference of our own (to an object someone else owns), sinking a floating one.
template <typename T>
[[nodiscard]] ObjectPtr<T> retain(T* object) noexcept {
    if (object != nullptr) {
        g_object_ref_sink(object);
    }
    return ObjectPtr<T>(object);
}

using ErrorPtr = core::UniqueHandle<GError, &g_error_free>;
using BytesPtr = core::UniqueHandle<GBytes, &g_bytes_unref>;

inline void free_text(char* text) noexcept {
    g_free(text);
}
using TextPtr = core::UniqueHandle<char, &free_text>;

}  // namespace vitrova::gtk
