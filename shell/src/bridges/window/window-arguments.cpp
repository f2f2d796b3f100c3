/*
 * Reads set_fullscreen's argument object from the call, then a text "label" and a boolean "value"
 * from it; a missing object gives back its error before either is read.
 */
#include "bridges/window/window-arguments.h"

#include "ipc/arguments.h"

namespace vitrova::bridges::window {

core::Result<FullscreenArguments> parse_fullscreen(const ipc::Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const ipc::Arguments arguments(call.command, object.value());
    FullscreenArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.label, arguments.text("label"));
    VITROVA_TRY_ASSIGN(parsed.value, arguments.boolean("value"));
    return parsed;
}

}  // namespace vitrova::bridges::window
