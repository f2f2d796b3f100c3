#include "ipc/router.h"

#include <exception>

#include "core/command-name.h"

namespace vitrova::ipc {

core::Error not_found_error(std::string_view command) {
    return core::make_error(core::ErrorCode::not_found, "command " + std::string(command) + " not found");
}

void Router::route(Call call) const noexcept {
    try {
        route_checked(call);
    } catch (const std::exception& error) {
        // A handler that took the call answers through its own reply's destructor.
        if (call.reply.pending()) {
            call.reply.send(
                core::make_error(core::ErrorCode::internal,
                                 "command " + call.command + " failed: " + std::string(error.what())));
        }
    } catch (...) {
        if (call.reply.pending()) {
            call.reply.send(
                core::make_error(core::ErrorCode::internal, "command " + call.command + " failed"));
        }
    }
}

void Router::route_checked(Call& call) const {
    // The key is checked first and whole: a frame or another page never has it, whereas the
    // engine's headers (Origin above all) may be missing on a call from one.
    if (!m_parts.call_key.admits(call.origin.key) || !call.origin.local_origin ||
        call.origin.window_label != m_parts.trusted_window) {
        call.reply.send(not_from_trusted_window(call.command, m_parts.trusted_window));
        return;
    }

    if (core::is_bridge_command(call.command)) {
        if (!m_parts.permission_check) {
            call.reply.send(core::make_error(core::ErrorCode::not_allowed, call.command + " not allowed"));
            return;
        }
        if (core::Result<void> allowed = m_parts.permission_check(call.command, call.origin); !allowed) {
            call.reply.send(allowed.error());
            return;
        }
        const std::optional<core::BridgeCommand> target = core::split_bridge_command(call.command);
        const auto bridge = target ? m_parts.bridges.find(target->bridge) : m_parts.bridges.end();
        if (bridge == m_parts.bridges.end()) {
            call.reply.send(not_found_error(call.command));
            return;
        }
        // The name's text lives in the call, which moves: hand over a copy of the part after "|".
        const std::string command(target->command);
        bridge->second(command, std::move(call));
        return;
    }

    if (m_parts.invoke_handler == nullptr || !m_parts.invoke_handler->dispatch(call)) {
        call.reply.send(not_found_error(call.command));
    }
}

core::Error not_from_trusted_window(std::string_view what, std::string_view window) {
    return core::make_error(core::ErrorCode::not_allowed,
                            std::string(what) + " not allowed: the call does not come from window " +
                                std::string(window) + " on the application's own origin");
}

}  // namespace vitrova::ipc
