/*
 * Parses a plain MAJOR.MINOR.PATCH text into three unsigned numbers that compare equal member by
 * member.
 */
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace vitrova::app {

struct SemanticVersion {
    unsigned major{0};
    unsigned minor{0};
    unsigned patch{0};
    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// "MAJOR.MINOR.PATCH" with no pre-release or build part; nothing otherwise.
[[nodiscard]] constexpr std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    unsigned* const parts[] = {&version.major, &version.minor, &version.patch};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find('.') : text.size();
        // An empty part ("1..2", "1.2.") or a missing dot ("1.2") rejects the text.
        if (end == 0 || end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view digits = text.substr(0, end);
        if (digits.size() > 1 && digits.front() == '0') {
            return std::nullopt;  // no leading zeros
        }
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            *parts[i] = *parts[i] * 10 + static_cast<unsigned>(c - '0');
        }
        // The dot goes too for the first two parts: "1.22.3" leaves "22.3", then "3".
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    return version;
}

}  // namespace vitrova::app
