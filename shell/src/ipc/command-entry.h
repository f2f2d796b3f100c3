#pragma once

// One row of the application's command table: a name, the one text argument
// it reads and the work it does with it (run on a worker thread).

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/result.h"

namespace vitrova::ipc {

struct CommandEntry {
    std::string_view name;
    std::string_view argument;
    std::function<core::Result<nlohmann::json>(const std::string& argument)> run;
};

}  // namespace vitrova::ipc
