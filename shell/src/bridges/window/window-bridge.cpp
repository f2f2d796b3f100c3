/*
 * Answers only set_fullscreen; any other command gets a not-found error. The arguments are parsed,
 * the label looked up among the windows added earlier, and its callback run with the wanted state
 * before a null reply.
 */
#include "bridges/window/window-bridge.h"

#include "bridges/window/window-arguments.h"
#include "ipc/router.h"

namespace vitrova::bridges::window {

void WindowBridge::handle(std::string_view command, ipc::Call call) const {
    if (command != "set_fullscreen") {
        call.reply.send(ipc::not_found_error(call.command));
        return;
    }
    auto arguments = parse_fullscreen(call);
    if (!arguments) {
        call.reply.send(arguments.error());
        return;
    }
    // The lookup matches the label exactly; an unknown label fails with a window error naming it,
    // and no callback runs.
    const auto found = m_windows.find(arguments.value().label);
    if (found == m_windows.end()) {
        call.reply.send(
            core::make_error(core::ErrorCode::window, "window not found: " + arguments.value().label));
        return;
    }
    found->second(arguments.value().value);
    call.reply.send(nlohmann::json(nullptr));
}

}  // namespace vitrova::bridges::window
