#pragma once

// One row of the application's command table: a name, the one text argument
// it reads and the work it does with it (run on a worker thread).

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/result.h"

namespace vitrova::ipc {

// Which workers a command runs on: the ones that wait on the network are
// kept apart, so that a stalled site never holds up a file write.
enum class Workers : std::uint8_t {
    local,
    network,
};

struct CommandEntry {
    std::string_view name;
    std::string_view argument;
    std::function<core::Result<nlohmann::json>(const std::string& argument)> run;
    Workers workers{Workers::local};
};

}  // namespace vitrova::ipc
