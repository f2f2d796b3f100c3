#pragma once

// One command call from the page, whatever carried it: the name, who sent it,
// the body (a JSON object of arguments, or raw file bytes for the two file
// writes), the call headers and the means of answering.

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "ipc/reply.h"

namespace vitrova::ipc {

struct CallOrigin {
    std::string
        window_label;  // empty when the call comes from no window of ours; its one web view has its label
    bool local_origin{false};  // the page is of the application's own origin
    std::string key;           // the call key the caller presented (empty when none)
};

struct Call {
    std::string command;
    CallOrigin origin;
    std::vector<std::byte> body;
    std::map<std::string, std::string, std::less<>> headers;  // names in lower case
    Reply reply;

    // The body read as the arguments object; an empty body is an empty object.
    [[nodiscard]] core::Result<nlohmann::json> arguments() const;
    [[nodiscard]] std::optional<std::string_view> header(std::string_view lower_case_name) const;
};

}  // namespace vitrova::ipc
