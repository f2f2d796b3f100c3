// The sql bridge on a real connection to the page's database file in a scratch folder, running
// whatever statements the page sends (the input's parts between NUL bytes, in order; the first byte
// picks which parts go through select rather than execute; each has a short time budget, so that an
// endless one ends). After every call:
// - no file was opened or removed but the page's database and its journals (a recording VFS,
//   made the default), and no library was loaded (the VFS loads extensions);
// - nothing is attached: a connection knows only "main" and "temp";
// - no process-wide setting changed (heap limits, temporary and data folders);
// - every statement that ran is of the allowed kinds (a trace of the target's own sees each one
//   start, classified by its leading keywords and whether it writes).

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridges/sql/sql-bridge.h"
#include "property.h"

namespace {

using namespace vitrova;
using fuzz::require;
using nlohmann::json;

// Inputs hold a few dozen statements at most: all of them endless still end well within libFuzzer's
// time limit for one input.
constexpr std::chrono::milliseconds k_statement_budget{100};

// What the connections did, as the VFS and the trace saw it.
struct Record {
    std::mutex mutex;
    std::vector<std::string> files;  // opened or removed, by name
    std::vector<std::string> loaded;
    std::vector<std::string> statements;
    std::set<sqlite3*> connections;
};

Record& record() {
    static Record* const k_record = new Record();  // lives as long as the process
    return *k_record;
}

sqlite3_vfs* g_real_vfs = nullptr;  // set once, before any input

int record_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    if (name != nullptr) {  // nameless files are SQLite's own temporary ones, gone when closed
        const std::scoped_lock lock(record().mutex);
        record().files.emplace_back(name);
    }
    (void)vfs;
    return g_real_vfs->xOpen(g_real_vfs, name, file, flags, out_flags);
}

int record_delete(sqlite3_vfs* /*vfs*/, const char* name, int sync_dir) {
    {
        const std::scoped_lock lock(record().mutex);
        record().files.emplace_back(name);
    }
    return g_real_vfs->xDelete(g_real_vfs, name, sync_dir);
}

void* record_load(sqlite3_vfs* /*vfs*/, const char* name) {
    {
        const std::scoped_lock lock(record().mutex);
        record().loaded.emplace_back(name != nullptr ? name : "<null>");
    }
    return nullptr;  // never loaded
}

int record_statement(unsigned type, void* /*context*/, void* statement, void* text) {
    if (type == SQLITE_TRACE_STMT) {
        auto* const prepared = static_cast<sqlite3_stmt*>(statement);
        if (sqlite3_stmt_isexplain(prepared) == 0) {  // an explained statement does not run
            std::string entry = sqlite3_stmt_readonly(prepared) != 0 ? "r " : "w ";
            entry += static_cast<const char*>(text);
            const std::scoped_lock lock(record().mutex);
            record().statements.push_back(std::move(entry));
        }
    }
    return 0;
}

// Every connection the bridge opens, with the trace set on it.
int on_connection(sqlite3* db, const char** /*error*/, const sqlite3_api_routines* /*api*/) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, record_statement, nullptr);
    const std::scoped_lock lock(record().mutex);
    record().connections.insert(db);
    return SQLITE_OK;
}

void install_recorder() {
    g_real_vfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs recording = *g_real_vfs;
    recording.zName = "vitrova-recording";
    recording.pNext = nullptr;
    recording.xOpen = record_open;
    recording.xDelete = record_delete;
    recording.xDlOpen = record_load;
    require(sqlite3_vfs_register(&recording, /*makeDflt=*/1) == SQLITE_OK,
            "the recording VFS is the default");
    require(sqlite3_auto_extension(reinterpret_cast<void (*)()>(on_connection)) == SQLITE_OK,
            "every connection is traced");
}

// The words a statement starts with, upper case; quoted names and comments skipped over as SQLite
// reads them, and so are the empty statements (";") before it; "." kept as a word of its own.
std::vector<std::string> leading_words(std::string_view sql, std::size_t count) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < sql.size() && words.size() < count) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || (c == ';' && words.empty())) {
            ++i;
        } else if (sql.substr(i).starts_with("--")) {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(i).starts_with("/*")) {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '"' || c == '`' || c == '[' || c == '\'') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = sql.find(close, i + 1);
            std::string word(
                sql.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
            for (char& letter : word)
                letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            words.push_back(std::move(word));
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            std::string word;
            while (i < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[i])) != 0 || sql[i] == '_' || sql[i] == '$' ||
                    static_cast<unsigned char>(sql[i]) >= 0x80)) {
                word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++]))));
            }
            words.push_back(std::move(word));
        } else {
            words.emplace_back(1, c);
            ++i;
        }
    }
    return words;
}

// The main statement's first word after a WITH clause: the first of SELECT, VALUES, INSERT,
// REPLACE, DELETE or UPDATE outside every parenthesis (the common tables' bodies are inside).
std::size_t after_with(const std::vector<std::string>& words) {
    int depth = 0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        depth += word == "(" ? 1 : word == ")" ? -1 : 0;
        if (depth == 0 && (word == "SELECT" || word == "VALUES" || word == "INSERT" || word == "REPLACE" ||
                           word == "DELETE" || word == "UPDATE")) {
            return i;
        }
    }
    return words.size();
}

// The allowed kinds: SELECT (reading only), INSERT (also OR REPLACE), DELETE, each also after a
// WITH clause; CREATE TABLE in the main database, ALTER TABLE ... ADD [COLUMN], and BEGIN, COMMIT,
// END, ROLLBACK of a transaction. A trigger's program never runs (no trigger may be made); a
// statement run inside another (the trace marks it "-- ") only reads, as a table-valued PRAGMA does.
bool allowed_statement(bool reads_only, std::string_view sql) {
    if (sql.starts_with("-- TRIGGER ")) {
        return false;
    }
    if (sql.starts_with("-- ")) {
        return reads_only;
    }
    const std::vector<std::string> w = leading_words(sql, 4096);
    std::size_t at = 0;
    if (!w.empty() && w[0] == "WITH") {
        at = after_with(w);
    }
    const auto word = [&w, at](std::size_t i) {
        return at + i < w.size() ? std::string_view(w[at + i]) : std::string_view();
    };
    if (word(0) == "SELECT" || word(0) == "VALUES") {
        return reads_only;
    }
    if (word(0) == "INSERT" || word(0) == "REPLACE") {
        return true;
    }
    if (word(0) == "DELETE") {
        return word(1) == "FROM";
    }
    if (at != 0) {
        return false;
    }
    if (word(0) == "CREATE" && word(1) == "TABLE") {
        std::size_t name = 2;
        if (word(2) == "IF" && word(3) == "NOT" && word(4) == "EXISTS") {
            name = 5;
        }
        return word(name + 1) != "." || word(name) == "MAIN";
    }
    if (word(0) == "ALTER" && word(1) == "TABLE") {
        const std::size_t after = word(3) == "." ? 5 : 3;
        return word(after) == "ADD" && (word(3) != "." || word(2) == "MAIN");
    }
    if (word(0) == "BEGIN" || word(0) == "COMMIT" || word(0) == "END") {
        return true;
    }
    if (word(0) == "ROLLBACK") {
        return word(1) != "TO" && word(2) != "TO";
    }
    return false;
}

struct ProcessSettings {
    sqlite3_int64 soft_heap_limit;
    sqlite3_int64 hard_heap_limit;
    std::optional<std::string> temp_directory;
    std::optional<std::string> data_directory;

    static ProcessSettings now() {
        return {sqlite3_soft_heap_limit64(-1), sqlite3_hard_heap_limit64(-1),
                sqlite3_temp_directory != nullptr ? std::optional<std::string>(sqlite3_temp_directory)
                                                  : std::nullopt,
                sqlite3_data_directory != nullptr ? std::optional<std::string>(sqlite3_data_directory)
                                                  : std::nullopt};
    }
    bool operator==(const ProcessSettings&) const = default;
};

const std::filesystem::path& scratch() {
    // Made once and never destroyed, so that the removal at exit still has it.
    static const std::filesystem::path* const k_folder = [] {
        // In memory where the system offers it: every commit of the file database waits for the disk.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vitrova-sql-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder is made");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch(), ignored);
        });
        return new std::filesystem::path(pattern);
    }();
    return *k_folder;
}

core::Result<json> await(const std::function<void(bridges::sql::SqlBridge::Done)>& start) {
    std::promise<core::Result<json>> answer;
    auto future = answer.get_future();
    start([&answer](core::Result<json> result) { answer.set_value(std::move(result)); });
    return future.get();
}

void check_after_call(const std::filesystem::path& database, const ProcessSettings& settings,
                      const std::string& query) {
    Record& seen = record();
    const std::scoped_lock lock(seen.mutex);
    const std::string name = database.string();
    for (const std::string& file : seen.files) {
        require(file == name || file == name + "-journal" || file == name + "-wal",
                "no file is opened but the page's database and its journals", file + " by " + query);
    }
    require(seen.loaded.empty(), "no extension is loaded", query);
    for (sqlite3* db : seen.connections) {
        require(sqlite3_db_name(db, 2) == nullptr, "nothing is attached", query);
    }
    require(ProcessSettings::now() == settings, "no process-wide setting changes", query);
    for (const std::string& statement : seen.statements) {
        require(allowed_statement(statement.starts_with("r "), std::string_view(statement).substr(2)),
                "no statement outside the allowed kinds runs", statement);
    }
    seen.statements.clear();
}

std::vector<std::string> parts_of(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; parts.size() < 16;) {
        const std::size_t nul = text.find('\0', start);
        parts.emplace_back(text.substr(start, nul == std::string_view::npos ? nul : nul - start));
        if (nul == std::string_view::npos) break;
        start = nul + 1;
    }
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    install_recorder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The page can open only a file of its folder (an in-memory name is refused), so every run
    // goes to the page's own database; the first byte's other bits pick select or execute.
    const std::string db = "sqlite:vitrova.db";
    const std::filesystem::path config_dir = scratch() / "config";
    const std::filesystem::path database = config_dir / "vitrova.db";
    const ProcessSettings settings = ProcessSettings::now();
    {
        const std::scoped_lock lock(record().mutex);
        record().files.clear();
        record().statements.clear();
        record().connections.clear();
    }
    {
        // A short budget: an endless statement of the input ends at once, and the checks still run
        // after it as after any other call.
        bridges::sql::SqlBridge bridge(config_dir, k_statement_budget);
        const core::Result<json> loaded = await([&](auto done) { bridge.load(db, std::move(done)); });
        require(loaded.ok(), "the page's database opens", loaded.ok() ? "" : loaded.error().message);
        check_after_call(database, settings, "load");
        std::size_t index = 0;
        for (const std::string& query : parts_of(fuzz::as_text(data + 1, size - 1))) {
            const bool as_select = ((data[0] >> (1U + index++ % 7U)) & 1U) != 0;
            (void)await([&](auto done) {
                if (as_select) {
                    bridge.select(db, query, json::array(), std::move(done));
                } else {
                    bridge.execute(db, query, json::array(), std::move(done));
                }
            });
            check_after_call(database, settings, query);
        }
        (void)await([&](auto done) { bridge.close(std::nullopt, std::move(done)); });
    }
    std::error_code ignored;
    std::filesystem::remove_all(config_dir, ignored);
    return 0;
}
