#include "bridges/sql/database-name.h"

#include <string>

namespace vitrova::bridges::sql {
namespace {

constexpr std::string_view k_scheme = "sqlite:";
constexpr std::string_view k_extension = ".db";
constexpr std::size_t k_longest_name = 255;  // one file name, as the file system takes it

core::Error refused(std::string_view db, std::string_view why) {
    return core::make_error(core::ErrorCode::invalid_argument,
                            "invalid database name " + std::string(db) + ": " + std::string(why));
}

}  // namespace

core::Result<std::filesystem::path> resolve_database_name(const std::filesystem::path& config_dir,
                                                          std::string_view db) {
    if (!db.starts_with(k_scheme)) {
        return refused(db, "only sqlite: databases are supported");
    }
    const std::string_view name = db.substr(k_scheme.size());
    if (name.size() > k_longest_name) {
        return refused(db, "the file name is too long");
    }
    // A plain file name: no folder, no "..", no absolute path, no URI or ":memory:" form. The folder
    // holds other files of ours (the reset code), which the page must not open as a database.
    if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
        return refused(db, "the name must be a plain file name");
    }
    if (name.starts_with('.') || !name.ends_with(k_extension) || name.size() == k_extension.size()) {
        return refused(db, "the file name must end in .db");
    }
    return config_dir / std::string(name);
}

}  // namespace vitrova::bridges::sql
