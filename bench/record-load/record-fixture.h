#pragma once

// The records the load is measured on: the front end's properties table,
// filled as the record form fills it, with photos as data URLs.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vitrova::bench {

struct FixtureSize {
    std::size_t records;
    std::size_t photos_per_record;
    std::size_t photo_bytes;  // the picture file's size before it becomes a data URL
};

// The front end's own statement for its start-up load.
[[nodiscard]] std::string select_records_statement();

// Creates the database file with its table and rows; the text of the first
// failure when it cannot.
[[nodiscard]] std::string write_record_fixture(const std::filesystem::path& file, const FixtureSize& size);

}  // namespace vitrova::bench
