// The record load's two helpers for bench/desktop/record-load.mjs:
//   record-load fixture FILE RECORDS  writes FILE, the front end's properties
//                                     table with RECORDS records of four
//                                     photos of about 100 KB each;
//   record-load plain FILE            reads every record of FILE with sqlite3
//                                     and encodes them as JSON: the limit the
//                                     application's load is measured against.
// The bench times the plain read from starting this process to its end, as it
// times the application from its start to the cards painted.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "plain-read.h"
#include "record-fixture.h"

namespace {

namespace bench = vitrova::bench;
namespace core = vitrova::core;

constexpr std::size_t k_photos_per_record = 4;
constexpr std::size_t k_photo_bytes = 100'000;

int failed(const std::string& why) {
    std::fprintf(stderr, "record-load: %s\n", why.c_str());
    return 1;
}

int write_fixture(const std::filesystem::path& file, std::size_t records) {
    const bench::FixtureSize size{
        .records = records, .photos_per_record = k_photos_per_record, .photo_bytes = k_photo_bytes};
    if (std::string why = bench::write_record_fixture(file, size); !why.empty()) {
        return failed(why);
    }
    std::fprintf(stderr,
                 "record-load: %zu records, %zu photos of about %zu bytes each; database of %.0f MB\n",
                 records, k_photos_per_record, k_photo_bytes,
                 static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    return 0;
}

int read_plainly(const std::filesystem::path& file) {
    core::Result<bench::PlainReader> plain = bench::PlainReader::open(file);
    if (!plain) {
        return failed(plain.error().message);
    }
    const core::Result<std::string> text = plain.value().select(bench::select_records_statement());
    if (!text) {
        return failed(text.error().message);
    }
    // The size, so that the text is used and the bench can report it.
    std::printf("%zu\n", text.value().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "fixture" && argc == 4) {
        const long records = std::strtol(argv[3], nullptr, 10);
        if (records <= 0) {
            return failed("the number of records must be positive");
        }
        return write_fixture(argv[2], static_cast<std::size_t>(records));
    }
    if (mode == "plain" && argc == 3) {
        return read_plainly(argv[2]);
    }
    return failed("usage: record-load fixture FILE RECORDS | record-load plain FILE");
}
