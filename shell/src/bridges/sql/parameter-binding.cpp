/*
 * Binds a JSON array to a prepared statement's parameters, in place of any text splicing.
 * bind_parameters walks every parameter index SQLite reports, from 1 to the count. For each one,
 * numbered_parameter picks the value from the digits in the parameter's name, or else from the
 * parameter's own position. bind_one then turns that value into the matching sqlite3_bind call.
 * The first missing value or failed bind ends the walk with an error, leaving earlier parameters
 * bound.
 */
#include "bridges/sql/parameter-binding.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vitrova::bridges::sql {
namespace {

// SQLite numbers "$1, $2" by first occurrence, not by the digits, so
// "$2 ... $1" would otherwise swap the values.
std::optional<std::size_t> numbered_parameter(const char* name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    const std::string_view text{name};
    // A lone sigil such as "?", or a name starting with anything other than "$", "?", ":" or "@",
    // is not numbered. ":foo" passes this check but fails the digit parse below, so it is treated
    // as positional.
    if (text.size() < 2 || std::string_view{"$?:@"}.find(text.front()) == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // All characters after the sigil must be digits. So "$1a", "$-1" and a number too big for
    // size_t give nullopt. "$01" gives 1, and "$0" gives 0, which the caller rejects.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

int bind_one(sqlite3_stmt* statement, int index, const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null:
            return sqlite3_bind_null(statement, index);
        case Type::boolean:
            // Booleans are stored as the integers 1 and 0.
            return sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
        case Type::number_integer:
            return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
        case Type::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // Beyond int64 SQLite has no integer; it reads such literals as REAL too.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                // For example, 9223372036854775808 (one past the int64 maximum) is bound as a
                // double instead of wrapping to a negative integer.
                return sqlite3_bind_double(statement, index, static_cast<double>(number));
            }
            return sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(number));
        }
        case Type::number_float:
            return sqlite3_bind_double(statement, index, value.get<double>());
        case Type::string: {
            const auto& text = value.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the JSON value need not outlive the
            // statement.
            return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        case Type::array:
        case Type::object:
        case Type::binary:
        case Type::discarded:
            break;
    }
    // Arrays, objects, binary and discarded values are bound as their serialized JSON text.
    const std::string text = value.dump();
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

core::Result<void> bind_parameters(sqlite3_stmt* statement, const nlohmann::json& values) {
    if (!values.is_null() && !values.is_array()) {
        return core::make_error(core::ErrorCode::invalid_argument, "values must be an array");
    }
    const std::size_t available = values.is_array() ? values.size() : 0;
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char* name = sqlite3_bind_parameter_name(statement, index);
        // Example: in "SELECT $2, $1" with values [10, 20], SQLite gives "$2" index 1. Its digits
        // select values[1], so the result is 20, 10. Values beyond those any parameter uses are
        // ignored.
        const std::size_t number = numbered_parameter(name).value_or(static_cast<std::size_t>(index));
        if (number == 0 || number > available) {
            // A plain "?" has no name, so its position stands in the message, as in "?3".
            const std::string label = name != nullptr ? std::string(name) : "?" + std::to_string(index);
            return core::make_error(core::ErrorCode::invalid_argument, "no value for parameter " + label);
        }
        if (bind_one(statement, index, values[number - 1]) != SQLITE_OK) {
            // The message comes from the statement's database connection.
            return core::make_error(core::ErrorCode::database, sqlite3_errmsg(sqlite3_db_handle(statement)));
        }
    }
    return {};
}

}  // namespace vitrova::bridges::sql
