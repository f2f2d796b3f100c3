#include "web-storage/marker.h"

#include <nlohmann/json.hpp>

namespace vitrova::app {

std::string web_storage_unreadable_script(std::string_view folder) {
    // A folder name that is not UTF-8 still gives a valid script, with its odd bytes replaced.
    const std::string quoted =
        nlohmann::json(std::string(folder)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "Object.defineProperty(window, '__VITROVA_WEB_STORAGE_UNREADABLE__', { value: Object.freeze({ "
           "folder: " +
           quoted + " }), writable: false, enumerable: false, configurable: false });";
}

}  // namespace vitrova::app
