#pragma once

// The rows of a stepped statement as the page reads them, each written straight into its JSON text:
// an object keyed by column name or alias, its members in the byte order of their names;
// INTEGER and REAL as numbers, TEXT as a string, NULL as null, BLOB as an array of byte values. A
// repeated column name keeps the last column's value. Each value is measured before it is read, so
// that an answer past its limit fails before its memory is spent (a zeroblob is never expanded).

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/result.h"
#include "ipc/element-text.h"

namespace vitrova::bridges::sql {

class RowTexts {
public:
    // For the statement's rows, which together may hold at most `limit_bytes` of JSON text.
    [[nodiscard]] static core::Result<RowTexts> of(sqlite3_stmt* statement, std::size_t limit_bytes);

    // The statement's current row; fails when it is not UTF-8 or would take the answer past its limit.
    [[nodiscard]] core::Result<ipc::ElementText> next(sqlite3_stmt* statement);

private:
    struct Column {
        int index;
        std::string name;
        std::string member;  // `"name":`
    };
    struct Value;

    RowTexts(std::vector<Column> columns, std::size_t limit_bytes)
        : m_columns(std::move(columns)), m_limit(limit_bytes) {}
    [[nodiscard]] core::Result<void> measure(sqlite3_stmt* statement, std::vector<Value>& values,
                                             std::size_t& bytes) const;

    std::vector<Column> m_columns;
    std::size_t m_limit;
    std::size_t m_used{1};  // the list's "["
};

}  // namespace vitrova::bridges::sql
