#include "ipc/call.h"

namespace vitrova::ipc {

core::Result<nlohmann::json> Call::arguments() const {
    if (body.empty()) {
        return nlohmann::json::object();
    }
    const auto* first = reinterpret_cast<const char*>(body.data());
    nlohmann::json parsed =
        nlohmann::json::parse(first, first + body.size(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        return core::make_error(
            core::ErrorCode::invalid_argument,
            "invalid args for command " + command + ": the arguments are not a JSON object");
    }
    return parsed;
}

std::optional<std::string_view> Call::header(std::string_view lower_case_name) const {
    const auto found = headers.find(lower_case_name);
    if (found == headers.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

}  // namespace vitrova::ipc
