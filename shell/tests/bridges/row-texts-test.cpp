#include "bridges/sql/row-texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridges/sql/connection-defences.h"
#include "bridges/sql/sqlite-handles.h"
#include "bridges/sql/statements.h"

namespace vitrova::bridges::sql {
namespace {

using nlohmann::json;

// The reference for a row: a JSON object built of SQLite's values and then dumped, which the row
// texts must match byte for byte.
json reference_row(sqlite3_stmt* statement) {
    json row = json::object();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        json& value = row[sqlite3_column_name(statement, column)];
        switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                value = static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(statement, column);
                break;
            case SQLITE_TEXT:
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
                break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
                value = std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement, column));
                break;
            }
            default:
                value = nullptr;
        }
    }
    return row;
}

class RowTextsTest : public ::testing::Test {
protected:
    RowTextsTest() {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        m_db = DatabaseHandle(raw);
        EXPECT_TRUE(apply_connection_defences(m_db.get()).ok());
    }

    // Each row's text as the bridge writes it, long texts back in place, beside the reference.
    void expect_written_as_before(const std::string& query) {
        StatementHandle statement;
        sqlite3_stmt* raw = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db.get(), query.c_str(), -1, &raw, nullptr), SQLITE_OK) << query;
        statement = StatementHandle(raw);
        core::Result<RowTexts> texts = RowTexts::of(raw, ipc::k_answer_limit_bytes);
        ASSERT_TRUE(texts.ok()) << query;
        int rows = 0;
        while (sqlite3_step(raw) == SQLITE_ROW) {
            core::Result<ipc::ElementText> row = texts.value().next(raw);
            ASSERT_TRUE(row.ok()) << query << ": " << row.error().message;
            std::vector<ipc::ElementText> one;
            one.push_back(std::move(row).value());
            const std::string expected = "[" + reference_row(raw).dump(-1, ' ', false) + "]";
            EXPECT_EQ(ipc::join_elements(std::move(one)), expected) << query;
            rows += 1;
        }
        EXPECT_GT(rows, 0) << query;
    }

    core::Result<json> select(const std::string& query, std::size_t limit) {
        return run_select(m_db.get(), query, json::array(), nullptr, limit);
    }

    DatabaseHandle m_db;
};

TEST_F(RowTextsTest, RowsAreWrittenExactlyAsThePageHasAlwaysReadThem) {
    const std::vector<std::string> queries{
        // Every type, the members in the byte order of their names.
        "SELECT 1 AS z, -9223372036854775808 AS a, 0.1 AS f, 1e300 AS big, -0.0 AS neg, 2.0 AS two, NULL AS "
        "n",
        "SELECT 'Satılık daire, 3+1 🏠' AS title, char(0,1,8,9,10,12,13,31,34,92,127) AS controls",
        "SELECT x'' AS empty, x'00090a636465ff' AS bytes, zeroblob(3) AS zeros",
        // A repeated name keeps the last column; names that need escaping sort by their own bytes.
        "SELECT 1 AS same, 2 AS same, 3 AS 'a\"', 4 AS 'a#', 5 AS 'a\\', 6 AS ''",
        // Long plain texts, which travel apart on the way to the page, and one that is not plain.
        "SELECT printf('%.*c', 70000, 'p') || '\"\\' AS photos, printf('%.*c', 70000, 'q') || char(10) AS "
        "note",
        "SELECT 9e999 AS infinite",
    };
    for (const std::string& query : queries) {
        expect_written_as_before(query);
    }
}

TEST_F(RowTextsTest, AnAnswerPastItsLimitFailsBeforeItsValuesAreRead) {
    const core::Result<json> blob = select("SELECT zeroblob(50000000) AS b", 1'000'000);
    ASSERT_FALSE(blob.ok());
    EXPECT_EQ(blob.error().message, ipc::answer_too_large(1'000'000).message);

    // Measured as they would be written: control characters take six bytes each.
    const std::vector<std::pair<std::string, bool>> cases{
        {"SELECT printf('%.*c', 100, char(1)) AS t", true},   // 612 bytes
        {"SELECT printf('%.*c', 200, char(1)) AS t", false},  // 1,212 bytes
        {"SELECT zeroblob(490) AS b", true},                  // 989 bytes
        {"SELECT zeroblob(510) AS b", false},
        // 100 rows of 13 bytes and more, and 10 of 9.
        {"SELECT a.column1 * 100 + b.column1 AS n FROM (VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10)) a, "
         "(VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10)) b",
         false},
        {"SELECT column1 AS x FROM (VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10))", true},
    };
    for (const auto& [query, fits] : cases) {
        const core::Result<json> answer = select(query, 1'000);
        EXPECT_EQ(answer.ok(), fits) << query << ": " << (answer.ok() ? "" : answer.error().message);
    }
}

TEST_F(RowTextsTest, TextsThatAreNotUtf8FailTheStatement) {
    for (const char* query : {"SELECT CAST(x'ff' AS TEXT) AS broken", "SELECT 1 AS \"\xc3\""}) {
        const core::Result<json> answer = select(query, ipc::k_answer_limit_bytes);
        ASSERT_FALSE(answer.ok()) << query;
        EXPECT_NE(answer.error().message.find("UTF-8"), std::string::npos) << answer.error().message;
    }
}

}  // namespace
}  // namespace vitrova::bridges::sql
