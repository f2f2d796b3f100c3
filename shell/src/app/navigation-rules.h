#pragma once

// Where the page may go. The main frame never leaves the application's own
// origin; a "mailto:" link goes to the desktop's mail handler (support-mail.h
// says which); anything else is ignored. Frames inside the page may also show
// what the page made itself (its blob: URLs, data: and srcdoc documents), such
// as a document preview. "about:blank" is refused even to frames: WebKit asks
// no response check for it, so in the main frame it would be followed, and
// the front end never loads it.

#include <cstdint>
#include <string_view>

#include "app/configuration.h"
#include "core/ascii.h"
#include "core/trim.h"

namespace vitrova::app {

enum class NavigationVerdict : std::uint8_t {
    allow,
    allow_in_frame,  // for frames: the response check and the top frame's guard keep the top frame off it
    open_with_desktop,
    ignore,
};

[[nodiscard]] constexpr bool is_own_origin_uri(std::string_view uri) noexcept {
    // "vitrova://localhost" followed by the path, or nothing at all.
    if (!uri.starts_with(k_origin)) {
        return false;
    }
    const std::string_view rest = uri.substr(k_origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

// WebKit asks before every navigation, of the main frame and of frames alike,
// without saying which.
[[nodiscard]] constexpr NavigationVerdict decide_navigation(std::string_view uri) noexcept {
    if (is_own_origin_uri(uri)) {
        return NavigationVerdict::allow;
    }
    if (core::starts_with_ignoring_ascii_case(uri, "mailto:")) {
        return NavigationVerdict::open_with_desktop;
    }
    if (uri.starts_with("blob:") && is_own_origin_uri(uri.substr(5))) {
        return NavigationVerdict::allow_in_frame;
    }
    if (core::starts_with_ignoring_ascii_case(uri, "data:") || uri == "about:srcdoc") {
        return NavigationVerdict::allow_in_frame;
    }
    // WebKitGTK shows a PDF in a frame through its own built-in viewer, loaded from this scheme.
    if (uri.starts_with("webkit-pdfjs-viewer://pdfjs/")) {
        return NavigationVerdict::allow_in_frame;
    }
    return NavigationVerdict::ignore;
}

// Asked again when a response arrives, which does say whether it is the main frame's document.
[[nodiscard]] constexpr bool allow_response(std::string_view uri, bool main_frame_document) noexcept {
    return !main_frame_document || is_own_origin_uri(uri);
}

// A response WebKit would not show but save as a file: a type it cannot show, or a
// Content-Disposition other than "inline" (one that is not known to be inline counts as an
// attachment). The shell never downloads: the application saves through its own dialog.
[[nodiscard]] constexpr bool response_is_download(bool type_shown,
                                                  std::string_view content_disposition) noexcept {
    if (!type_shown) {
        return true;
    }
    if (core::trim(content_disposition).empty()) {
        return false;
    }
    const std::string_view kind = core::trim(content_disposition.substr(0, content_disposition.find(';')));
    return !core::equal_ignoring_ascii_case(kind, "inline");
}

}  // namespace vitrova::app
