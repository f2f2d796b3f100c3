#include "bridges/sql/database-name.h"

#include <string>

namespace vitrova::bridges::sql {
namespace {

constexpr std::string_view k_scheme = "sqlite:";
constexpr std::string_view k_memory = ":memory:";

core::Error refused(std::string_view db, std::string_view why) {
    return core::make_error(core::ErrorCode::invalid_argument,
                            "invalid database name " + std::string(db) + ": " + std::string(why));
}

}  // namespace

core::Result<DatabaseLocation> resolve_database_name(const std::filesystem::path& config_dir,
                                                     std::string_view db) {
    if (!db.starts_with(k_scheme)) {
        return refused(db, "only sqlite: databases are supported");
    }
    const std::string_view name = db.substr(k_scheme.size());
    if (name == k_memory) {
        return DatabaseLocation{InMemory{}};
    }
    if (name.empty()) {
        return refused(db, "no file name");
    }
    if (name.find('\0') != std::string_view::npos) {
        return refused(db, "NUL in the file name");
    }
    const std::filesystem::path relative{std::string(name)};
    if (relative.has_root_path()) {
        return refused(db, "the file name must be relative");
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return refused(db, "the file name must stay inside the configuration folder");
        }
    }
    return DatabaseLocation{(config_dir / relative).lexically_normal()};
}

}  // namespace vitrova::bridges::sql
