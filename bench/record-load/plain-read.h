#pragma once

// The limit of the record load: the same rows read with sqlite3 and encoded
// with nlohmann::json, with nothing in between.

#include <filesystem>
#include <string>
#include <string_view>

#include "bridges/sql/sqlite-handles.h"
#include "core/result.h"

namespace vitrova::bench {

class PlainReader {
public:
    [[nodiscard]] static core::Result<PlainReader> open(const std::filesystem::path& file);

    // The rows as a JSON array of objects keyed by column name.
    [[nodiscard]] core::Result<std::string> select(std::string_view query) const;

private:
    explicit PlainReader(bridges::sql::DatabaseHandle db) : m_db(std::move(db)) {}

    bridges::sql::DatabaseHandle m_db;
};

}  // namespace vitrova::bench
