/*
 * Draws each picture into an RGB pixbuf from a fixed seed, then searches JPEG quality by halving
 * the range to find the file size nearest the wanted one. labelled_picture splices a comment
 * segment into a picture that is already encoded. The seeds are index + 1, so the same count draws
 * the same images on every run. If any picture fails to encode, the whole result is empty and
 * failed is set.
 */
#include "jpeg-pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "gtk/object-ptr.h"

namespace vitrova::bench {

namespace {

constexpr int k_width = 1280;
constexpr int k_height = 960;

// Keeps sums of gradient and grain inside 0..255: 250 + 13 gives 255, and -5 gives 0.
std::uint8_t clamp_byte(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// A sky gradient, buildings and furniture stand-ins and grain: edges and noise
// that a photo's JPEG spends its bytes on.
void draw(GdkPixbuf* pixbuf, unsigned seed) {
    // A fixed seed gives the same pixels for each index on every run.
    std::mt19937 random(seed);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    // The hue, 0..199, shifts only the red channel, so that pictures differ in tone.
    const int hue = static_cast<int>(random() % 200);
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            // Three bytes per pixel, since there is no alpha. Rows are stepped by the rowstride,
            // which may be larger than width * 3.
            guchar* pixel = pixels + y * stride + x * 3;
            pixel[0] = clamp_byte(hue + 40 - y / 8);
            pixel[1] = clamp_byte(170 - y / 10 + x / 40);
            pixel[2] = clamp_byte(230 - y / 6);
        }
    }
    // Sixty blocks, 40..299 wide and 40..459 tall, each lifted 0..299 above the bottom edge. For
    // example, height 400 and lift 250 give top 960 - 400 - 250 = 310. A block whose left is near
    // 1279 is clipped at the right edge.
    for (int block = 0; block < 60; ++block) {
        const int width = 40 + static_cast<int>(random() % 260);
        const int height = 40 + static_cast<int>(random() % 420);
        const int left = static_cast<int>(random() % k_width);
        const int top = k_height - height - static_cast<int>(random() % 300);
        const auto shade = [&] { return static_cast<guchar>(40 + random() % 180); };
        // Braced initialisation evaluates shade() left to right, so the three channels take the
        // random values in a fixed order.
        const guchar colour[3] = {shade(), shade(), shade()};
        for (int y = std::max(0, top); y < std::min(k_height, top + height); ++y) {
            for (int x = left; x < std::min(k_width, left + width); ++x) {
                guchar* pixel = pixels + y * stride + x * 3;
                pixel[0] = colour[0];
                pixel[1] = colour[1];
                pixel[2] = colour[2];
            }
        }
    }
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            guchar* pixel = pixels + y * stride + x * 3;
            // One offset in -13..13 per pixel, added to all three channels alike.
            const int noise = static_cast<int>(random() % 27) - 13;
            for (int channel = 0; channel < 3; ++channel) {
                pixel[channel] = clamp_byte(pixel[channel] + noise);
            }
        }
    }
}

// Fills picture only on success. On failure, failed gets the GError's message, or a fallback text.
bool encode(GdkPixbuf* pixbuf, int quality, Picture& picture, std::string& failed) {
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* raw_error = nullptr;
    const std::string quality_text = std::to_string(quality);
    if (gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &raw_error, "quality", quality_text.c_str(),
                                  nullptr) == FALSE) {
        const gtk::ErrorPtr error(raw_error);
        failed =
            std::string("encoding a JPEG picture: ") + (error ? error.get()->message : "no reason given");
        return false;
    }
    const gtk::TextPtr owned(buffer);
    const auto* first = reinterpret_cast<const std::uint8_t*>(owned.get());
    picture.assign(first, first + size);
    return true;
}

}  // namespace

std::vector<Picture> make_jpeg_pictures(std::size_t count, std::size_t bytes, std::string& failed) {
    std::vector<Picture> pictures;
    for (std::size_t index = 0; index < count; ++index) {
        const gtk::ObjectPtr<GdkPixbuf> pixbuf =
            gtk::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, k_width, k_height));
        if (!pixbuf) {
            failed = "no memory for a picture";
            return {};
        }
        draw(pixbuf.get(), static_cast<unsigned>(index + 1));
        // The file grows with the quality: halve the range towards the wanted size.
        int low = 5;
        int high = 98;
        Picture best;
        while (low <= high) {
            const int quality = (low + high) / 2;
            Picture candidate;
            if (!encode(pixbuf.get(), quality, candidate, failed)) {
                return {};
            }
            const auto distance = [bytes](const Picture& picture) {
                return std::llabs(static_cast<long long>(picture.size()) - static_cast<long long>(bytes));
            };
            // best keeps the nearest size seen so far, and on a tie the earlier candidate stays.
            if (best.empty() || distance(candidate) < distance(best)) {
                best = candidate;
            }
            if (candidate.size() > bytes) {
                high = quality - 1;
            } else {
                low = quality + 1;
            }
        }
        pictures.push_back(std::move(best));
    }
    return pictures;
}

Picture labelled_picture(const Picture& picture, const std::string& label) {
    // FF D8 (start of image), then FF FE and the segment's length, which counts its own two bytes.
    const std::size_t length = label.size() + 2;
    // Four marker bytes, then the segment (two length bytes plus the label), then the picture
    // without its own two-byte start marker. For example, a 5-byte label and a 100000-byte picture
    // give 4 + 7 + 99998 = 100009 bytes.
    Picture labelled(4 + length + picture.size() - 2);
    auto at = labelled.begin();
    for (const std::uint8_t byte : {0xFF, 0xD8, 0xFF, 0xFE}) {
        *at++ = byte;
    }
    *at++ = static_cast<std::uint8_t>(length >> 8U);
    *at++ = static_cast<std::uint8_t>(length & 0xFFU);
    at = std::copy(label.begin(), label.end(), at);
    // The rest of the original picture follows the comment, starting after its FF D8, which the
    // new bytes already carry.
    std::copy(picture.begin() + 2, picture.end(), at);
    return labelled;
}

}  // namespace vitrova::bench
