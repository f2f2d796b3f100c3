// The statements the page may run, through the real bridge: the record store's own calls (recorded
// from the front end in record-store-calls.json) on a new database and on one of an older version,
// and what a hostile page would send instead.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "bridges/sql/sql-bridge.h"
#include "temp-folder.h"

namespace vitrova::bridges::sql {
namespace {

using nlohmann::json;
using Answer = core::Result<json>;

class StatementAuthorizer : public ::testing::Test {
protected:
    Answer call(const std::string& command, const std::string& query, const json& values = json::array()) {
        std::promise<Answer> answer;
        auto done = [&answer](Answer result) { answer.set_value(std::move(result)); };
        if (command == "plugin:sql|load") {
            m_bridge.load(k_db, done);
        } else if (command == "plugin:sql|select") {
            m_bridge.select(k_db, query, values, done);
        } else {
            m_bridge.execute(k_db, query, values, done);
        }
        return answer.get_future().get();
    }
    Answer execute(const std::string& query, const json& values = json::array()) {
        return call("plugin:sql|execute", query, values);
    }

    // Runs the record store's calls in order; answers the message of each failure that is not the
    // migration's expected one (a column the table has already).
    std::vector<std::string> run_record_store_calls() {
        std::ifstream file(RECORD_STORE_CALLS);
        const json calls = json::parse(file);
        EXPECT_GT(calls.size(), 10U);
        std::vector<std::string> failures;
        for (const json& c : calls) {
            EXPECT_EQ(c.value("db", k_db), k_db);
            const std::string query = c.value("query", "");
            const Answer answer = call(c.at("command"), query, c.value("values", json::array()));
            if (!answer.ok() && !(query.starts_with("ALTER TABLE") &&
                                  answer.error().message.starts_with("duplicate column name"))) {
                failures.push_back(query + ": " + answer.error().message);
            }
        }
        return failures;
    }

    static constexpr const char* k_db = "sqlite:vitrova.db";
    testing::TempFolder m_temp;
    SqlBridge m_bridge{m_temp.path()};
};

TEST_F(StatementAuthorizer, TheRecordStoresCallsPassOnANewDatabase) {
    EXPECT_EQ(run_record_store_calls(), std::vector<std::string>{});
}

TEST_F(StatementAuthorizer, TheRecordStoresCallsPassOnADatabaseOfAnEarlierVersion) {
    {
        // The table as the first versions made it, with a record, written by SQLite alone.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((m_temp.path() / "vitrova.db").c_str(), &raw), SQLITE_OK);
        const char* old =
            "CREATE TABLE properties (id TEXT PRIMARY KEY, listing_no TEXT NOT NULL, title TEXT NOT NULL, "
            "price TEXT NOT NULL, city TEXT NOT NULL, district TEXT NOT NULL, status TEXT NOT NULL, "
            "description TEXT NOT NULL DEFAULT '', images_json TEXT NOT NULL DEFAULT '[]', "
            "created_at TEXT NOT NULL, updated_at TEXT);"
            "INSERT INTO properties (id, listing_no, title, price, city, district, status, created_at) "
            "VALUES ('old', 'AB-9', 'Eski', '1 TL', 'Izmir', 'Bornova', 'Satilik', '2023-01-01');";
        EXPECT_EQ(sqlite3_exec(raw, old, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    EXPECT_EQ(run_record_store_calls(), std::vector<std::string>{});
    // Widened by the migration; the calls end by deleting every record.
    const Answer migrated = call("plugin:sql|select", "SELECT owner_phone, customer_note FROM properties");
    ASSERT_TRUE(migrated.ok()) << migrated.error().message;
    EXPECT_EQ(migrated.value(), json::array());
}

TEST_F(StatementAuthorizer, WhatReachesNativeStateOrLeavesTheTableIsRefused) {
    ASSERT_TRUE(call("plugin:sql|load", "").ok());
    ASSERT_TRUE(execute("CREATE TABLE properties (id TEXT PRIMARY KEY, title TEXT)").ok());
    const sqlite3_int64 heap_limit = sqlite3_soft_heap_limit64(-1);
    const struct {
        std::string query;
        json values;
    } refused[] = {
        // fts3_tokenizer hands out a pointer into libsqlite3 and takes one back as a tokenizer.
        {"SELECT hex(fts3_tokenizer('simple'))", json::array()},
        {"SELECT fts3_tokenizer('evil', x'4141414141414141')", json::array()},
        {"SELECT fts3_tokenizer('evil', $1)", json::array({"AAAAAAAA"})},
        {"CREATE VIRTUAL TABLE t USING fts3(tokenize=simple)", json::array()},
        {"CREATE VIRTUAL TABLE t USING fts4(x)", json::array()},
        {"SELECT load_extension('/tmp/evil.so')", json::array()},
        // PRAGMAs write SQLite's globals and its files' settings.
        {"PRAGMA soft_heap_limit = 4242", json::array()},
        {"PRAGMA temp_store_directory = '/tmp'", json::array()},
        {"PRAGMA writable_schema = ON", json::array()},
        {"PRAGMA page_size = 512", json::array()},
        {"PRAGMA user_version = 1", json::array()},
        {"PRAGMA journal_mode = OFF", json::array()},
        {"PRAGMA table_info(properties)", json::array()},
        {"SELECT * FROM pragma_table_info('properties')", json::array()},
        {"SELECT * FROM json_each('[1]')", json::array()},
        // Objects that run statements of their own, or live beside the main database.
        {"CREATE TRIGGER wipe AFTER INSERT ON properties BEGIN DELETE FROM properties; END", json::array()},
        {"CREATE VIEW v AS SELECT * FROM properties", json::array()},
        {"CREATE TEMP TABLE t (x)", json::array()},
        {"CREATE TABLE temp.t (x)", json::array()},
        {"CREATE INDEX by_title ON properties (title)", json::array()},
        {"ATTACH ':memory:' AS other", json::array()},
        {"SAVEPOINT s", json::array()},
        // The schema and what the record store never does.
        {"SELECT sql FROM sqlite_master", json::array()},
        {"INSERT INTO sqlite_master VALUES ('table', 't', 't', 0, 'CREATE TABLE t (x)')", json::array()},
        {"UPDATE properties SET title = 'x'", json::array()},
        {"DROP TABLE properties", json::array()},
        {"ALTER TABLE properties RENAME TO p", json::array()},
        {"ALTER TABLE properties RENAME COLUMN title TO t", json::array()},
        {"ALTER TABLE properties DROP COLUMN title", json::array()},
        {"ALTER TABLE \"properties\" ADD COLUMN y TEXT", json::array()},
        {"VACUUM", json::array()},
        {"ANALYZE", json::array()},
        {"REINDEX", json::array()},
        {"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT count(*) FROM c",
         json::array()},
    };
    for (const auto& statement : refused) {
        for (const char* command : {"plugin:sql|execute", "plugin:sql|select"}) {
            const Answer answer = call(command, statement.query, statement.values);
            EXPECT_FALSE(answer.ok()) << statement.query << " answered " << answer.value().dump();
        }
    }
    EXPECT_EQ(execute("PRAGMA soft_heap_limit = 4242").error().message, "not authorized");
    EXPECT_EQ(sqlite3_soft_heap_limit64(-1), heap_limit);
    EXPECT_EQ(sqlite3_temp_directory, nullptr);
    const Answer tables = call("plugin:sql|select", "SELECT count(*) AS n FROM properties");
    ASSERT_TRUE(tables.ok()) << tables.error().message;
    EXPECT_TRUE(execute("INSERT INTO properties (id, title) VALUES ('a', 'b')").ok());
}

TEST_F(StatementAuthorizer, LimitsLeaveRoomForARecordWithLargePhotos) {
    ASSERT_TRUE(call("plugin:sql|load", "").ok());
    ASSERT_TRUE(execute("CREATE TABLE properties (id TEXT PRIMARY KEY, images_json TEXT)").ok());
    // One photo of 30 MB as a data URL.
    const std::string photos = "[\"data:image/jpeg;base64," + std::string(40'000'000, 'A') + "\"]";
    const Answer saved = execute("INSERT OR REPLACE INTO properties (id, images_json) VALUES ($1, $2)",
                                 json::array({"r1", photos}));
    EXPECT_TRUE(saved.ok()) << saved.error().message;
    const Answer length = call("plugin:sql|select", "SELECT length(images_json) AS n FROM properties");
    ASSERT_TRUE(length.ok()) << length.error().message;
    EXPECT_EQ(length.value(), json::array({{{"n", photos.size()}}}));

    std::string many = "SELECT 1";
    for (int i = 0; i < 300; ++i) {
        many += " + ?";
    }
    EXPECT_FALSE(call("plugin:sql|select", many, json::array()).ok());
}

TEST_F(StatementAuthorizer, ARunningStatementEndsWhenInterrupted) {
    ASSERT_TRUE(call("plugin:sql|load", "").ok());
    ASSERT_TRUE(execute("CREATE TABLE n (i INTEGER)").ok());
    std::string values = "INSERT INTO n VALUES (0)";
    for (int i = 1; i < 1000; ++i) {
        values += ", (" + std::to_string(i) + ")";
    }
    ASSERT_TRUE(execute(values).ok());
    std::promise<Answer> answer;
    // A thousand million rows to count: far longer than the test waits.
    m_bridge.select(k_db, "SELECT count(*) AS n FROM n AS a, n AS b, n AS c", json::array(),
                    [&answer](Answer result) { answer.set_value(std::move(result)); });
    auto future = answer.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    m_bridge.interrupt_running();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Answer interrupted = future.get();
    ASSERT_FALSE(interrupted.ok());
    EXPECT_EQ(interrupted.error().message, "interrupted");
    EXPECT_TRUE(execute("INSERT INTO n VALUES (1000)").ok());
}

}  // namespace
}  // namespace vitrova::bridges::sql
