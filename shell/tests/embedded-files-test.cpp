/*
 * Checks the compiled-in front-end table against the build folder it was made from. Every regular
 * file must be present under its slash-led path and decompress to its exact bytes, and no other
 * path may be in the table. Lookup must match paths exactly, and a damaged, padded or empty brotli
 * stream must look to lookup the same as a missing file.
 */
#include "assets/embedded-files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "assets/embedded-front-end.h"

namespace vitrova::assets {
namespace {

namespace fs = std::filesystem;

const fs::path k_dist = VITROVA_FIXTURE_DIST;

// Reads the whole file in binary mode, so its bytes come back without newline translation and can
// be compared with what lookup returns.
std::vector<std::uint8_t> read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedFiles, EveryFileOfTheBuildFolderIsThereWithItsExactBytes) {
    const EmbeddedFiles files(embedded_front_end());
    std::set<std::string> on_disk;
    for (const auto& entry : fs::recursive_directory_iterator(k_dist)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Table paths are the folder-relative path with forward slashes and a leading slash,
        // whatever the platform's separator.
        const std::string path = "/" + fs::relative(entry.path(), k_dist).generic_string();
        on_disk.insert(path);
        const auto plain = files.lookup(path);
        ASSERT_TRUE(plain.has_value()) << path;
        EXPECT_EQ(*plain, read(entry.path())) << path;
    }
    std::set<std::string> in_table;
    for (const EmbeddedFile& file : files.files()) {
        in_table.insert(std::string(file.path));
    }
    // Equal sets also rule out table entries that have no file on disk behind them.
    EXPECT_EQ(in_table, on_disk);
}

TEST(EmbeddedFiles, PathsAreComparedExactly) {
    const EmbeddedFiles files(embedded_front_end());
    // The exact path is found first, so each near miss below fails on its spelling alone.
    EXPECT_TRUE(files.lookup("/index.html").has_value());
    for (const std::string_view near_miss :
         {"/INDEX.HTML", "index.html", "/index.html/", " /index.html", "/index.htm", "/assets", "/"}) {
        EXPECT_FALSE(files.lookup(near_miss).has_value()) << near_miss;
    }
}

// A table whose one entry is a damaged copy of the real entry page's stream.
class DamagedStream : public testing::Test {
protected:
    void SetUp() override {
        for (const EmbeddedFile& file : EmbeddedFiles(embedded_front_end()).files()) {
            if (file.path == "/index.html") {
                m_stream.assign(file.brotli.begin(), file.brotli.end());
            }
        }
        ASSERT_FALSE(m_stream.empty());
    }

    // Builds a one-entry table around the given stream. The entry is kept in a member because the
    // table only reaches it through a pointer with a count of one.
    [[nodiscard]] bool found_after(const std::vector<std::uint8_t>& stream) {
        m_entry = EmbeddedFile{.path = "/index.html", .brotli = stream};
        return EmbeddedFiles(EmbeddedTable{.files = {&m_entry, 1}}).lookup("/index.html").has_value();
    }

    std::vector<std::uint8_t> m_stream;
    EmbeddedFile m_entry;
};

TEST_F(DamagedStream, TheIntactCopyIsFound) {
    EXPECT_TRUE(found_after(m_stream));
}

TEST_F(DamagedStream, ATruncatedStreamIsMissing) {
    const std::vector<std::uint8_t> truncated(m_stream.begin(), m_stream.end() - 3);
    EXPECT_FALSE(found_after(truncated));
}

TEST_F(DamagedStream, ACorruptStreamIsMissing) {
    std::vector<std::uint8_t> corrupt = m_stream;
    corrupt[0] = 0xff;  // an invalid window size in the stream header
    EXPECT_FALSE(found_after(corrupt));
}

TEST_F(DamagedStream, BytesAfterTheEndOfTheStreamMakeItMissing) {
    std::vector<std::uint8_t> padded = m_stream;
    // One zero byte past a complete stream is enough to refuse it, so lookup needs the stream to
    // end exactly at its last byte.
    padded.push_back(0x00);
    EXPECT_FALSE(found_after(padded));
}

TEST_F(DamagedStream, AnEmptyStreamIsMissing) {
    EXPECT_FALSE(found_after({}));
}

}  // namespace
}  // namespace vitrova::assets
