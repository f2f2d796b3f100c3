// The record store's longest statements at 2,000 records of four photos, through the SQL bridge as
// the page calls it (authorizer, time budget and all), against the bridge's statement budget: the
// read of every record, each INSERT OR REPLACE of a save that writes them all back, the DELETE
// before it and its COMMIT, and a DELETE of everything on its own. Prints one line per figure
// (bench/run's format) and each time on standard error; never fails on a time.
//
//   statement-time [RECORDS]

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "../record-load/record-fixture.h"
#include "../record-load/scratch-folder.h"
#include "bridges/sql/sql-bridge.h"
#include "ipc/element-text.h"

namespace {

using nlohmann::json;
using vitrova::bridges::sql::SqlBridge;
using Answer = vitrova::core::Result<json>;
using Clock = std::chrono::steady_clock;

constexpr const char* k_db = "sqlite:vitrova.db";

std::string column_list() {
    const std::string select = vitrova::bench::select_records_statement();
    const std::size_t from = select.find(" FROM ");
    return select.substr(7, from - 7);
}

std::string insert_statement() {
    std::string values = "$1";
    for (int column = 2; column <= 30; ++column) {
        values += ", $" + std::to_string(column);
    }
    return "INSERT OR REPLACE INTO properties (" + column_list() + ") VALUES (" + values + ")";
}

class Timed {
public:
    explicit Timed(SqlBridge& bridge) : m_bridge(bridge) {}

    // Milliseconds the statement took from the call to its answer; negative when it failed.
    double execute(const std::string& query, const json& values = json::array()) {
        return run([&](SqlBridge::Done done) { m_bridge.execute(k_db, query, values, std::move(done)); });
    }
    // Each row's text goes to `rows` as it is read, as a large answer's rows go to the page.
    double select(const std::string& query, std::vector<vitrova::ipc::ElementText>& rows) {
        return run([&](SqlBridge::Done done) {
            m_bridge.select(k_db, query, json::array(), std::move(done),
                            [&rows](vitrova::ipc::ElementText row) { rows.push_back(std::move(row)); });
        });
    }

private:
    template <typename Start>
    double run(Start start) {
        std::promise<Answer> answer;
        auto future = answer.get_future();
        const Clock::time_point began = Clock::now();
        start([&answer](Answer result) { answer.set_value(std::move(result)); });
        const Answer result = future.get();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        if (!result.ok()) {
            std::fprintf(stderr, "statement-time: %s\n", result.error().message.c_str());
            return -1;
        }
        return ms;
    }

    SqlBridge& m_bridge;
};

void figure(const std::string& name, double ms) {
    const double budget = std::chrono::duration<double, std::milli>(SqlBridge::k_statement_budget).count();
    std::printf("%s, against the statement budget\t%.1f\t%.1f\tms\t-\n", name.c_str(), ms, budget);
    std::fprintf(stderr, "statement-time: %s: %.1f ms\n", name.c_str(), ms);
}

json values_of(const json& row, const std::string& columns) {
    json values = json::array();
    std::size_t at = 0;
    while (at < columns.size()) {
        const std::size_t comma = columns.find(", ", at);
        const std::string name =
            columns.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        values.push_back(row.at(name));
        at = comma == std::string::npos ? columns.size() : comma + 2;
    }
    return values;
}

int measure(SqlBridge& bridge, std::size_t records) {
    Timed timed(bridge);
    std::vector<vitrova::ipc::ElementText> texts;
    const double read = timed.select(vitrova::bench::select_records_statement(), texts);
    if (read < 0 || texts.size() != records) {
        return 1;
    }
    const json rows = json::parse(vitrova::ipc::join_elements(std::move(texts)));
    // A save of the whole list, as the store writes it.
    const std::string insert = insert_statement();
    const std::string columns = column_list();
    double longest_insert = 0;
    if (timed.execute("BEGIN IMMEDIATE") < 0) {
        return 1;
    }
    const double deleted_in_save = timed.execute("DELETE FROM properties");
    for (const json& row : rows) {
        const double ms = timed.execute(insert, values_of(row, columns));
        if (ms < 0) {
            return 1;
        }
        longest_insert = std::max(longest_insert, ms);
    }
    const double commit = timed.execute("COMMIT");
    const double deleted = timed.execute("DELETE FROM properties");
    const std::string at = " at " + std::to_string(records) + " records";
    figure("the read of every record" + at, read);
    figure("the longest INSERT OR REPLACE of a save" + at, longest_insert);
    figure("a save's DELETE FROM properties" + at, deleted_in_save);
    figure("a save's COMMIT" + at, commit);
    figure("DELETE FROM properties on its own" + at, deleted);
    return deleted_in_save < 0 || commit < 0 || deleted < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t records = argc > 1 ? std::stoul(argv[1]) : 2000;
    const vitrova::bench::ScratchFolder folder;
    if (folder.path().empty()) {
        std::fprintf(stderr, "statement-time: no scratch folder\n");
        return 1;
    }
    const vitrova::bench::FixtureSize size{
        .records = records, .photos_per_record = 4, .photo_bytes = 100'000};
    if (std::string failed = vitrova::bench::write_record_fixture(folder.path() / "vitrova.db", size);
        !failed.empty()) {
        std::fprintf(stderr, "statement-time: %s\n", failed.c_str());
        return 1;
    }
    SqlBridge bridge(folder.path());
    std::promise<Answer> loaded;
    bridge.load(k_db, [&loaded](Answer answer) { loaded.set_value(std::move(answer)); });
    if (!loaded.get_future().get().ok()) {
        std::fprintf(stderr, "statement-time: the database does not load\n");
        return 1;
    }
    return measure(bridge, records);
}
