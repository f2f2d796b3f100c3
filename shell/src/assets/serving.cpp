#include "assets/serving.h"

#include <array>

#include "core/percent-decoding.h"

namespace vitrova::assets {

namespace {

constexpr std::string_view k_entry_page = "index.html";

// A leading "/" and the path's components joined by "/": empty and "."
// components disappear, so "a//b/./c" names "/a/b/c".
std::string to_table_path(std::string_view path) {
    std::string table_path;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        if (!component.empty() && component != ".") {
            table_path += '/';
            table_path += component;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return table_path.empty() ? std::string("/") : table_path;
}

}  // namespace

std::string_view content_type_for(std::string_view name) {
    struct Known {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr std::array k_known{
        Known{".html", "text/html"},
        Known{".js", "text/javascript"},
        Known{".css", "text/css"},
        Known{".svg", "image/svg+xml"},
    };
    for (const Known& known : k_known) {
        if (name.ends_with(known.extension)) {
            return known.type;
        }
    }
    return "application/octet-stream";
}

std::optional<ServedFile> serve(std::string_view request_path, const FileLookup& lookup) {
    // 1. One trailing "/" goes, then the rest is percent-decoded.
    if (request_path.ends_with('/')) {
        request_path.remove_suffix(1);
    }
    std::string path = core::percent_decode(request_path);

    // 2. Nothing left means the entry page; otherwise the leading "/" goes.
    if (path.empty()) {
        path = k_entry_page;
    } else if (path.front() == '/') {
        path.erase(0, 1);
    }

    // 3. The four tries, in order.
    const std::array<std::string, 4> candidates{
        path,
        path + ".html",
        path + "/index.html",
        std::string(k_entry_page),
    };
    for (const std::string& candidate : candidates) {
        std::string table_path = to_table_path(candidate);
        if (auto bytes = lookup(table_path)) {
            // 4. The type follows the name that was found.
            const std::string_view type = content_type_for(table_path);
            return ServedFile{
                .table_path = std::move(table_path),
                .content_type = std::string(type),
                .bytes = std::move(*bytes),
            };
        }
    }
    return std::nullopt;
}

}  // namespace vitrova::assets
