#include "permissions/glob-match.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vitrova::permissions {
namespace {

struct GlobCase {
    std::string_view pattern;
    std::string_view text;
    bool matches;
};

TEST(GlobMatch, MatchesWholeLabelsWithStarAndQuestionMark) {
    constexpr GlobCase cases[] = {
        // A plain pattern is the label itself, exactly and case-sensitively.
        {"main", "main", true},
        {"main", "Main", false},
        {"main", "main2", false},
        {"main", "mai", false},
        {"main", "", false},
        {"main", " main", false},
        {"", "", true},
        {"", "main", false},
        // '*' takes any run, also an empty one.
        {"*", "", true},
        {"*", "preview-1", true},
        {"main*", "main", true},
        {"main*", "main-2", true},
        {"*-2", "main-2", true},
        {"m*n", "main", true},
        {"m*n", "mainx", false},
        {"a**", "a", true},
        // Backtracking: the first place a '*' could stop is not always the right one.
        {"*ab", "aab", true},
        {"a*b*c", "axbybzc", true},
        {"a*b*c", "axbybz", false},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        // '?' is exactly one byte.
        {"m?in", "main", true},
        {"m?in", "min", false},
        {"?", "", false},
        {"preview-?", "preview-1", true},
        {"preview-?", "preview-12", false},
        // No other character is special.
        {"[main]", "m", false},
        {"[main]", "[main]", true},
        {"ma\\in", "main", false},
    };
    for (const GlobCase& c : cases) {
        EXPECT_EQ(glob_match(c.pattern, c.text), c.matches)
            << '"' << c.pattern << "\" against \"" << c.text << '"';
    }
}

}  // namespace
}  // namespace vitrova::permissions
