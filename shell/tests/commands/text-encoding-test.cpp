/*
 * Pins three text helpers by their outputs. decode_utf8_lossy keeps valid UTF-8 byte for byte and
 * swaps each maximal invalid subpart for one replacement. encode_base64 pads its output to whole
 * groups of four. data_url_mime_type turns an optional Content-Type into the type a data URL may
 * carry, or into none.
 */
#include "commands/text-encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/listing-fetch.h"

namespace vitrova::commands {
namespace {

// The replacement the decoder writes, once for each invalid subpart; every expected text for bad
// input is built by joining copies of it with the kept bytes.
const std::string k_fffd = "\xEF\xBF\xBD";

TEST(Utf8Decoding, ReplacesEachMaximalSubpartOnce) {
    // Each pair is the input bytes and the text expected back. Valid input passes unchanged, and
    // so do a leading mark, an embedded NUL and the empty string. In the last invalid case, the
    // four-byte lead and its two continuations stop at the next lead as one subpart. That lead and
    // its one continuation stop at the final lead as a second subpart, and the lone final lead is
    // the third.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Deniz manzaral\xC4\xB1", "Deniz manzaral\xC4\xB1"},
        {"\xEF\xBB\xBFkeep the mark", "\xEF\xBB\xBFkeep the mark"},
        {"\xF0\x9F\x8F\xA0 ev", "\xF0\x9F\x8F\xA0 ev"},
        // Windows-1254 Turkish letters are lone bytes above 0x7F.
        {"\xDE"
         "i\xFE"
         "li",
         k_fffd + "i" + k_fffd + "li"},
        // A cut-short sequence is one subpart; a lead that cannot go on is one each.
        {"a\xE2\x82"
         "b",
         "a" + k_fffd + "b"},
        {"a\xF0\x9F\x98", "a" + k_fffd},
        {"\xED\xA0\x80", k_fffd + k_fffd + k_fffd},               // a surrogate
        {"\xE0\x80\xAF", k_fffd + k_fffd + k_fffd},               // overlong
        {"\xF4\x90\x80\x80", k_fffd + k_fffd + k_fffd + k_fffd},  // above U+10FFFF
        {"\xC0\xAF", k_fffd + k_fffd},
        {"\x80\xBF", k_fffd + k_fffd},
        {"\xF1\x80\x80\xE1\x80\xC2", k_fffd + k_fffd + k_fffd},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        // PrintToString shows a failing input with its raw bytes escaped, so the case can be told
        // apart in the output.
        EXPECT_EQ(decode_utf8_lossy(bytes), text) << testing::PrintToString(bytes);
    }
}

TEST(Base64, MatchesTheRfc4648Vectors) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& [bytes, encoded] : cases) {
        EXPECT_EQ(encode_base64(bytes), encoded) << bytes;
    }
}

TEST(DataUrlMimeType, IsTheContentTypeBeforeItsFirstSemicolonWhenThatIsAnImageType) {
    // Printable but ill-formed types give no type at all. An absent header falls back to
    // image/jpeg, and so does a type holding a byte above 0x7E or a low control byte other than
    // the tab.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases{
        {"image/png", "image/png"},
        {"image/png; charset=binary", "image/png"},
        {"image/svg+xml", "image/svg+xml"},
        {"image/vnd.microsoft.icon", "image/vnd.microsoft.icon"},
        {"image/x-icon;x", "image/x-icon"},
        {"IMAGE/PNG", std::nullopt},
        {"image/webp ;q=1", std::nullopt},
        {"image/avif\t", std::nullopt},
        {"image/", std::nullopt},
        {"image/png,<script>", std::nullopt},
        {"image/png/../html", std::nullopt},
        {"text/html", std::nullopt},
        {"text/html;base64,PHNjcmlwdD4", std::nullopt},
        {"", std::nullopt},
        {";x", std::nullopt},
        {std::nullopt, "image/jpeg"},
        {"image/p\xE9ng", "image/jpeg"},
        {"image/png\x7F", "image/jpeg"},
        {"image/png\x01", "image/jpeg"},
    };
    for (const auto& [content_type, mime] : cases) {
        // value_or labels the absent-header case in failure output, since an empty optional has no
        // text of its own.
        EXPECT_EQ(data_url_mime_type(content_type), mime) << content_type.value_or("<none>");
    }
}

}  // namespace
}  // namespace vitrova::commands
