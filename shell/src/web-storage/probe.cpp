#include "web-storage/probe.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/unique-handle.h"

namespace vitrova::app {

namespace {

namespace fs = std::filesystem;

using Database = core::UniqueHandle<sqlite3, &sqlite3_close_v2>;
using Statement = core::UniqueHandle<sqlite3_stmt, &sqlite3_finalize>;

core::Error failure(const fs::path& path, const std::string& why) {
    return core::Error{.code = core::ErrorCode::io, .message = path.string() + ": " + why};
}

// By its name (what WebKit calls its databases) or by its first bytes: a database whose header is
// damaged is still one, and WebKit would take it for empty.
bool is_database(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".localstorage" || extension == ".sqlite3" || extension == ".sqlite" ||
        extension == ".db") {
        return true;
    }
    constexpr std::array magic{'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                               'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::array<char, magic.size()> head{};
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), head.size());
    return in.gcount() == static_cast<std::streamsize>(head.size()) && head == magic;
}

// Steps through every row, reading each column as WebKit's reads would: the pages they lie on must read.
int step_through(sqlite3* db, const char* query, const std::function<void(sqlite3_stmt*)>& row) {
    Statement statement;
    int code = sqlite3_prepare_v2(db, query, -1, statement.out(), nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        row(statement.get());
    }
    return code;
}

core::Result<void> read_tables(sqlite3* db, const fs::path& file) {
    std::vector<std::string> tables;
    int code =
        step_through(db, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* row) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        });
    for (auto table = tables.begin(); code == SQLITE_DONE && table != tables.end(); ++table) {
        std::string quoted;
        for (const char c : *table) {
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        const std::string query = "SELECT * FROM \"" + quoted + "\"";
        code = step_through(db, query.c_str(), [](sqlite3_stmt* row) {
            for (int column = 0; column < sqlite3_column_count(row); ++column) {
                static_cast<void>(sqlite3_column_blob(row, column));
            }
        });
    }
    if (code != SQLITE_DONE) {
        return failure(file, sqlite3_errmsg(db));
    }
    return {};
}

core::Result<void> probe_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return failure(file, "cannot be opened for reading");
    }
    in.close();
    if (!is_database(file)) {
        return {};
    }
    // Opened as WebKit opens it (read and write, never created): a log or shared-memory file that
    // cannot be made fails here as it would there. A read writes nothing; closing after it moves what
    // a write-ahead log holds into the file, as WebKit's own opening would, and removes the log.
    std::error_code error;
    const fs::path log(file.string() + "-wal");
    const bool log_holds_pages = fs::exists(log, error) && fs::file_size(log, error) > 0 && !error;
    Database db;
    if (sqlite3_open_v2(file.c_str(), db.out(), SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        return failure(file, db ? sqlite3_errmsg(db.get()) : "cannot be opened");
    }
    core::Result<void> read = read_tables(db.get(), file);
    if (!read && log_holds_pages) {
        // Not over a file that could not be read: its log stays beside it as it was.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return read;
}

core::Result<void> probe_free_space(const fs::path& folder) {
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    if (error) {
        return failure(folder, error.message());
    }
    if (space.available < k_web_storage_minimum_free_bytes) {
        return failure(folder, "the disk is full");
    }
    return {};
}

}  // namespace

core::Result<void> probe_web_storage(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    if (error) {
        return failure(folder, error.message());
    }
    if (status.type() != fs::file_type::directory) {
        return failure(folder, "is not a folder");
    }
    // Checked first: on a full disk even opening a database would fail half-way.
    if (auto space = probe_free_space(folder); !space) {
        return space;
    }
    fs::recursive_directory_iterator entries(folder, error);
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        if (entries->is_regular_file(error)) {
            if (auto read = probe_file(entries->path()); !read) {
                return read;
            }
        }
    }
    if (error) {
        return failure(folder, error.message());
    }
    return {};
}

}  // namespace vitrova::app
