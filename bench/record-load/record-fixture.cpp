/*
 * Builds the SQLite file the benches read: the properties table, filled in one transaction with
 * generated records whose photos are JPEG pictures encoded as base64 data URLs.
 * write_record_fixture makes a small set of pictures once and cycles through them. record_values
 * lays out each record's thirty texts in the order of k_column_list, and one prepared INSERT is
 * bound, stepped and reset per record. select_records_statement uses the same column list, so
 * reads and writes agree on column order.
 */
#include "record-fixture.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "bridges/sql/sqlite-handles.h"
#include "jpeg-pictures.h"

namespace vitrova::bench {

namespace {

using bridges::sql::DatabaseHandle;
using bridges::sql::StatementHandle;

// The columns as the front end's record store creates and reads them.
constexpr const char* k_create_table =
    "CREATE TABLE IF NOT EXISTS properties (id TEXT PRIMARY KEY, listing_no TEXT NOT NULL, "
    "property_authorization_no TEXT NOT NULL DEFAULT '', eids_no TEXT NOT NULL DEFAULT '', "
    "title TEXT NOT NULL, price TEXT NOT NULL, city TEXT NOT NULL, district TEXT NOT NULL, "
    "status TEXT NOT NULL, square_meters TEXT NOT NULL DEFAULT '', rooms TEXT NOT NULL DEFAULT '', "
    "bathrooms TEXT NOT NULL DEFAULT '', floor TEXT NOT NULL DEFAULT '', parking TEXT NOT NULL DEFAULT '', "
    "elevator TEXT NOT NULL DEFAULT '', heating TEXT NOT NULL DEFAULT '', site_name TEXT NOT NULL DEFAULT "
    "'', deed_status TEXT NOT NULL DEFAULT '', owner_name TEXT NOT NULL DEFAULT '', owner_phone TEXT NOT "
    "NULL DEFAULT '', owner_email TEXT NOT NULL DEFAULT '', owner_note TEXT NOT NULL DEFAULT '', "
    "customer_name TEXT NOT NULL DEFAULT '', customer_phone TEXT NOT NULL DEFAULT '', customer_email TEXT "
    "NOT NULL DEFAULT '', customer_note TEXT NOT NULL DEFAULT '', description TEXT NOT NULL DEFAULT '', "
    "images_json TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL, updated_at TEXT)";

// One list serves both the INSERT and the SELECT. Its order must match record_values and its
// length must match k_columns.
constexpr const char* k_column_list =
    "id, listing_no, property_authorization_no, eids_no, title, price, city, district, status, "
    "square_meters, rooms, bathrooms, floor, parking, elevator, heating, site_name, deed_status, owner_name, "
    "owner_phone, owner_email, owner_note, customer_name, customer_phone, customer_email, customer_note, "
    "description, images_json, created_at, updated_at";

// Must equal the number of names in k_column_list, since it sizes both the placeholders and the
// value array; a mismatch puts the bindings out of step.
constexpr int k_columns = 30;
// Different pictures the photos are made of; more would only slow the fixture's making.
constexpr std::size_t k_pictures = 8;

// Base64 with '=' padding: each three bytes give four characters, read six bits at a time from the
// top. A tail of one byte gives two characters and "==", a tail of two gives three and "=". For
// 100,000 bytes the reserve is (100,002 / 3) * 4 = 133,336, the whole text.
std::string base64(const Picture& bytes) {
    static constexpr char k_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group = (bytes[at] << 16U) | (bytes[at + 1] << 8U) | bytes[at + 2];
        for (const unsigned shift : {18U, 12U, 6U, 0U}) {
            text.push_back(k_alphabet[(group >> shift) & 63U]);
        }
    }
    if (const std::size_t left = bytes.size() - at; left > 0) {
        const std::uint32_t group = (bytes[at] << 16U) | (left == 2 ? bytes[at + 1] << 8U : 0U);
        text.push_back(k_alphabet[(group >> 18U) & 63U]);
        text.push_back(k_alphabet[(group >> 12U) & 63U]);
        text.push_back(left == 2 ? k_alphabet[(group >> 6U) & 63U] : '=');
        text.push_back('=');
    }
    return text;
}

// A photo's data URL as the record form stores it: one of the pictures, made a file of its own.
std::string photo_data_url(const Picture& picture, std::size_t record, std::size_t photo) {
    // Record 5's photo 2 is labelled "r5p2", so no two photos in the fixture get the same label.
    std::string label = "r";
    label.append(std::to_string(record)).append("p").append(std::to_string(photo));
    return "data:image/jpeg;base64," + base64(labelled_picture(picture, label));
}

// Keeps only the last two decimal digits, with a leading zero: 7 gives "07", 12 gives "12", 123
// gives "23".
std::string two_digits(std::size_t value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

// Twelve districts; "z" is in one of them and in no other searched value, so that the list bench's
// one-key search keeps a twelfth of the records.
constexpr std::array<const char*, 12> k_districts = {"Çankaya",   "Keçiören", "Yenimahalle", "Etimesgut",
                                                     "Mamak",     "Sincan",   "Altındağ",    "Gölbaşı",
                                                     "Pursaklar", "Kazan",    "Polatlı",     "Haymana"};

// Thirty values in the column order; Turkish letters where the consultant types them.
std::array<std::string, k_columns> record_values(std::size_t index, std::string images_json) {
    // Index 0 gives rec-1, VT-100000, Çankaya, 2024-01-01, a rental (0 is a multiple of three) and
    // a change time. Index 1 gives rec-2, Keçiören, 2024-02-02, a sale and no change time. Months
    // cycle over 12 and days over 28, so every date exists.
    const std::string n = std::to_string(index + 1);
    const std::string district = k_districts[index % k_districts.size()];
    const std::string day = "2024-" + two_digits(index % 12 + 1) + "-" + two_digits(index % 28 + 1);
    const bool for_sale = index % 3 != 0;
    return {
        "rec-" + n,
        "VT-" + std::to_string(100000 + index),
        "YTK-" + n,
        "EIDS-" + n,
        std::string(for_sale ? "Satılık" : "Kiralık") + " 3+1 daire, " + district + " " + n,
        std::to_string(2500000 + index * 1000) + " TL",
        "Ankara",
        district,
        for_sale ? "Satilik" : "Kiralik",
        "145",
        "3+1",
        "2",
        std::to_string(index % 12 + 1),
        "Kapalı otopark",
        "Var",
        "Kombi",
        "Gökkuşağı Sitesi",
        "Kat mülkiyeti",
        "Ayşe Kaya",
        "0532 000 00 00",
        "ayse@example.com",
        "Hafta içi akşamları aranabilir.",
        "Mehmet Demir",
        "0533 000 00 00",
        "mehmet@example.com",
        "Okula yakın bir ev arıyor.",
        "Güney cephe, geniş balkonlu, metroya beş dakika yürüme mesafesinde, bakımlı bir daire. "
        "Mutfak ve banyolar yenilendi; ısı yalıtımı yapıldı.",
        std::move(images_json),
        day + "T09:30:00.000Z",
        index % 2 == 0 ? day + "T17:45:00.000Z" : std::string(),
    };
}

// Prefixes the connection's last message with the step that failed.
std::string error_of(sqlite3* db, const char* what) {
    return std::string(what) + ": " + sqlite3_errmsg(db);
}

}  // namespace

// Newest first by change time, falling back to creation time for records never changed.
std::string select_records_statement() {
    return std::string("SELECT ") + k_column_list +
           " FROM properties ORDER BY COALESCE(updated_at, created_at) DESC";
}

// Returns an empty string on success, else the text of the first failing step. All inserts run
// inside one BEGIN and COMMIT.
std::string write_record_fixture(const std::filesystem::path& file, const FixtureSize& size) {
    DatabaseHandle db;
    if (sqlite3_open(file.c_str(), db.out()) != SQLITE_OK) {
        return error_of(db.get(), "opening the fixture database");
    }
    if (sqlite3_exec(db.get(), k_create_table, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return error_of(db.get(), "creating the table");
    }
    // One "?" and then 29 more ", ?" give the 30 placeholders the column list needs.
    std::string insert = std::string("INSERT INTO properties (") + k_column_list + ") VALUES (?";
    for (int column = 1; column < k_columns; ++column) {
        insert += ", ?";
    }
    insert += ")";
    StatementHandle statement;
    if (sqlite3_prepare_v2(db.get(), insert.c_str(), -1, statement.out(), nullptr) != SQLITE_OK) {
        return error_of(db.get(), "preparing the insert");
    }

    std::string failed;
    const std::vector<Picture> pictures = make_jpeg_pictures(k_pictures, size.photo_bytes, failed);
    if (pictures.empty()) {
        return failed;
    }
    for (std::size_t index = 0; index < size.records; ++index) {
        auto photos = nlohmann::json::array();
        for (std::size_t photo = 0; photo < size.photos_per_record; ++photo) {
            // Pictures are taken in turn across records. With 4 photos a record and 8 pictures,
            // record 0 uses pictures 0–3, record 1 uses 4–7, and record 2 starts again at 0.
            const Picture& picture = pictures[(index * size.photos_per_record + photo) % pictures.size()];
            photos.push_back(photo_data_url(picture, index, photo));
        }
        const std::array<std::string, k_columns> values = record_values(index, photos.dump());
        for (int column = 0; column < k_columns; ++column) {
            // SQLITE_TRANSIENT has SQLite copy each text, since `values` goes away at the end of
            // the iteration. Binding '' instead of NULL would make the select's COALESCE keep the
            // empty text, and the record would sort after every dated one.
            const std::string& value = values[static_cast<std::size_t>(column)];
            // A record never changed has no change time: NULL, as the store writes it.
            const int bound = column == k_columns - 1 && value.empty()
                                  ? sqlite3_bind_null(statement.get(), column + 1)
                                  : sqlite3_bind_text(statement.get(), column + 1, value.data(),
                                                      static_cast<int>(value.size()), SQLITE_TRANSIENT);
            if (bound != SQLITE_OK) {
                return error_of(db.get(), "binding a value");
            }
        }
        if (sqlite3_step(statement.get()) != SQLITE_DONE) {
            return error_of(db.get(), "inserting a record");
        }
        // Reset lets the same statement run for the next record. All 30 parameters are bound again
        // there, so no value carries over.
        sqlite3_reset(statement.get());
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return error_of(db.get(), "committing the records");
    }
    return {};
}

}  // namespace vitrova::bench
