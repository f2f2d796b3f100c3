#pragma once

// Closing window main must not lose what the page put into web storage an
// instant before. WebKit's network process commits local storage about half
// a second after a write, and it is killed with this process if we end
// first. So the close sets a marker item of its own, after everything the
// page wrote, and waits until the marker can be read back from the storage
// file: the page's writes reach the storage in order, so everything before
// the marker is on disk too.

#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace vitrova::app {

// The item the close writes; the front end reads no such key.
inline constexpr std::string_view k_closing_marker_key = "vitrova-shell-closing";

// WebKit keeps the local storage of the application's origin in this file
// under the web view's data folder.
[[nodiscard]] std::filesystem::path local_storage_file(const std::filesystem::path& web_view_data);

// Sets the marker in the view's page and calls done() from the main loop
// once the storage file holds it, or after `bound` at the latest (a page
// that never loaded, a storage that cannot be read).
void flush_web_storage(WebKitWebView* view, std::filesystem::path storage_file,
                       std::chrono::milliseconds bound, std::function<void()> done);

}  // namespace vitrova::app
