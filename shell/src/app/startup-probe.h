#pragma once

// Bench builds only (VITROVA_STARTUP_PROBE): writes one line to standard
// output when the front end's root element gets its first child, that is when
// App has rendered for the first time, so that the bench can time start-up.

#include <webkit2/webkit2.h>

#include "gtk/signal-connection.h"

namespace vitrova::app {

// Adds the watching script and its message handler; the line is
// "vitrova-startup-probe first-render <monotonic microseconds>".
[[nodiscard]] gtk::SignalConnection add_startup_probe(WebKitUserContentManager* content);

}  // namespace vitrova::app
