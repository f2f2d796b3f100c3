#include "ipc/bounded-json.h"

#include <string>

namespace vitrova::ipc {

core::Result<nlohmann::json> parse_bounded_json(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.longest_text) {
        return core::make_error(
            core::ErrorCode::invalid_argument,
            "the JSON text is longer than " + std::to_string(limits.longest_text) + " bytes");
    }
    bool too_deep = false;
    // A container beyond the limit is dropped as soon as it opens, with all it holds: the parser goes
    // on reading (without recursion) but builds nothing more of it.
    const nlohmann::json::parser_callback_t keep = [&too_deep, &limits](int depth,
                                                                        nlohmann::json::parse_event_t event,
                                                                        const nlohmann::json& /*value*/) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= limits.deepest_nesting) {
            too_deep = true;
            return false;
        }
        return !too_deep;
    };
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), keep, /*allow_exceptions=*/false);
    if (too_deep) {
        return core::make_error(
            core::ErrorCode::invalid_argument,
            "the JSON text nests deeper than " + std::to_string(limits.deepest_nesting) + " levels");
    }
    return parsed;
}

}  // namespace vitrova::ipc
