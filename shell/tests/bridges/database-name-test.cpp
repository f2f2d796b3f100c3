#include "bridges/sql/database-name.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace vitrova::bridges::sql {
namespace {

const std::filesystem::path k_config{"/home/u/.config/com.talvik.vitrova"};

TEST(DatabaseName, ResolvesInsideTheConfigurationFolder) {
    const struct {
        std::string db;
        std::filesystem::path file;
    } cases[] = {
        {"sqlite:vitrova.db", k_config / "vitrova.db"},
        {"sqlite:./vitrova.db", k_config / "vitrova.db"},
        {"sqlite:archive/2024.db", k_config / "archive/2024.db"},
        {"sqlite:müşteri.db", k_config / "müşteri.db"},
    };
    for (const auto& c : cases) {
        auto location = resolve_database_name(k_config, c.db);
        ASSERT_TRUE(location.ok()) << c.db << ": " << location.error().message;
        ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(location.value())) << c.db;
        EXPECT_EQ(std::get<std::filesystem::path>(location.value()), c.file) << c.db;
    }
}

TEST(DatabaseName, MemoryStaysInMemory) {
    auto location = resolve_database_name(k_config, "sqlite::memory:");
    ASSERT_TRUE(location.ok());
    EXPECT_TRUE(std::holds_alternative<InMemory>(location.value()));
}

TEST(DatabaseName, RefusesNamesThatLeaveTheFolderOrAreNotSqlite) {
    const std::string cases[] = {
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
        auto location = resolve_database_name(k_config, db);
        ASSERT_FALSE(location.ok()) << db;
        EXPECT_EQ(location.error().code, core::ErrorCode::invalid_argument) << db;
    }
}

}  // namespace
}  // namespace vitrova::bridges::sql
