/*
 * Tests resolve_database_name, which turns a "sqlite:" name into a file path inside the
 * configuration folder. It accepts only a single plain file name ending in ".db", which may
 * contain spaces and non-ASCII letters. Everything else is an invalid_argument error: other
 * suffixes, hidden names, separators of either kind, "..", URI and in-memory forms, an embedded
 * NUL, a missing or differently cased prefix, and a name of 256 bytes.
 */
#include "bridges/sql/database-name.h"

#include <gtest/gtest.h>

#include <string>

namespace vitrova::bridges::sql {
namespace {

const std::filesystem::path k_config{"/home/u/.config/com.talvik.vitrova"};

TEST(DatabaseName, ResolvesInsideTheConfigurationFolder) {
    const struct {
        std::string db;
        std::filesystem::path file;
    } cases[] = {
        {"sqlite:vitrova.db", k_config / "vitrova.db"},
        {"sqlite:müşteri.db", k_config / "müşteri.db"},
        {"sqlite:yedek 2024.db", k_config / "yedek 2024.db"},
    };
    for (const auto& c : cases) {
        // The resolved path must equal the folder joined with the part after "sqlite:", unchanged.
        auto location = resolve_database_name(k_config, c.db);
        ASSERT_TRUE(location.ok()) << c.db << ": " << location.error().message;
        EXPECT_EQ(location.value(), c.file) << c.db;
    }
}

TEST(DatabaseName, RefusesAnythingButAPlainDbFileName) {
    const std::string cases[] = {
        // Other files of the folder, and names that are not of a database file.
        "sqlite:reset-code",
        "sqlite:vitrova",
        "sqlite:vitrova.db-journal",
        "sqlite:.db",
        "sqlite:.hidden.db",
        // Folders, URI forms and the in-memory database.
        "sqlite:./vitrova.db",
        "sqlite:archive/2024.db",
        "sqlite:archive\\2024.db",
        "sqlite:file:vitrova.db",
        "sqlite:file:vitrova.db?mode=memory",
        "sqlite::memory:",
        "sqlite:" + std::string(253, 'x') + ".db",
        "sqlite:/etc/passwd",
        "sqlite:../vitrova.db",
        "sqlite:archive/../../vitrova.db",
        "sqlite:archive/..",
        "sqlite:",
        std::string("sqlite:a\0b.db", 13),
        "vitrova.db",
        "SQLITE:vitrova.db",
        "postgres://localhost/db",
    };
    for (const auto& db : cases) {
        // Each refusal must carry invalid_argument rather than any other code.
        auto location = resolve_database_name(k_config, db);
        ASSERT_FALSE(location.ok()) << db;
        EXPECT_EQ(location.error().code, core::ErrorCode::invalid_argument) << db;
    }
}

}  // namespace
}  // namespace vitrova::bridges::sql
