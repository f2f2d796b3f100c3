/*
 * Tests parse_semantic_version, which accepts only three dot-separated numbers without leading
 * zeros, prefixes, pre-release or build parts. It returns an empty optional for anything else.
 */
#include "app/semantic-version.h"

#include <gtest/gtest.h>

namespace vitrova::app {
namespace {

TEST(SemanticVersion, ReadsMajorMinorPatch) {
    EXPECT_EQ(parse_semantic_version("1.0.0"), (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(parse_semantic_version("12.34.56"), (SemanticVersion{12, 34, 56}));
}

TEST(SemanticVersion, RefusesAnythingElse) {
    for (const std::string_view text : {"", "1", "1.0", "1.0.", ".1.0", "1.0.0.0", "1.0.0-beta",
                                        "1.0.0+build", "01.0.0", "1.a.0", "v1.0.0", "1..0"}) {
        EXPECT_FALSE(parse_semantic_version(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace vitrova::app
