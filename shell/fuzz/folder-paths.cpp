// Names and paths from the page stay inside their folders:
// - a database name the bridge accepts names a file below the configuration folder;
// - the file-write scope hands out only a path it was given, and only for a path that names it;
// - the asset serving asks its table only for normal table paths and always serves one of its files.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "assets/serving.h"
#include "bridges/fs/writable-scope.h"
#include "bridges/sql/database-name.h"
#include "property.h"

namespace {

namespace fs = std::filesystem;
using vitrova::fuzz::require;

void check_database_name(std::string_view name) {
    const fs::path config_dir = "/home/danisman/.config/com.talvik.vitrova";
    const auto location = vitrova::bridges::sql::resolve_database_name(config_dir, name);
    if (!location) {
        return;
    }
    const fs::path& path = location.value();
    require(path.native().find('\0') == std::string::npos, "a database path holds no NUL", path.native());
    // A plain file of the folder itself, never one further down, never the folder.
    require(path.parent_path() == config_dir, "a database is a file of the configuration folder",
            std::string(name) + " named " + path.native());
    require(path.extension() == ".db", "a database file ends in .db", path.native());
    require(path.filename() != "reset-code", "the reset code is no database", path.native());
}

// The first part is the path the save dialog returned, the rest the path a write names.
void check_writable_scope(std::string_view input) {
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) {
        return;
    }
    const fs::path chosen{std::string(input.substr(0, nul))};
    const fs::path asked{std::string(input.substr(nul + 1))};
    if (chosen.empty() || asked.empty()) {
        return;
    }
    vitrova::bridges::fs::WritableScope scope;
    scope.allow("/home/danisman/Belgeler/brosur.pdf");
    scope.allow(chosen);
    const std::optional<fs::path> found = scope.find(asked);
    if (!found) {
        return;
    }
    const fs::path asked_normal = fs::absolute(asked).lexically_normal();
    require(*found == asked_normal, "a write goes to the path it names, made normal",
            asked.native() + " went to " + found->native());
    require(*found == fs::path("/home/danisman/Belgeler/brosur.pdf") ||
                *found == fs::absolute(chosen).lexically_normal(),
            "a write goes only to a path the save dialog returned", found->native());
}

// A leading "/" and components that are neither empty nor "."; "/" alone has none.
bool normal_table_path(std::string_view path) {
    if (!path.starts_with('/')) {
        return false;
    }
    path.remove_prefix(1);
    if (path.empty()) {
        return true;
    }
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == ".") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}

void check_asset_serving(std::string_view request_path) {
    static const std::map<std::string, std::vector<std::uint8_t>, std::less<>> k_table{
        {"/index.html", {'i'}},    {"/about.html", {'a'}},  {"/guide/index.html", {'g'}},
        {"/assets/app.js", {'j'}}, {"/favicon.svg", {'f'}},
    };
    std::vector<std::string> asked;
    const auto served = vitrova::assets::serve(request_path, [&](std::string_view table_path) {
        asked.emplace_back(table_path);
        const auto found = k_table.find(table_path);
        return found == k_table.end() ? std::nullopt : std::optional(found->second);
    });
    for (const std::string& path : asked) {
        require(normal_table_path(path), "the table is asked only for normal table paths", path);
    }
    require(served.has_value(), "every request is served a file", std::string(request_path));
    const auto found = k_table.find(served->table_path);
    require(found != k_table.end() && found->second == served->bytes, "a served file is one of the table's",
            served->table_path);
    require(served->content_type == vitrova::assets::content_type_for(served->table_path),
            "a served file's type follows its name", served->table_path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = vitrova::fuzz::as_text(data, size);
    check_database_name(input);
    check_database_name("sqlite:" + std::string(input));
    check_writable_scope(input);
    check_asset_serving(input);
    return 0;
}
