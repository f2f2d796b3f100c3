#pragma once

// Photo-like JPEG pictures for the record fixture, encoded with GdkPixbuf:
// gradients, blocks and grain, at the quality that brings each file nearest to
// the wanted size, so that the page decodes and paints real pictures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vitrova::bench {

using Picture = std::vector<std::uint8_t>;

// `count` different pictures of 1280 x 960 of about `bytes` each; empty with
// `failed` set when GdkPixbuf cannot encode them.
[[nodiscard]] std::vector<Picture> make_jpeg_pictures(std::size_t count, std::size_t bytes,
                                                      std::string& failed);

// `picture` with a comment segment after its start marker naming `label`: the
// same picture in another file, so that no two photos of the fixture are one text.
[[nodiscard]] Picture labelled_picture(const Picture& picture, const std::string& label);

}  // namespace vitrova::bench
