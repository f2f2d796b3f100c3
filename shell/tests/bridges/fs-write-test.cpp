/*
 * Tests write_file, which writes bytes to a percent-encoded path only when a WritableScope allows
 * that path. The fixture encodes each path the way the page does, and each test works in its own
 * temporary folder. The tests check that refused paths leave files untouched and that different
 * spellings of the allowed path reach it. They also check how ".." after a symbolic link is
 * resolved, which modes new and replaced files get, and that a failed write leaves the old content
 * and no extra file.
 */
#include "bridges/fs/fs-write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "temp-folder.h"

namespace vitrova::bridges::fs {
namespace {

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::span<const std::byte> bytes_of(const std::string& text) {
    // A view over the string's own bytes, so the string must outlive the span.
    return std::as_bytes(std::span(text));
}

// As the page sends the header: all but A-Z a-z 0-9 - _ . ! ~ * ' ( ) encoded.
std::string percent_encode(const std::string& text) {
    static constexpr char k_hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above are always escaped, whatever the locale's isalnum says. Each
        // escaped byte becomes % and two uppercase hex digits, so a space (0x20) becomes "%20".
        if ((byte < 0x80U && std::isalnum(byte) != 0) ||
            std::string_view("-_.!~*'()").find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            out += {'%', k_hex[byte >> 4U], k_hex[byte & 0xFU]};
        }
    }
    return out;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so that comparisons do not depend on the order of the directory listing.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Keeps the permission, setuid, setgid and sticky bits and masks off the file type.
    return info.st_mode & 07777;
}

class FsWriteTest : public ::testing::Test {
protected:
    core::Result<void> write(const std::string& path, const std::string& text) {
        // Every path goes through percent_encode, matching the form write_file receives from the
        // header.
        return write_file(m_scope, percent_encode(path), bytes_of(text));
    }

    testing::TempFolder m_temp;
    std::filesystem::path m_folder{m_temp.path()};
    // Starts empty, so nothing is writable until a test calls allow.
    WritableScope m_scope;
};

TEST_F(FsWriteTest, PathOutsideTheScopeIsRefusedAndLeftUntouched) {
    const auto allowed = m_folder / "brochure.pdf";
    const auto other = m_folder / "other.pdf";
    put(other, "old");
    m_scope.allow(allowed);

    auto result = write(other.string(), "new");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, core::ErrorCode::forbidden_path);
    EXPECT_EQ(result.error().message, "forbidden path: " + other.string());
    EXPECT_EQ(read(other), "old");

    // The refused paths are a case variant, a longer name, the allowed path with a trailing slash,
    // the folder itself, a relative name, and the empty path. Matching is exact, not by prefix and
    // not ignoring case.
    const std::string refused[] = {
        (m_folder / "Brochure.pdf").string(),
        (m_folder / "brochure.pdf.bak").string(),
        (m_folder / "brochure.pdf").string() + "/",
        m_folder.string(),
        "brochure.pdf",
        "",
    };
    for (const auto& path : refused) {
        EXPECT_EQ(write(path, "new").error().code, core::ErrorCode::forbidden_path) << path;
    }
    // No refused write has left any file behind, temporary or otherwise.
    EXPECT_EQ(names_in(m_folder), std::vector<std::string>{"other.pdf"});
}

TEST_F(FsWriteTest, SpellingsOfTheAllowedPathWriteThatFile) {
    const auto allowed = m_folder / "list.csv";
    // The allowed entry is itself spelled with ".", so both sides must be normalised before they
    // are compared.
    m_scope.allow(m_folder / "." / "list.csv");
    for (const auto& path : {allowed.string(), (m_folder / "x" / ".." / "list.csv").string(),
                             m_folder.string() + "//list.csv"}) {
        // Each write uses its own path as content, so reading list.csv shows that this spelling
        // reached it.
        ASSERT_TRUE(write(path, path).ok()) << path;
        EXPECT_EQ(read(allowed), path);
    }
}

// The kernel resolves "link/.." at the link's target, not beside the link:
// the write must go to the allowed path itself.
TEST_F(FsWriteTest, DotDotAfterASymbolicLinkStillWritesTheAllowedFile) {
    const auto inside = m_folder / "docs";
    const auto elsewhere = m_folder / "elsewhere" / "deep";
    std::filesystem::create_directories(inside);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_symlink(elsewhere, inside / "link");
    m_scope.allow(inside / "report.pdf");

    // Read lexically, docs/link/../report.pdf is docs/report.pdf, but the kernel would resolve it
    // beside elsewhere/deep. The write must land at the lexical target.
    ASSERT_TRUE(write((inside / "link" / ".." / "report.pdf").string(), "pdf").ok());
    EXPECT_EQ(read(inside / "report.pdf"), "pdf");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.parent_path() / "report.pdf"));
}

TEST_F(FsWriteTest, NonAsciiPathArrivesAsSent) {
    const auto target = m_folder / "Müşteri Listesi — İstanbul (Satılık) ğüşiöç.pdf";
    m_scope.allow(target);
    static constexpr char k_body[] = "%PDF-1.7\0\xff binary";
    // The body holds a NUL and a 0xff byte. Taking sizeof minus one keeps the inner NUL and drops
    // only the terminator.
    const std::string body(k_body, sizeof k_body - 1);
    ASSERT_TRUE(write_file(m_scope, percent_encode(target.string()), bytes_of(body)).ok());
    EXPECT_EQ(read(target), body);
    // The folder holds exactly one file, under its decoded name.
    EXPECT_EQ(names_in(m_folder), std::vector<std::string>{target.filename().string()});
}

TEST_F(FsWriteTest, NewFileIsCreatedWith0644AndAReplacedOneKeepsItsMode) {
    const auto created = m_folder / "new.pdf";
    const auto replaced = m_folder / "private.pdf";
    // The old content is longer than the new, so a write that only overwrote in place would leave
    // a tail behind.
    put(replaced, "a much longer old content than the new one");
    std::filesystem::permissions(replaced,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    m_scope.allow(created);
    m_scope.allow(replaced);

    ASSERT_TRUE(write(created.string(), "created").ok());
    ASSERT_TRUE(write(replaced.string(), "short").ok());
    EXPECT_EQ(read(created), "created");
    EXPECT_EQ(read(replaced), "short");
    // The new file gets 0644, while the replaced file keeps its 0600 instead of taking on the new
    // file's mode.
    EXPECT_EQ(mode_of(created), 0644U);
    EXPECT_EQ(mode_of(replaced), 0600U);
    EXPECT_EQ(names_in(m_folder), (std::vector<std::string>{"new.pdf", "private.pdf"}));
}

// Caps the size of files this process may write, so the write fails part way
// even for root, who ignores read-only folders.
class FileSizeCap {
public:
    // Saves the current limit and the SIGXFSZ handler, then lowers only the soft limit. The
    // destructor puts both back, so the cap ends with its scope.
    explicit FileSizeCap(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_saved_signal = std::signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead of ending the process
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_saved_signal);
    }
    // Neither copyable nor movable, so the saved settings are restored exactly once.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    FileSizeCap(FileSizeCap&&) = delete;
    FileSizeCap& operator=(FileSizeCap&&) = delete;

private:
    rlimit m_saved{};
    void (*m_saved_signal)(int){};
};

TEST_F(FsWriteTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const auto target = m_folder / "brochure.pdf";
    const std::string old_content = "the brochure saved last time";
    put(target, old_content);
    const auto fresh = m_folder / "fresh.pdf";
    m_scope.allow(target);
    m_scope.allow(fresh);

    // 64 KiB against a 4096-byte cap, so both writes must fail part way through.
    const std::string big(std::size_t{64} * 1024, 'x');
    core::Result<void> replaced;
    core::Result<void> created;
    {
        // The cap lives only inside this block, so the checks and reads below run without it.
        const FileSizeCap cap{4096};
        replaced = write(target.string(), big);
        created = write(fresh.string(), big);
    }
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().code, core::ErrorCode::io);
    EXPECT_NE(replaced.error().message.find(target.string()), std::string::npos) << replaced.error().message;
    EXPECT_EQ(read(target), old_content);
    EXPECT_FALSE(created.ok());
    // Only the original file is left: no temporary from the replacement and no partial fresh.pdf.
    EXPECT_EQ(names_in(m_folder), std::vector<std::string>{"brochure.pdf"});
}

TEST_F(FsWriteTest, MissingFolderIsAnErrorNotACreation) {
    const auto target = m_folder / "gone" / "list.csv";
    m_scope.allow(target);
    // The folder is not created, and the code is io rather than forbidden_path because the path
    // itself is allowed.
    EXPECT_EQ(write(target.string(), "x").error().code, core::ErrorCode::io);
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

}  // namespace
}  // namespace vitrova::bridges::fs
