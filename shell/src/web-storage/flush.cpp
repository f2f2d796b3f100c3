/*
 * Makes sure the page's local storage has reached disk before a close goes on. flush_web_storage
 * has the page set a fresh random marker item by script, then hands a heap Flush to a GLib
 * timeout. Every 20 ms the timeout reopens the storage file read-only and compares the stored
 * value with the marker. Once they match, or the deadline has passed, poll calls done a single
 * time and removes its source, whose destroy callback frees the Flush.
 */
#include "web-storage/flush.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>

#include "bridges/sql/sqlite-handles.h"
#include "gtk/object-ptr.h"

namespace vitrova::app {

namespace {

// Serves as both the timer period and SQLite's busy wait, so a locked file holds up one poll for
// about this long at most.
constexpr guint k_poll_interval_ms = 20;

// WebKit stores each value as UTF-16 (little-endian) bytes; the marker is ASCII.
std::string as_utf16(std::string_view ascii) {
    // For example, "ab" gives the four bytes 'a', 0, 'b', 0; this holds only for ASCII input.
    std::string bytes;
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// True when the storage file holds the marker with this value.
bool holds_marker(const std::filesystem::path& file, std::string_view value) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Taken before the check, so the wrapper also releases any handle returned when opening fails.
    const bridges::sql::DatabaseHandle db{raw};
    if (opened != SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(db.get(), static_cast<int>(k_poll_interval_ms));
    sqlite3_stmt* statement_raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT value FROM ItemTable WHERE key = ?1", -1, &statement_raw,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    const bridges::sql::StatementHandle statement{statement_raw};
    sqlite3_bind_text(statement.get(), 1, k_closing_marker_key.data(),
                      static_cast<int>(k_closing_marker_key.size()), SQLITE_STATIC);
    // No row means the page's write of the marker has not been committed yet, so the poll keeps
    // waiting.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return false;
    }
    const auto* stored = static_cast<const char*>(sqlite3_column_blob(statement.get(), 0));
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0));
    // A marker left by an earlier close carries another random value, so only this close's write
    // matches.
    return stored != nullptr && std::string_view(stored, length) == as_utf16(value);
}

struct Flush {
    std::filesystem::path file;
    std::string marker;
    gint64 deadline_us;
    std::function<void()> done;
};

gboolean poll(gpointer data) {
    auto* flush = static_cast<Flush*>(data);
    // Goes on while the marker is missing and time remains; a file that cannot be read simply runs
    // out the bound.
    if (!holds_marker(flush->file, flush->marker) && g_get_monotonic_time() < flush->deadline_us) {
        return G_SOURCE_CONTINUE;
    }
    flush->done();
    return G_SOURCE_REMOVE;
}

void start_polling(std::unique_ptr<Flush> flush) {
    // GLib owns the Flush from here on; the destroy callback deletes it when poll returns
    // G_SOURCE_REMOVE.
    g_timeout_add_full(G_PRIORITY_DEFAULT, k_poll_interval_ms, poll, flush.release(),
                       [](gpointer data) { std::unique_ptr<Flush>(static_cast<Flush*>(data)).reset(); });
}

}  // namespace

std::filesystem::path local_storage_file(const std::filesystem::path& web_view_data) {
    return web_view_data / "localstorage" / "vitrova_localhost_0.localstorage";
}

void flush_web_storage(WebKitWebView* view, std::filesystem::path storage_file,
                       std::chrono::milliseconds bound, std::function<void()> done) {
    const gtk::TextPtr random(g_uuid_string_random());
    // A bound of 2,000 ms puts the deadline 2,000,000 µs after the current monotonic time.
    auto flush = std::make_unique<Flush>(Flush{
        .file = std::move(storage_file),
        .marker = random.get(),
        .deadline_us = g_get_monotonic_time() + std::chrono::microseconds(bound).count(),
        .done = std::move(done),
    });
    // The random UUID string is made of hex digits and hyphens, so it needs no escaping inside the
    // quotes.
    const std::string script =
        "localStorage.setItem(\"" + std::string(k_closing_marker_key) + "\", \"" + flush->marker + "\");";
    // Polled from now on, so that a page that never runs the script ends the wait at the bound.
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer /*unused*/) {
            // Only finishes the call and drops its result; errors are ignored because the deadline
            // ends the wait anyway.
            const gtk::ObjectPtr<JSCValue> value = gtk::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
        },
        nullptr);
    start_polling(std::move(flush));
}

}  // namespace vitrova::app
