/*
 * Tests decode_path_header: escapes of either case decode to bytes, malformed escapes stay as
 * sent, and the decoded bytes must be valid UTF-8.
 */
#include "bridges/fs/path-header.h"

#include <gtest/gtest.h>

#include <string>

namespace vitrova::bridges::fs {
namespace {

TEST(PathHeader, DecodesPercentEscapesToUtf8) {
    const struct {
        std::string header;
        std::string path;
    } cases[] = {
        {"%2Fhome%2Fu%2Fbro%C5%9F%C3%BCr%20A-1.pdf", "/home/u/broşür A-1.pdf"},
        {"%2fhome%2fu%2fa.pdf", "/home/u/a.pdf"},
        {"plain-name_(1).pdf", "plain-name_(1).pdf"},
        {"100%25", "100%"},
        {"%zz%4", "%zz%4"},  // not an escape: kept as sent
        {"%%41", "%A"},
        {"", ""},
    };
    // In "%%41", the first % has no two hex digits after it and is kept, while "%41" decodes,
    // giving "%A". A trailing "%4" is too short to decode.
    for (const auto& c : cases) {
        auto decoded = decode_path_header(c.header);
        ASSERT_TRUE(decoded.ok()) << c.header;
        EXPECT_EQ(decoded.value(), c.path) << c.header;
    }
}

TEST(PathHeader, RefusesBytesThatAreNotUtf8) {
    // Each header decodes to bytes that are not valid UTF-8, each for a different reason, and each
    // must be refused with invalid_argument.
    for (const char* header : {"%FF", "a%C3", "%C0%AF", "%ED%A0%80", "%F4%90%80%80"}) {
        auto decoded = decode_path_header(header);
        ASSERT_FALSE(decoded.ok()) << header;
        EXPECT_EQ(decoded.error().code, core::ErrorCode::invalid_argument) << header;
    }
}

}  // namespace
}  // namespace vitrova::bridges::fs
