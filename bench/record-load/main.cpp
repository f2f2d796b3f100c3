// Record load: 500 records with four photos of about 100 KB each as data
// URLs, read through plugin:sql|select as the page gets them, against a plain
// sqlite3 read of the same rows with their JSON encoding. Prints one row for
// bench/run: figure, ours, limit, unit, target ratio (details on standard
// error). Exits 0 unless it could not measure: times are never judged here.

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "bridge-read.h"
#include "plain-read.h"
#include "record-fixture.h"

namespace {

namespace bench = vitrova::bench;
namespace core = vitrova::core;

constexpr bench::FixtureSize k_fixture{.records = 500, .photos_per_record = 4, .photo_bytes = 100'000};
constexpr int k_default_runs = 5;
constexpr const char* k_database = "sqlite:vitrova.db";
constexpr const char* k_database_file = "vitrova.db";

// A scratch folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vitrova-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

struct Timed {
    double milliseconds;
    core::Result<std::string> body;
};

Timed timed(const std::function<core::Result<std::string>()>& read) {
    const auto start = std::chrono::steady_clock::now();
    core::Result<std::string> body = read();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), std::move(body)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int could_not_measure(const std::string& why) {
    std::fprintf(stderr, "record load: could not measure: %s\n", why.c_str());
    return 1;
}

int run(int runs) {
    const TempFolder folder;
    if (folder.path().empty()) {
        return could_not_measure("no scratch folder");
    }
    const std::filesystem::path file = folder.path() / k_database_file;
    if (std::string failed = bench::write_record_fixture(file, k_fixture); !failed.empty()) {
        return could_not_measure(failed);
    }
    std::fprintf(stderr, "record load: %zu records, %zu photos of %zu bytes each; database of %.0f MB\n",
                 k_fixture.records, k_fixture.photos_per_record, k_fixture.photo_bytes,
                 static_cast<double>(std::filesystem::file_size(file)) / 1e6);

    const std::string query = bench::select_records_statement();
    bench::BridgeReader bridge(folder.path());
    if (core::Result<std::string> loaded = bridge.load(k_database); !loaded) {
        return could_not_measure("plugin:sql|load: " + loaded.error().message);
    }
    core::Result<bench::PlainReader> plain = bench::PlainReader::open(file);
    if (!plain) {
        return could_not_measure(plain.error().message);
    }
    const auto through_bridge = [&] { return bridge.select(k_database, query); };
    const auto read_plainly = [&] { return plain.value().select(query); };

    // The first of each warms the page cache and the allocator; both must answer the same text.
    Timed first_bridge = timed(through_bridge);
    Timed first_plain = timed(read_plainly);
    if (!first_bridge.body) {
        return could_not_measure("plugin:sql|select: " + first_bridge.body.error().message);
    }
    if (!first_plain.body) {
        return could_not_measure(first_plain.body.error().message);
    }
    if (first_bridge.body.value() != first_plain.body.value()) {
        return could_not_measure("the bridge's answer differs from the plain read's JSON");
    }
    std::fprintf(stderr, "record load: answer of %.0f MB\n",
                 static_cast<double>(first_bridge.body.value().size()) / 1e6);

    std::vector<double> ours;
    std::vector<double> limit;
    for (int round = 0; round < runs; ++round) {
        // Alternating which goes first, so that neither always runs on the other's leftovers.
        const bool bridge_first = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool bridge_now = (turn == 0) == bridge_first;
            const Timed result = bridge_now ? timed(through_bridge) : timed(read_plainly);
            if (!result.body) {
                return could_not_measure(result.body.error().message);
            }
            (bridge_now ? ours : limit).push_back(result.milliseconds);
        }
        std::fprintf(stderr, "record load: run %d: select %.1f ms, plain read %.1f ms\n", round + 1,
                     ours.back(), limit.back());
    }
    std::printf("record load, %zu records x %zu photos of %zu KB (median of %d)\t%.1f\t%.1f\tms\t2\n",
                k_fixture.records, k_fixture.photos_per_record, k_fixture.photo_bytes / 1000, runs,
                median(ours), median(limit));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : k_default_runs;
    return run(runs);
}
