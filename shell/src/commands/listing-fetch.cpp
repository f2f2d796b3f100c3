/*
 * Fetches a listing page or a listing photo for the page. Both go through checked_get: the listing
 * address check, then one GET by get_listing, whose failure becomes an io error whose prefix names
 * the stage it failed in. A page's body is returned as UTF-8 text. An image's body becomes a
 * base64 data URL, and its type must be an image/ type.
 */
#include "commands/listing-fetch.h"

#include <algorithm>
#include <variant>

#include "commands/listing-address.h"
#include "commands/text-encoding.h"

namespace vitrova::commands {

namespace {

// One prefix per fetch stage, so the page's error text says whether sending, the status or reading
// the body failed.
struct ErrorPrefixes {
    std::string_view send;
    std::string_view status;
    std::string_view body;
};

constexpr ErrorPrefixes k_page_prefixes{
    .send = "Ilan sayfasi okunamadi: ",
    .status = "Ilan sayfasi hata dondu: ",
    .body = "Ilan icerigi okunamadi: ",
};

constexpr ErrorPrefixes k_image_prefixes{
    .send = "Gorsel okunamadi: ",
    .status = "Gorsel hata dondu: ",
    .body = "Gorsel verisi okunamadi: ",
};

// The status and body stages have their own prefixes, and any other stage falls back to the send
// prefix.
[[nodiscard]] core::Error failure_text(const FetchFailure& failure, const ErrorPrefixes& prefixes) {
    std::string_view prefix = prefixes.send;
    if (failure.stage == FetchStage::status) {
        prefix = prefixes.status;
    } else if (failure.stage == FetchStage::body) {
        prefix = prefixes.body;
    }
    // The description may quote the server's own bytes (a reason phrase, a redirect target), which
    // need not be UTF-8; the error text reaches the page, so it always is.
    return core::make_error(core::ErrorCode::io,
                            std::string(prefix) + decode_utf8_lossy(failure.description));
}

// The address check, then one GET.
[[nodiscard]] core::Result<FetchResponse> checked_get(std::string_view address, const FetchSettings& settings,
                                                      const ErrorPrefixes& prefixes) {
    // The case-sensitive scheme test runs here; the host and port checks run in
    // allowed_listing_url, which also returns the parsed URL that get_listing needs.
    if (std::optional<std::string> refused =
            check_listing_url(address, settings.hosts, settings.test_ports)) {
        return core::make_error(core::ErrorCode::not_allowed, std::move(*refused));
    }
    core::Result<url::Url> parsed =
        allowed_listing_url(address, settings.hosts, nullptr, settings.test_ports);
    if (!parsed) {
        return std::move(parsed).error();
    }
    // Either the response or a failure carrying its stage comes back; a failure is turned into the
    // prefixed error text.
    std::variant<FetchResponse, FetchFailure> outcome = get_listing(parsed.value(), settings);
    if (const auto* failure = std::get_if<FetchFailure>(&outcome)) {
        return failure_text(*failure, prefixes);
    }
    return std::get<FetchResponse>(std::move(outcome));
}

}  // namespace

// A missing content type, or one holding control or non-ASCII bytes other than tab, falls back to
// image/jpeg. Otherwise the part before the first ';' must pass is_image_media_type, or nothing is
// returned. For example, "image/png; q=1" gives "image/png", while "image/png ;x" keeps its space
// and is refused.
std::optional<std::string> data_url_mime_type(const std::optional<std::string>& content_type) {
    if (!content_type || std::any_of(content_type->begin(), content_type->end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte != '\t' && (byte < 32 || byte > 126);
        })) {
        return "image/jpeg";
    }
    std::string type = content_type->substr(0, content_type->find(';'));
    if (!is_image_media_type(type)) {
        return std::nullopt;
    }
    return type;
}

// Needs "image/" in lower case, followed by at least one letter, digit, '+', '.' or '-': "image/",
// "Image/png" and "text/html" all fail.
bool is_image_media_type(std::string_view type) noexcept {
    constexpr std::string_view k_image = "image/";
    if (!type.starts_with(k_image) || type.size() == k_image.size()) {
        return false;
    }
    return std::all_of(type.begin() + static_cast<std::ptrdiff_t>(k_image.size()), type.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '.' || c == '-';
    });
}

core::Result<std::string> fetch_listing_html(std::string_view address, const FetchSettings& settings) {
    core::Result<FetchResponse> response = checked_get(address, settings, k_page_prefixes);
    if (!response) {
        return std::move(response).error();
    }
    return decode_utf8_lossy(response.value().body);
}

core::Result<std::string> fetch_image_data_url(std::string_view address, const FetchSettings& settings) {
    core::Result<FetchResponse> response = checked_get(address, settings, k_image_prefixes);
    if (!response) {
        return std::move(response).error();
    }
    // The photo becomes a data URL the page shows: a type of the server's choosing could make it a
    // page of the server's choosing (text/html) instead.
    const std::optional<std::string> type = data_url_mime_type(response.value().content_type);
    // Only reached when a content type was present, because a missing one already fell back to
    // image/jpeg, so dereferencing content_type below is sound.
    if (!type) {
        return core::make_error(core::ErrorCode::io, std::string(k_image_prefixes.body) + "the type " +
                                                         *response.value().content_type + " of url (" +
                                                         std::string(address) + ") is not an image type");
    }
    // The body's bytes go in base64 whatever they hold; only the declared type is checked.
    return "data:" + *type + ";base64," + encode_base64(response.value().body);
}

}  // namespace vitrova::commands
