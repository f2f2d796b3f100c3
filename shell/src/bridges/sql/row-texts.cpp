/*
 * Writes each row of a stepped statement straight into its JSON text while counting the bytes of
 * the whole answer against one limit. of() prepares one quoted member prefix per kept column,
 * sorted by name. next() first runs measure() to size the row and collect its values. Only if the
 * row fits does it charge m_used and write the text. m_used starts at 1 for "[" and grows by each
 * row plus one byte for the comma or "]" after it. Texts that travel apart are left as a null
 * placeholder in the JSON, and their position is recorded in long_texts.
 */
#include "bridges/sql/row-texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "ipc/answer-limit.h"
#include "ipc/json-text.h"

namespace vitrova::bridges::sql {

// One column's value of the current row, measured: numbers and null already as text, texts and blobs
// still in SQLite's hands until they are written.
struct RowTexts::Value {
    int type{SQLITE_NULL};
    std::string written;    // a number's or null's text
    std::string_view text;  // a TEXT's bytes
    // text and blob point into SQLite's buffers for this row, so the row must be written before
    // the statement steps again.
    std::span<const std::uint8_t> blob;
    bool long_text{false};  // travels apart (ipc/element-text.h)
};

namespace {

core::Error not_utf8(const std::string& name) {
    return core::make_error(core::ErrorCode::database, "a text of the column " + name + " is not UTF-8");
}

std::string number_text(sqlite3_stmt* statement, int column, int type) {
    if (type == SQLITE_INTEGER) {
        // The longest int64 text, "-9223372036854775808", has 20 characters, so 24 always fits and
        // to_chars cannot fail here.
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.begin(), digits.end(),
                                       static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
        return {digits.data(), end.ptr};
    }
    // In nlohmann::json's shortest round-trip form, as the numbers of every other answer.
    return nlohmann::json(sqlite3_column_double(statement, column)).dump();
}

}  // namespace

core::Result<RowTexts> RowTexts::of(sqlite3_stmt* statement, std::size_t limit_bytes) {
    std::vector<Column> columns;
    const int count = sqlite3_column_count(statement);
    for (int index = 0; index < count; ++index) {
        const char* name = sqlite3_column_name(statement, index);
        const std::string_view text = name != nullptr ? name : "";
        const std::optional<std::size_t> bytes = ipc::json_string_bytes(text);
        if (!bytes) {
            return core::make_error(core::ErrorCode::database, "a column's name is not UTF-8");
        }
        std::string member;
        // One extra byte is reserved for the ':' that follows the quoted name.
        member.reserve(*bytes + 1);
        ipc::append_json_string(member, text);
        member.push_back(':');
        columns.push_back(Column{.index = index, .name = std::string(text), .member = std::move(member)});
    }
    // By name, the last of a repeated name kept.
    std::ranges::stable_sort(columns, std::less<>{}, &Column::name);
    std::vector<Column> kept;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Example: columns b(0), a(1), b(2) sort to a(1), b(0), b(2). Only entries whose successor
        // has a different name are kept, giving a(1) and b(2).
        if (i + 1 == columns.size() || columns[i + 1].name != columns[i].name) {
            kept.push_back(std::move(columns[i]));
        }
    }
    return RowTexts(std::move(kept), limit_bytes);
}

core::Result<void> RowTexts::measure(sqlite3_stmt* statement, std::vector<Value>& values,
                                     std::size_t& bytes) const {
    // The row so far, plus everything already written, plus one byte for what follows the row,
    // must stay within m_limit.
    const auto too_large = [&] { return m_used + bytes + 1 > m_limit; };  // "]" or ","
    for (const Column& column : m_columns) {
        Value& value = values.emplace_back();
        value.type = sqlite3_column_type(statement, column.index);
        // Each member after the first also needs a comma.
        bytes += column.member.size() + (values.size() > 1 ? 1 : 0);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column.index));
        if (value.type == SQLITE_TEXT) {
            bytes += size + 2;  // at the least
            // The check uses the smallest possible size, a text with its two quotes and nothing
            // escaped, before the text is fetched and scanned.
            if (too_large()) {
                break;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column.index));
            value.text = text != nullptr ? std::string_view(text, size) : std::string_view();
            const std::optional<std::size_t> written = ipc::json_string_bytes(value.text);
            if (!written) {
                return not_utf8(column.name);
            }
            value.long_text = ipc::travels_apart(value.text);
            // This replaces the estimate with the exact count. A text that travels apart costs the
            // four bytes of "null" plus its raw bytes. Any other text costs its written JSON
            // length.
            bytes += (value.long_text ? 4 + size : *written) - (size + 2);
        } else if (value.type == SQLITE_BLOB) {
            // Measured before SQLite is asked for the bytes, which a zeroblob would make.
            bytes += ipc::least_json_byte_array_bytes(size);
            if (too_large()) {
                break;
            }
            value.blob = {static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column.index)),
                          size};
            // This replaces the least size with the exact length of the written byte array.
            bytes += ipc::json_byte_array_bytes(value.blob) - ipc::least_json_byte_array_bytes(size);
        } else {
            value.written =
                value.type == SQLITE_NULL ? "null" : number_text(statement, column.index, value.type);
            bytes += value.written.size();
        }
        if (too_large()) {
            // A partly filled values vector is discarded, because the check below then returns the
            // error.
            break;
        }
    }
    // This check also catches a row with no columns, or one whose last column pushed it over.
    if (too_large()) {
        return ipc::answer_too_large(m_limit);
    }
    return {};
}

core::Result<ipc::ElementText> RowTexts::next(sqlite3_stmt* statement) {
    std::vector<Value> values;
    values.reserve(m_columns.size());
    std::size_t bytes = 2;  // "{}"
    if (core::Result<void> measured = measure(statement, values, bytes); !measured) {
        return measured.error();
    }
    // The row and its trailing separator are charged only after measuring succeeds, so a refused
    // row leaves m_used unchanged.
    m_used += bytes + 1;
    std::size_t apart = 0;
    for (const Value& value : values) {
        // Texts that travel apart were counted at full size in bytes, but only "null" goes into
        // json, so their bytes are taken off the reservation.
        apart += value.long_text ? value.text.size() : 0;
    }
    ipc::ElementText row;
    // Room for the brackets of a piece that holds this row alone (ipc/answer-pieces.h).
    row.json.reserve(bytes - apart + 2);
    row.json.push_back('{');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            row.json.push_back(',');
        }
        // values was filled in m_columns order, so index i names the same column in both.
        row.json.append(m_columns[i].member);
        const Value& value = values[i];
        if (value.long_text) {
            const std::string& member = m_columns[i].member;
            row.long_texts.push_back(
                ipc::ElementText::LongText{.at = row.json.size(),
                                           .member_json = member.substr(0, member.size() - 1),
                                           .text = std::string(value.text)});
            row.json.append("null");
        } else if (value.type == SQLITE_TEXT) {
            ipc::append_json_string(row.json, value.text);
        } else if (value.type == SQLITE_BLOB) {
            ipc::append_json_byte_array(row.json, value.blob);
        } else {
            // Numbers and null were already written during measuring.
            row.json.append(value.written);
        }
    }
    row.json.push_back('}');
    return row;
}

}  // namespace vitrova::bridges::sql
