/*
 * Tests SqlBridge end to end, against real database files in a temporary configuration folder.
 * Every bridge call takes a Done callback, and await turns that callback into a blocking answer,
 * so most tests read as a plain sequence of calls. Other tests keep futures, either to check
 * ordering or to send calls without waiting. The tests cover loading, statement rules, parameter
 * binding, row shape, the limits on open and closing databases, the time budget, interruption and
 * shutdown. One test runs the sql_bridge_peer program to show that a second process waits for the
 * write lock.
 */
#include "bridges/sql/sql-bridge.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "temp-folder.h"

namespace vitrova::bridges::sql {
namespace {

using nlohmann::json;
using Answer = core::Result<json>;

// Blocks until start's callback fires, which may happen on another thread. The promise lives in
// this frame, and future.get keeps the frame alive until the answer is set.
Answer await(const std::function<void(SqlBridge::Done)>& start) {
    std::promise<Answer> answer;
    auto future = answer.get_future();
    start([&answer](Answer result) { answer.set_value(std::move(result)); });
    return future.get();
}

class SqlBridgeTest : public ::testing::Test {
protected:
    // Not yet existing, two levels deep, as on a first start.
    std::filesystem::path config_dir() const { return m_temp.path() / "config" / "com.talvik.vitrova"; }

    Answer load(const std::string& db) {
        return await([&](auto done) { m_bridge.load(db, std::move(done)); });
    }
    // Default arguments send no values and target k_db, so most calls name only the query.
    Answer execute(const std::string& query, json values = json::array(), const std::string& db = k_db) {
        return await([&](auto done) { m_bridge.execute(db, query, values, std::move(done)); });
    }
    Answer select(const std::string& query, json values = json::array(), const std::string& db = k_db) {
        return await([&](auto done) { m_bridge.select(db, query, values, std::move(done)); });
    }
    // Records a failed expectation but still returns null JSON, so the test can go on; failure
    // below is its mirror image.
    json ok(Answer answer) {
        EXPECT_TRUE(answer.ok()) << (answer.ok() ? "" : answer.error().message);
        return answer.ok() ? std::move(answer).value() : json();
    }
    std::string failure(const Answer& answer) {
        EXPECT_FALSE(answer.ok());
        return answer.ok() ? std::string() : answer.error().message;
    }

    Answer close(std::optional<std::string> db) {
        return await([&](auto done) { m_bridge.close(std::move(db), std::move(done)); });
    }

    static constexpr const char* k_db = "sqlite:vitrova.db";
    // Short, so that an endless statement ends soon; far above what the ordinary ones here take.
    static constexpr std::chrono::milliseconds k_budget{200};
    testing::TempFolder m_temp;
    // Declared after m_temp, so it is built after the folder and destroyed before it.
    SqlBridge m_bridge{config_dir(), k_budget};
};

// Ten-row VALUES lists joined `lists` times over: 10^12 rows are endless for any budget. Of the
// kinds the authorizer lets through: no recursion, no common table expression.
std::string cross_join(int lists = 12) {
    // With the default 12 lists the count scans 10^12 rows, while 6 lists give 10^6 rows, which
    // the long-budget test completes.
    std::string query = "SELECT count(*) AS n FROM ";
    for (int i = 0; i < lists; ++i) {
        query += (i == 0 ? "" : ", ") +
                 std::string("(VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10)) AS v") + std::to_string(i);
    }
    return query;
}

TEST_F(SqlBridgeTest, LoadCreatesTheFoldersAndTheFileAndAnswersTheName) {
    // Neither the folder nor its parent exists beforehand. load creates both along with the file,
    // and answers the name as it was sent.
    ASSERT_FALSE(std::filesystem::exists(config_dir()));
    EXPECT_EQ(ok(load(k_db)), json("sqlite:vitrova.db"));
    EXPECT_TRUE(std::filesystem::is_regular_file(config_dir() / "vitrova.db"));
}

std::filesystem::perms mode_of(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

TEST_F(SqlBridgeTest, TheDatabaseAndTheFoldersItMadeAreTheUsersAlone) {
    using std::filesystem::perms;
    ok(load(k_db));
    ok(execute("CREATE TABLE t (x)"));
    ok(execute("INSERT INTO t VALUES ('record')"));
    // Statements run first, so the modes are checked after the database has really been written.
    // Both folders that load created are 0700, and the database file is 0600.
    EXPECT_EQ(mode_of(config_dir().parent_path()), perms::owner_all);
    EXPECT_EQ(mode_of(config_dir()), perms::owner_all);
    EXPECT_EQ(mode_of(config_dir() / "vitrova.db"), perms::owner_read | perms::owner_write);
}

// The folders already exist here. The configuration folder and the database are tightened to
// owner-only, but the parent, which the bridge did not create, keeps its 0755.
TEST(SqlBridgeModes, AnOlderWorldReadableFolderAndDatabaseAreTightenedButNotTheParent) {
    using std::filesystem::perms;
    testing::TempFolder temp;
    const std::filesystem::path parent = temp.path() / "config";
    const std::filesystem::path config = parent / "com.talvik.vitrova";
    std::filesystem::create_directories(config);
    std::filesystem::permissions(parent, perms::owner_all | perms::group_read | perms::group_exec |
                                             perms::others_read | perms::others_exec);
    std::filesystem::permissions(config, perms::all);
    std::ofstream(config / "vitrova.db").close();
    std::filesystem::permissions(config / "vitrova.db", perms::owner_read | perms::owner_write |
                                                            perms::group_read | perms::others_read);
    {
        // The bridge is destroyed at the end of this block, before the modes are read.
        SqlBridge bridge(config);
        ASSERT_TRUE(await([&](auto done) { bridge.load("sqlite:vitrova.db", std::move(done)); }).ok());
    }
    EXPECT_EQ(mode_of(config), perms::owner_all);
    EXPECT_EQ(mode_of(config / "vitrova.db"), perms::owner_read | perms::owner_write);
    EXPECT_EQ(mode_of(parent), perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                   perms::others_exec);
}

TEST_F(SqlBridgeTest, AttachAndVacuumIntoAreRefusedAndMakeNoFile) {
    const std::filesystem::path outside = m_temp.path() / "outside.db";
    const std::string quoted = "'" + outside.string() + "'";
    // Both ATTACH spellings and both forms of VACUUM INTO are tried, through execute and through
    // select, on two databases. None of them may create the outside file.
    const std::string statements[] = {
        "ATTACH DATABASE " + quoted + " AS other",
        "ATTACH " + quoted + " AS other",
        "VACUUM INTO " + quoted,
        "VACUUM main INTO " + quoted,
    };
    for (const std::string db : {k_db, "sqlite:second.db"}) {
        ok(load(db));
        ok(execute("CREATE TABLE IF NOT EXISTS t (x)", json::array(), db));
        for (const std::string& statement : statements) {
            EXPECT_FALSE(execute(statement, json::array(), db).ok()) << db << ": " << statement;
            EXPECT_FALSE(select(statement, json::array(), db).ok()) << db << ": " << statement;
            EXPECT_FALSE(std::filesystem::exists(outside)) << db << ": " << statement;
        }
    }
    // The refusal carries SQLite's own authorizer text.
    EXPECT_EQ(failure(execute("ATTACH " + quoted + " AS other")), "not authorized");
}

TEST_F(SqlBridgeTest, TheRecordStoresOwnStatementsPass) {
    ok(load(k_db));
    // The statements the page's record store sends, in order: the table created twice, a column
    // added, a committed replacement of all rows, and a rolled-back delete.
    const struct {
        const char* query;
        json values;
    } statements[] = {
        {"CREATE TABLE IF NOT EXISTS properties (id TEXT PRIMARY KEY, title TEXT NOT NULL, "
         "created_at TEXT NOT NULL, updated_at TEXT)",
         json::array()},
        {"CREATE TABLE IF NOT EXISTS properties (id TEXT PRIMARY KEY)", json::array()},
        {"ALTER TABLE properties ADD COLUMN owner_phone TEXT NOT NULL DEFAULT ''", json::array()},
        {"BEGIN", json::array()},
        {"DELETE FROM properties", json::array()},
        {"INSERT OR REPLACE INTO properties (id, title, created_at, updated_at, owner_phone) "
         "VALUES ($1, $2, $3, $4, $5)",
         json::array({"r1", "Daire", "2026-01-01", nullptr, "0555"})},
        {"INSERT OR REPLACE INTO properties (id, title, created_at, updated_at, owner_phone) "
         "VALUES ($1, $2, $3, $4, $5)",
         json::array({"r2", "Villa", "2026-01-02", "2026-02-01", ""})},
        {"COMMIT", json::array()},
        {"BEGIN", json::array()},
        {"DELETE FROM properties WHERE id = $1", json::array({"r2"})},
        {"ROLLBACK", json::array()},
    };
    for (const auto& statement : statements) {
        EXPECT_TRUE(execute(statement.query, statement.values).ok()) << statement.query;
    }
    // r2 is still there because its delete was rolled back, and it sorts first by its later
    // updated_at.
    EXPECT_EQ(ok(select("SELECT id FROM properties ORDER BY COALESCE(updated_at, created_at) DESC")),
              json::parse(R"([{"id":"r2"},{"id":"r1"}])"));
}

TEST_F(SqlBridgeTest, SecondLoadOfTheSameNameReusesTheConnection) {
    ok(load(k_db));
    // A transaction lives only on the connection that began it.
    ok(execute("BEGIN"));
    // The second load answers the name and keeps the same connection, so COMMIT finds the BEGIN
    // still open.
    EXPECT_EQ(ok(load(k_db)), json(k_db));
    ok(execute("COMMIT"));
}

TEST_F(SqlBridgeTest, RefusedNameCreatesNothingOutsideTheFolder) {
    // The refusal message quotes the name, and no file appears where "../" would point.
    const std::string message = failure(load("sqlite:../escaped.db"));
    EXPECT_NE(message.find("sqlite:../escaped.db"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(config_dir().parent_path() / "escaped.db"));
    EXPECT_FALSE(load("sqlite:/tmp/absolute.db").ok());
}

TEST_F(SqlBridgeTest, LoadFailsWhenTheFolderCannotBeMade) {
    std::filesystem::create_directories(config_dir().parent_path());
    // A regular file takes the folder's name, so creating the folder fails, and the database stays
    // unloaded.
    std::ofstream(config_dir()) << "a file where the folder should be";
    EXPECT_FALSE(load(k_db).ok());
    EXPECT_NE(failure(execute("SELECT 1")).find("not loaded"), std::string::npos);
}

TEST_F(SqlBridgeTest, ParametersAreBoundWithTheirTypes) {
    ok(load(k_db));
    ok(execute("CREATE TABLE v (value)"));
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const struct {
        json sent;
        json read;
        const char* type;
    } cases[] = {
        {"Satilik", "Satilik", "text"},
        {"", "", "text"},
        {"x'); DROP TABLE v; --", "x'); DROP TABLE v; --", "text"},
        {"İstanbul çarşı", "İstanbul çarşı", "text"},
        {42, 42, "integer"},
        {-7, -7, "integer"},
        {max, max, "integer"},
        {min, min, "integer"},
        {9007199254740993LL, 9007199254740993LL, "integer"},  // 2^53 + 1: exact only as an integer
        {std::numeric_limits<std::uint64_t>::max(), 18446744073709551615.0, "real"},
        {1.5, 1.5, "real"},
        {true, 1, "integer"},
        {false, 0, "integer"},
        {nullptr, nullptr, "null"},
        {json::array({"a", 1}), R"(["a",1])", "text"},
        {json::object({{"k", "v"}}), R"({"k":"v"})", "text"},
    };
    // Each case starts from an empty table. The uint64 maximum does not fit a signed 64-bit
    // integer and is stored as a real. Booleans become 0 and 1, arrays and objects are stored as
    // their JSON text, and a string that looks like SQL is bound as plain text.
    for (const auto& c : cases) {
        ok(execute("DELETE FROM v"));
        ok(execute("INSERT INTO v (value) VALUES ($1)", json::array({c.sent})));
        const json rows = ok(select("SELECT value, typeof(value) AS type FROM v"));
        ASSERT_EQ(rows.size(), 1U) << c.sent.dump();
        EXPECT_EQ(rows[0]["value"], c.read) << c.sent.dump();
        EXPECT_EQ(rows[0]["type"], c.type) << c.sent.dump();
    }
}

TEST_F(SqlBridgeTest, NumberedParametersTakeTheirOwnValueWhereverTheyStand) {
    ok(load(k_db));
    // $N takes the N-th value wherever it stands, and plain ? takes values in order. A missing
    // parameter is an error and so are values that are not an array, while null values count as no
    // values.
    EXPECT_EQ(ok(select("SELECT $2 AS second, $1 AS first, $2 AS again", json::array({"a", "b"}))),
              json::parse(R"([{"second":"b","first":"a","again":"b"}])"));
    EXPECT_EQ(ok(select("SELECT ? AS p, ? AS q", json::array({1, 2}))), json::parse(R"([{"p":1,"q":2}])"));
    EXPECT_EQ(failure(select("SELECT $1, $3", json::array({1, 2}))), "no value for parameter $3");
    EXPECT_EQ(failure(select("SELECT $1", json::object())), "values must be an array");
    EXPECT_EQ(ok(select("SELECT 1 AS one", nullptr)), json::parse(R"([{"one":1}])"));
}

TEST_F(SqlBridgeTest, RowsAreKeyedByColumnNameOrAliasWithSqliteTypes) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (listing_no TEXT, price REAL, rooms INTEGER, note TEXT, photo BLOB)"));
    ok(execute("INSERT INTO t VALUES ('A-1', 2.5, 3, NULL, x'00ff10')"));
    // Keys are column names or aliases, and an expression without an alias is keyed by its text,
    // as "count(*)". A blob comes back as an array of byte values, and no rows give an empty
    // array.
    const json expected = json::parse(
        R"json([{"listing_no":"A-1","cost":2.5,"rooms":3,"note":null,"photo":[0,255,16],"count(*)":1}])json");
    EXPECT_EQ(ok(select("SELECT listing_no, price AS cost, rooms, note, photo, count(*) FROM t")), expected);
    EXPECT_EQ(ok(select("SELECT * FROM t WHERE rooms > 10")), json::array());
}

TEST_F(SqlBridgeTest, ExecuteAnswersRowsChangedAndLastRowId) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (x)"));
    // The answer is [rows changed, last row id]: three inserts give [3,3].
    EXPECT_EQ(ok(execute("INSERT INTO t VALUES (1), (2), (3)")), json::array({3, 3}));
    // Not a stale count of the insert before it.
    EXPECT_EQ(ok(execute("CREATE TABLE u (y)")), json::array({0, 3}));
    // Two rows (x = 2 and 3) are deleted, and the last row id stays 3 from the earlier insert.
    EXPECT_EQ(ok(execute("DELETE FROM t WHERE x > 1")), json::array({2, 3}));
}

TEST_F(SqlBridgeTest, FailuresCarrySqlitesOwnText) {
    ok(load(k_db));
    ok(execute("CREATE TABLE properties (id TEXT PRIMARY KEY, title TEXT NOT NULL)"));
    // Messages are SQLite's own text with no prefix added.
    EXPECT_EQ(failure(execute("INSERT INTO properties (id) VALUES ($1)", json::array({"r1"}))),
              "NOT NULL constraint failed: properties.title");
    EXPECT_EQ(failure(select("SELECT * FROM missing")), "no such table: missing");
    EXPECT_EQ(failure(execute("ALTER TABLE properties ADD COLUMN title TEXT NOT NULL DEFAULT ''")),
              "duplicate column name: title");
    EXPECT_EQ(failure(execute("SELEC 1")), "near \"SELEC\": syntax error");
}

TEST_F(SqlBridgeTest, OneStatementPerCall) {
    ok(load(k_db));
    // Trailing comments and empty statements after the first statement do not count as a second
    // one.
    ok(execute("CREATE TABLE t (x);  -- the table\n/* done */ ;"));
    EXPECT_EQ(failure(execute("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)")),
              "a query may hold only one statement");
    // The refused pair ran neither insert, so the count is 0.
    EXPECT_EQ(ok(select("SELECT count(*) AS n FROM t")), json::parse(R"([{"n":0}])"));
}

TEST_F(SqlBridgeTest, TransactionSpansCalls) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (x)"));
    ok(execute("INSERT INTO t VALUES ('kept')"));
    ok(execute("BEGIN"));
    ok(execute("DELETE FROM t"));
    ok(execute("INSERT INTO t VALUES ('new')"));
    ok(execute("ROLLBACK"));
    // The rollback undid both the delete and the insert that followed it.
    EXPECT_EQ(ok(select("SELECT x FROM t")), json::parse(R"([{"x":"kept"}])"));

    ok(execute("BEGIN"));
    ok(execute("INSERT INTO t VALUES ('second')"));
    ok(execute("COMMIT"));
    EXPECT_EQ(ok(select("SELECT x FROM t ORDER BY rowid")), json::parse(R"([{"x":"kept"},{"x":"second"}])"));
}

TEST_F(SqlBridgeTest, StatementsRunInCallOrder) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (i INTEGER)"));
    constexpr int k_calls = 200;
    std::vector<std::future<Answer>> answers;
    // All 200 calls are queued without waiting. The rows, read in rowid order, must match the
    // order of the calls.
    for (int i = 0; i < k_calls; ++i) {
        auto promise = std::make_shared<std::promise<Answer>>();
        answers.push_back(promise->get_future());
        m_bridge.execute(k_db, "INSERT INTO t VALUES ($1)", json::array({i}),
                         [promise](Answer answer) { promise->set_value(std::move(answer)); });
    }
    for (auto& answer : answers) {
        ASSERT_TRUE(answer.get().ok());
    }
    const json rows = ok(select("SELECT i FROM t ORDER BY rowid"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(k_calls));
    for (int i = 0; i < k_calls; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)]["i"], i);
    }
}

TEST_F(SqlBridgeTest, CallsOnADatabaseNotLoadedAreRefused) {
    // The message names the database that was not loaded.
    EXPECT_EQ(failure(execute("SELECT 1")), "database not loaded: sqlite:vitrova.db");
    ok(load(k_db));
    EXPECT_EQ(failure(select("SELECT 1", json::array(), "sqlite:other.db")),
              "database not loaded: sqlite:other.db");
}

TEST_F(SqlBridgeTest, CloseEndsTheConnectionAndLoadOpensItAgain) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (x)"));
    ok(execute("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(ok(await([&](auto done) { m_bridge.close(std::string(k_db), std::move(done)); })), json(true));
    EXPECT_NE(failure(execute("SELECT 1")).find("not loaded"), std::string::npos);
    // Closing a name that is no longer open is an error, while closing everything with nullopt
    // succeeds even when nothing is open.
    EXPECT_FALSE(await([&](auto done) { m_bridge.close(std::string(k_db), std::move(done)); }).ok());

    ok(load(k_db));
    ok(load("sqlite:second.db"));
    EXPECT_EQ(ok(select("SELECT x FROM t")), json::parse(R"([{"x":1}])"));
    EXPECT_EQ(ok(await([&](auto done) { m_bridge.close(std::nullopt, std::move(done)); })), json(true));
    EXPECT_EQ(ok(await([&](auto done) { m_bridge.close(std::nullopt, std::move(done)); })), json(true));
    EXPECT_FALSE(execute("SELECT 1", json::array(), "sqlite:second.db").ok());
}

TEST_F(SqlBridgeTest, APageHoldsOnlyAFewDatabasesAndClosingOneMakesRoom) {
    const auto name = [](std::size_t i) { return "sqlite:db" + std::to_string(i) + ".db"; };
    // Exactly k_most_open databases may be open at once. Further loads fail with the limit message
    // and create no file.
    for (std::size_t i = 0; i < SqlBridge::k_most_open; ++i) {
        ok(load(name(i)));
    }
    const std::string limit = "too many open databases: at most " + std::to_string(SqlBridge::k_most_open) +
                              " at once; close one first";
    for (std::size_t i = SqlBridge::k_most_open; i < 3 * SqlBridge::k_most_open; ++i) {
        EXPECT_EQ(failure(load(name(i))), limit);
        EXPECT_FALSE(std::filesystem::exists(config_dir() / ("db" + std::to_string(i) + ".db")));
    }
    // An open name again is no new database, and its connection still works.
    EXPECT_EQ(ok(load(name(0))), json(name(0)));
    EXPECT_EQ(ok(select("SELECT 1 AS one", json::array(), name(0))), json::parse(R"([{"one":1}])"));

    // Closing one database frees one place, and closing all of them frees every place.
    ok(close(name(1)));
    ok(load(name(100)));
    EXPECT_EQ(failure(load(name(101))), limit);
    ok(close(std::nullopt));
    for (std::size_t i = 200; i < 200 + SqlBridge::k_most_open; ++i) {
        ok(load(name(i)));
    }
}

// Loads and closes without waiting for either: the connections still closing hold threads too, so
// at some point a load waits for them, and none of the answers is lost.
TEST_F(SqlBridgeTest, ConnectionsStillClosingAreBoundedToo) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (x)"));
    std::vector<std::future<Answer>> loads;
    // Each round loads a database, starts an endless select on it and closes it, all without
    // waiting. Each close waits behind a select that runs for the full 200 ms budget.
    for (int i = 0; i < 3 * static_cast<int>(SqlBridge::k_most_closing); ++i) {
        const std::string name = "sqlite:busy" + std::to_string(i) + ".db";
        auto promise = std::make_shared<std::promise<Answer>>();
        loads.push_back(promise->get_future());
        m_bridge.load(name, [promise](Answer answer) { promise->set_value(std::move(answer)); });
        // Each keeps its thread for the whole budget before its close can run.
        m_bridge.select(name, cross_join(), json::array(), [](const Answer&) {});
        m_bridge.close(name, [](const Answer&) {});
    }
    std::size_t refused = 0;
    for (auto& answer : loads) {
        const Answer loaded = answer.get();
        if (!loaded.ok()) {
            ++refused;
            EXPECT_NE(loaded.error().message.find("too many databases still closing: at most " +
                                                  std::to_string(SqlBridge::k_most_closing)),
                      std::string::npos)
                << loaded.error().message;
        }
    }
    // At least one load was refused because too many databases were still closing. None of the
    // busy databases touched t in k_db.
    EXPECT_GT(refused, 0U);
    EXPECT_EQ(ok(select("SELECT count(*) AS n FROM t")), json::parse(R"([{"n":0}])"));
}

TEST_F(SqlBridgeTest, AnEndlessStatementStopsAtItsBudgetAndTheDatabaseWorksAtOnce) {
    ok(load(k_db));
    ok(execute("CREATE TABLE t (x)"));
    ok(execute("INSERT INTO t VALUES ('kept')"));
    // The 200 in this message is k_budget.
    const std::string stopped = "the statement ran longer than 200 ms and was stopped";
    const struct {
        const char* command;
        std::string query;
    } endless[] = {
        {"select", cross_join()},
        {"execute", cross_join()},
    };
    // The page's own transaction outlives a stopped read.
    ok(execute("BEGIN"));
    for (const auto& statement : endless) {
        const Answer answer =
            std::string(statement.command) == "select" ? select(statement.query) : execute(statement.query);
        // Each stopped statement answers the budget message, and the table can be read again at
        // once.
        EXPECT_EQ(failure(answer), stopped) << statement.command;
        EXPECT_EQ(ok(select("SELECT x FROM t")), json::parse(R"([{"x":"kept"}])")) << statement.command;
    }
    ok(execute("INSERT INTO t VALUES ('in the transaction')"));
    // A stopped write inside it ends it, rolled back, as SQLite does with every interrupted write.
    EXPECT_EQ(failure(execute("INSERT INTO t SELECT 'gone' FROM (" + cross_join() + ")")), stopped);
    // COMMIT fails because the interrupted insert already rolled back the transaction, taking the
    // row inserted inside it with it.
    EXPECT_EQ(failure(execute("COMMIT")), "cannot commit - no transaction is active");
    EXPECT_EQ(ok(select("SELECT x FROM t")), json::parse(R"([{"x":"kept"}])"));
}

// With a budget no slow build reaches, so that only the statement's own end, or the interrupt, ends it.
class SqlBridgeLongBudgetTest : public SqlBridgeTest {
protected:
    Answer select_long(const std::string& query) {
        return await([&](auto done) { m_long.select(k_db, query, json::array(), std::move(done)); });
    }

    // A second bridge on the same folder, so m_bridge and m_long share the same database file.
    SqlBridge m_long{config_dir(), std::chrono::minutes(10)};
};

TEST_F(SqlBridgeLongBudgetTest, ALongButFiniteStatementUnderTheBudgetCompletes) {
    ASSERT_TRUE(await([&](auto done) { m_long.load(k_db, std::move(done)); }).ok());
    // 10^6 rows: hundreds of progress checks, none past the deadline.
    EXPECT_EQ(ok(select_long(cross_join(6))), json::parse(R"([{"n":1000000}])"));
}

TEST_F(SqlBridgeLongBudgetTest, InterruptedStatementAnswersSqlitesOwnText) {
    ASSERT_TRUE(await([&](auto done) { m_long.load(k_db, std::move(done)); }).ok());
    auto promise = std::make_shared<std::promise<Answer>>();
    auto running = promise->get_future();
    m_long.select(k_db, cross_join(), json::array(),
                  [promise](Answer answer) { promise->set_value(std::move(answer)); });
    // Again until it answers: an interrupt before the statement has begun has nothing to end.
    do {
        m_long.interrupt_running();
    } while (running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    // An interrupt answers "interrupted", not the budget message, and the next statement runs
    // normally.
    EXPECT_EQ(failure(running.get()), "interrupted");
    EXPECT_EQ(ok(select_long("SELECT 1 AS one")), json::parse(R"([{"one":1}])"));
}

TEST(SqlBridgeNewPage, ANewPageEndsWhatTheLastLeftRunningAndGetsAFreshConnection) {
    // Three endless selects are queued on k_db and a second database is open when
    // close_all_for_new_page runs. The next load must get a fresh connection that answers at once,
    // the three left-over selects must end as interrupted, and second.db must be unloaded.
    testing::TempFolder temp;
    // A long budget: only the new page's close can end the statement in time.
    SqlBridge bridge{temp.path(), std::chrono::minutes(10)};
    constexpr const char* k_db = "sqlite:vitrova.db";
    ASSERT_TRUE(await([&](auto done) { bridge.load(k_db, std::move(done)); }).ok());
    ASSERT_TRUE(await([&](auto done) {
                    bridge.execute(k_db, "CREATE TABLE t (x)", json::array(), std::move(done));
                }).ok());
    std::vector<std::future<Answer>> left;
    for (int i = 0; i < 3; ++i) {  // one running, two queued behind it
        auto promise = std::make_shared<std::promise<Answer>>();
        left.push_back(promise->get_future());
        bridge.select(k_db, cross_join(), json::array(),
                      [promise](Answer answer) { promise->set_value(std::move(answer)); });
    }
    ASSERT_TRUE(await([&](auto done) { bridge.load("sqlite:second.db", std::move(done)); }).ok());

    bridge.close_all_for_new_page();
    // The new page's first calls come at once: a fresh connection, not the one still stopping.
    ASSERT_TRUE(await([&](auto done) { bridge.load(k_db, std::move(done)); }).ok());
    const Answer rows = await([&](auto done) {
        bridge.select(k_db, "SELECT count(*) AS n FROM t", json::array(), std::move(done));
    });
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    EXPECT_EQ(rows.value(), json::parse(R"([{"n":0}])"));
    for (auto& answer : left) {
        const Answer stopped = answer.get();
        ASSERT_FALSE(stopped.ok());
        EXPECT_EQ(stopped.error().message, "interrupted");
    }
    EXPECT_EQ(await([&](auto done) {
                  bridge.select("sqlite:second.db", "SELECT 1", json::array(), std::move(done));
              })
                  .error()
                  .message,
              "database not loaded: sqlite:second.db");
}

TEST(SqlBridgeExit, QueuedStatementsRunBeforeTheConnectionCloses) {
    testing::TempFolder temp;
    constexpr const char* k_db = "sqlite:vitrova.db";
    {
        // Fifty inserts are queued without waiting, and the bridge is destroyed at the end of the
        // block. The count on the reopened bridge shows that all fifty ran.
        SqlBridge bridge{temp.path()};
        bridge.load(k_db, [](const Answer&) {});
        bridge.execute(k_db, "CREATE TABLE t (x)", json::array(), [](const Answer&) {});
        for (int i = 0; i < 50; ++i) {
            bridge.execute(k_db, "INSERT INTO t VALUES ($1)", json::array({i}), [](const Answer&) {});
        }
    }  // not awaited: the destructor must not drop them
    SqlBridge reopened{temp.path()};
    ASSERT_TRUE(await([&](auto done) { reopened.load(k_db, std::move(done)); }).ok());
    auto rows = await([&](auto done) {
        reopened.select(k_db, "SELECT count(*) AS n FROM t", json::array(), std::move(done));
    });
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    EXPECT_EQ(rows.value(), json::parse(R"([{"n":50}])"));
}

// A second running instance works on the same file: while this process holds
// the write lock, the other one waits for it instead of failing.
TEST_F(SqlBridgeTest, SecondProcessWaitsForTheLockInsteadOfFailing) {
    ok(load(k_db));
    ok(execute("CREATE TABLE shared (who TEXT)"));
    // BEGIN IMMEDIATE takes the write lock at once, so the peer's insert has to wait for the
    // COMMIT below.
    ok(execute("BEGIN IMMEDIATE"));
    ok(execute("INSERT INTO shared (who) VALUES ('first')"));

    const std::string command =
        std::string("'") + SQL_BRIDGE_PEER + "' '" + config_dir().string() + "' " + k_db + " second 2>&1";
    std::FILE* peer = ::popen(command.c_str(), "r");
    ASSERT_NE(peer, nullptr);
    std::string output;
    char line[256];
    // The first line arrives only after the peer has loaded the database, so the peer is running
    // before the lock is released.
    ASSERT_NE(std::fgets(line, sizeof line, peer), nullptr);
    output += line;
    ASSERT_EQ(output, "loaded\n");
    // Give the peer time to meet the lock; the outcome does not depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ok(execute("COMMIT"));
    while (std::fgets(line, sizeof line, peer) != nullptr) {
        output += line;
    }
    // pclose waits for the peer to exit, and exit code 0 means its insert succeeded.
    const int status = ::pclose(peer);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // "second" comes after "first" because the peer could insert only after the COMMIT.
    EXPECT_EQ(ok(select("SELECT who FROM shared ORDER BY rowid")),
              json::parse(R"([{"who":"first"},{"who":"second"}])"));
}

}  // namespace
}  // namespace vitrova::bridges::sql
