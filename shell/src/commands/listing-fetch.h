#pragma once

// The two listing fetch commands: a page as text, a photograph as a data
// URL. Each failure is one Turkish error text, followed by the client's own
// description where the request got that far.

#include <optional>
#include <string>
#include <string_view>

#include "commands/listing-get.h"
#include "core/result.h"

namespace vitrova::commands {

[[nodiscard]] core::Result<std::string> fetch_listing_html(std::string_view address,
                                                           const FetchSettings& settings);
[[nodiscard]] core::Result<std::string> fetch_image_data_url(std::string_view address,
                                                             const FetchSettings& settings);

// The MIME type text of a data URL from the response's Content-Type value:
// "image/jpeg" when there is none or it holds a byte other than a tab or
// 32..126; otherwise what stands before the first ";", untrimmed, when that
// is an image type (is_image_media_type), and nothing when it is not.
[[nodiscard]] std::optional<std::string> data_url_mime_type(const std::optional<std::string>& content_type);

// "image/" and a subtype of ASCII letters, digits, "+", "." and "-" only.
[[nodiscard]] bool is_image_media_type(std::string_view type) noexcept;

}  // namespace vitrova::commands
