/*
 * Reads a call's body as its JSON arguments object, within the size and nesting limits of
 * k_argument_limits, and looks up its headers by name.
 */
#include "ipc/call.h"

#include "ipc/bounded-json.h"

namespace vitrova::ipc {

// Every error names the command. Text that is not JSON parses to a discarded value, which then
// fails the object check.
core::Result<nlohmann::json> Call::arguments() const {
    if (body.empty()) {
        return nlohmann::json::object();
    }
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    core::Result<nlohmann::json> parsed = parse_bounded_json(text, k_argument_limits);
    if (!parsed) {
        return core::make_error(core::ErrorCode::invalid_argument,
                                "invalid args for command " + command + ": " + parsed.error().message);
    }
    if (!parsed.value().is_object()) {
        return core::make_error(
            core::ErrorCode::invalid_argument,
            "invalid args for command " + command + ": the arguments are not a JSON object");
    }
    return std::move(parsed).value();
}

// The lookup is exact, so a caller must pass the name in lower case. The transparent comparator
// lets a string_view search the map without making a string.
std::optional<std::string_view> Call::header(std::string_view lower_case_name) const {
    const auto found = headers.find(lower_case_name);
    if (found == headers.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

}  // namespace vitrova::ipc
