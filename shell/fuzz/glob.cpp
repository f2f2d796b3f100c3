// The permission globs against a plain reference matcher. The input is the pattern, a NUL, then
// the text.

#include <string>
#include <vector>

#include "permissions/glob-match.h"
#include "property.h"

namespace {

// matches[p][t]: does pattern[p..] match text[t..]? Filled from the ends.
bool reference_match(std::string_view pattern, std::string_view text) {
    // All entries are false except the corner where both pattern and text are used up.
    std::vector<std::vector<bool>> matches(pattern.size() + 1, std::vector<bool>(text.size() + 1, false));
    matches[pattern.size()][text.size()] = true;
    for (std::size_t p = pattern.size(); p-- > 0;) {
        // t runs up to text.size() inclusive, so an empty rest of the text is covered, where a '*'
        // may still match by taking nothing.
        for (std::size_t t = text.size() + 1; t-- > 0;) {
            if (pattern[p] == '*') {
                // A '*' either takes nothing and moves on in the pattern, or takes one character
                // and stays. For "a*" on "ab", matches[1][1] is true through matches[1][2].
                matches[p][t] = matches[p + 1][t] || (t < text.size() && matches[p][t + 1]);
            } else if (t < text.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
                matches[p][t] = matches[p + 1][t + 1];
            }
        }
    }
    return matches[0][0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = vitrova::fuzz::as_text(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view pattern = input.substr(0, nul);
    // Without a NUL the whole input is the pattern and the text is empty.
    const std::string_view text = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    const bool expected = reference_match(pattern, text);
    vitrova::fuzz::require(
        vitrova::permissions::glob_match(pattern, text) == expected,
        "a glob matches as the reference matcher does",
        std::string(pattern) + " on " + std::string(text) + (expected ? ": match" : ": none"));
    // Used as a pattern, a text free of '*' and '?' must match itself.
    vitrova::fuzz::require(
        vitrova::permissions::glob_match(text, text) || text.find_first_of("*?") != text.npos,
        "a text without wildcards matches itself", std::string(text));
    return 0;
}
