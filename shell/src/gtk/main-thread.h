#pragma once

// Runs work on the main loop's thread, from any thread: GTK and WebKit are
// only touched there. The work runs once from an idle source; if the loop
// never runs it again (the process is ending), the work is destroyed unrun.

#include <glib.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace vitrova::gtk {

template <typename Work>
void post_to_main(Work&& work) {
    using Stored = std::decay_t<Work>;
    auto stored = std::make_unique<Stored>(std::forward<Work>(work));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<Stored*>(data))();
            return G_SOURCE_REMOVE;
        },
        stored.release(), [](gpointer data) { std::unique_ptr<Stored>(static_cast<Stored*>(data)).reset(); });
}

}  // namespace vitrova::gtk
