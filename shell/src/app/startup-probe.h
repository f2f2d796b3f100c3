#pragma once

// Bench builds only (VITROVA_STARTUP_PROBE): writes a line to standard output
// when the front end's root element gets its first child, that is when App has
// rendered for the first time, and another once the toolbar counts the stored
// records and the cards in sight are painted with their pictures, so that the
// bench can time start-up and the record load from the process's start.

#include <webkit2/webkit2.h>

#include "gtk/signal-connection.h"

namespace vitrova::app {

// Adds the watching script and its message handler; the lines are
// "vitrova-startup-probe first-render <monotonic microseconds>" and
// "vitrova-startup-probe records-painted <count> <monotonic microseconds>".
[[nodiscard]] gtk::SignalConnection add_startup_probe(WebKitUserContentManager* content);

}  // namespace vitrova::app
