#pragma once

// Routes every call: first who sent it (only window "main" on the
// application's own origin, presenting this start's call key, gets any
// command), then for bridge commands the
// permission check and the bridge by name, otherwise the dispatcher.
// No GTK here: the message route and the scheme handler build the Call, and this answers it.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/result.h"
#include "ipc/call-key.h"
#include "ipc/call.h"
#include "ipc/invoke-handler.h"

namespace vitrova::ipc {

using PermissionCheck = std::function<core::Result<void>(std::string_view full_command, const CallOrigin&)>;

// Takes the call and answers it, now or later. `command` is the part after "|".
using BridgeHandler = std::function<void(std::string_view command, Call call)>;

struct RouterParts {
    std::string trusted_window;  // the label of the one window that may call
    CallKey call_key;            // what every call must present
    PermissionCheck permission_check;
    std::map<std::string, BridgeHandler, std::less<>> bridges;
    const InvokeHandler* invoke_handler{nullptr};
};

class Router {
public:
    explicit Router(RouterParts parts) : m_parts(std::move(parts)) {}

    // Every call gets exactly one answer, also when a handler throws.
    void route(Call call) const noexcept;

private:
    void route_checked(Call& call) const;

    RouterParts m_parts;
};

[[nodiscard]] core::Error not_found_error(std::string_view command);
// The refusal of `what` (a command, or more of an answer) to a caller without the key, or not from
// the trusted window on the application's own origin.
[[nodiscard]] core::Error not_from_trusted_window(std::string_view what, std::string_view window);

}  // namespace vitrova::ipc
