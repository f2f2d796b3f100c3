/*
 * Opens a SQLite file read-only and answers a query with the text of a JSON array, one object per
 * row, with nothing between the read and the encoding. select steps the prepared statement and
 * asks column_value for each cell by its stored type. Any failing SQLite call becomes a database
 * error carrying the connection's last message.
 */
#include "plain-read.h"

#include <nlohmann/json.hpp>

namespace vitrova::bench {

namespace {

core::Error sqlite_error(sqlite3* db) {
    return core::make_error(core::ErrorCode::database, sqlite3_errmsg(db));
}

// Integers become 64-bit numbers and floats become doubles. Text is copied with its byte count, so
// it need not end at a NUL. NULL and BLOB cells both become JSON null.
nlohmann::json column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(statement, column);
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        default:
            return nullptr;
    }
}

}  // namespace

core::Result<PlainReader> PlainReader::open(const std::filesystem::path& file) {
    bridges::sql::DatabaseHandle db;
    if (sqlite3_open_v2(file.c_str(), db.out(), SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return sqlite_error(db.get());
    }
    return PlainReader(std::move(db));
}

core::Result<std::string> PlainReader::select(std::string_view query) const {
    bridges::sql::StatementHandle statement;
    if (sqlite3_prepare_v2(m_db.get(), query.data(), static_cast<int>(query.size()), statement.out(),
                           nullptr) != SQLITE_OK) {
        return sqlite_error(m_db.get());
    }
    auto rows = nlohmann::json::array();
    const int columns = sqlite3_column_count(statement.get());
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        auto row = nlohmann::json::object();
        for (int column = 0; column < columns; ++column) {
            // Cells are keyed by column name, so when two columns share a name the later one's
            // value is the one kept.
            row[sqlite3_column_name(statement.get(), column)] = column_value(statement.get(), column);
        }
        rows.push_back(std::move(row));
    }
    // A loop that ends on anything but SQLITE_DONE turns the whole read into an error; the rows
    // gathered so far are not returned.
    if (rc != SQLITE_DONE) {
        return sqlite_error(m_db.get());
    }
    return rows.dump();
}

}  // namespace vitrova::bench
