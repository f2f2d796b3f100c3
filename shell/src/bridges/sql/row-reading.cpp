/*
 * Converts the current row of a stepped statement into a JSON object. read_row visits each column,
 * and column_value picks the JSON form from the storage class the value has in this row.
 */
#include "bridges/sql/row-reading.h"

#include <cstdint>
#include <string>

namespace vitrova::bridges::sql {
namespace {

nlohmann::json column_value(sqlite3_stmt* statement, int column) {
    // This is the stored value's type in this row, not the column's declared type, so one column
    // can give different JSON types from row to row.
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            // The text pointer is read before the byte count, and a null pointer yields an empty
            // string.
            return text == nullptr ? std::string() : std::string(text, size);
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            auto array = nlohmann::json::array();
            // Each byte becomes a number from 0 to 255. An empty blob gives [] without reading the
            // pointer.
            for (std::size_t i = 0; i < size; ++i) {
                array.push_back(bytes[i]);
            }
            return array;
        }
        default:
            return nullptr;
    }
}

}  // namespace

nlohmann::json read_row(sqlite3_stmt* statement) {
    auto row = nlohmann::json::object();
    const int count = sqlite3_column_count(statement);
    for (int column = 0; column < count; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        // Assignment overwrites a repeated name, so the last such column wins. A null name is
        // keyed as "".
        row[name != nullptr ? name : ""] = column_value(statement, column);
    }
    return row;
}

}  // namespace vitrova::bridges::sql
