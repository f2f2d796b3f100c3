#pragma once

// How a request of the web view for the application's own origin is turned
// into one of the embedded files. Pure: the file store is passed in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vitrova::assets {

using FileLookup = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view table_path)>;

struct ServedFile {
    std::string table_path;  // the file that answered, e.g. "/index.html"
    std::string content_type;
    std::vector<std::uint8_t> bytes;
};

// `request_path` is the URL's path as requested (still percent-encoded, no
// query). Tries the path, path + ".html", path + "/index.html", then the
// entry page; nothing only when not even the entry page exists.
[[nodiscard]] std::optional<ServedFile> serve(std::string_view request_path, const FileLookup& lookup);

// The content type by the name's extension; unknown ones are plain bytes.
[[nodiscard]] std::string_view content_type_for(std::string_view name);

}  // namespace vitrova::assets
