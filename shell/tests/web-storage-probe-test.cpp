/*
 * Tests the web-storage probe against a scratch folder built fresh for each test. The fixture
 * writes SQLite databases and raw files under that folder, and it snapshots every file's bytes so
 * a test can check the probe changed nothing. Three cases are covered: readable or absent storage
 * passes; storage that cannot be read fails with a message naming the folder and is left
 * untouched; a folder with no permissions fails.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "web-storage/probe.h"

namespace vitrova::app {
namespace {

namespace fs = std::filesystem;

class WebStorageProbe : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and different tests apart, and
        // remove_all clears anything a crashed run left behind.
        m_root = fs::temp_directory_path() / ("vitrova-web-storage-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        // m_folder is not created here, so a probe before any write sees no storage at all.
        m_folder = m_root / "webview";
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner permissions come back first because one test sets the folder to none, which would
        // stop remove_all from descending; the error is ignored since the folder may not exist.
        fs::permissions(m_folder, fs::perms::owner_all, ignored);
        fs::remove_all(m_root);
    }

    // A local-storage database as WebKit keeps one: a table of keys and values, in WAL mode.
    void store_database(const fs::path& file) const {
        fs::create_directories(file.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A 20000-byte value is larger than a default 4096-byte page, so the file spans several
        // pages, and a later cut to 1000 bytes lands inside the first page.
        ASSERT_EQ(
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE PRIMARY KEY NOT NULL,"
                         " value BLOB NOT NULL ON CONFLICT FAIL);"
                         "INSERT INTO ItemTable VALUES ('vitrova-user-account', zeroblob(20000));",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }

    static void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Every file under the root with its bytes: what the probe must leave as it found it.
    [[nodiscard]] std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                // Keyed by path, the map comparison catches any file that is added, removed or
                // changed, such as a leftover WAL file.
                files[entry.path().string()] = {std::istreambuf_iterator<char>(in), {}};
            }
        }
        return files;
    }

    fs::path m_root;
    fs::path m_folder;
};

TEST_F(WebStorageProbe, ReadableStorageOrNoneYetPasses) {
    EXPECT_TRUE(probe_web_storage(m_folder).ok()) << "a first start has nothing stored";

    store_database(m_folder / "storage" / "origin-a" / "LocalStorage" / "localstorage.sqlite3");
    write(m_folder / "storage" / "salt", "0123456789abcdef");
    const auto before = snapshot();
    const core::Result<void> probed = probe_web_storage(m_folder);
    EXPECT_TRUE(probed.ok()) << probed.error().message;
    EXPECT_EQ(snapshot(), before) << "reading writes nothing and leaves no log behind";
}

TEST_F(WebStorageProbe, StorageThatCannotBeReadFailsAndIsLeftAsItIs) {
    const fs::path database = m_folder / "storage" / "origin-a" / "LocalStorage" / "localstorage.sqlite3";
    // The length is given because the literal's trailing \0 is part of the 16-byte header and
    // would otherwise end the string.
    const std::string header("SQLite format 3\0", 16);
    const std::map<std::string, std::function<void()>> cases{
        {"a file in place of the folder", [&] { write(m_folder, "not a folder"); }},
        {"a database whose header is overwritten", [&] { write(database, std::string(12288, '\x7f')); }},
        {"a database whose pages are damaged",
         [&] { write(database, header + std::string(4080, '\x7f') + std::string(8192, 'x')); }},
        {"a database cut short",
         [&] {
             store_database(database);
             fs::resize_file(database, 1000);
         }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        // Cases share one root, so each one starts with no folder before it builds its own.
        fs::remove_all(m_folder);
        arrange();
        const auto before = snapshot();
        const core::Result<void> probed = probe_web_storage(m_folder);
        ASSERT_FALSE(probed.ok());
        EXPECT_NE(probed.error().message.find(m_folder.string()), std::string::npos)
            << probed.error().message;
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(WebStorageProbe, AFolderWithoutPermissionsFails) {
    store_database(m_folder / "localstorage" / "file__0.localstorage");
    fs::permissions(m_folder, fs::perms::none);
    // The permission change only matters if reading is actually refused, which is not the case for
    // root.
    if (::access(m_folder.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this process reads a folder whatever its mode says (root)";
    }
    EXPECT_FALSE(probe_web_storage(m_folder).ok());
}

}  // namespace
}  // namespace vitrova::app
