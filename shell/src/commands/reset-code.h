#pragma once

// The installation's password-reset code: the file "reset-code" in the
// application's config folder, written when the program is installed.

#include <filesystem>
#include <string_view>

namespace vitrova::commands {

inline constexpr std::string_view k_reset_code_file = "reset-code";

// True when `code` is exactly the stored code (surrounding blanks of the file
// ignored, letter case counts). False when no code is stored or it is empty,
// and when the file is not a regular file of the user's own that only the
// user may read and write, or holds anything but one code of the form
// AAA-AAAAA-0000: then it is refused as if there were none, with one line
// on the standard error stream.
// Three capital letters, a hyphen, five capital letters, a hyphen and four digits (ASCII).
[[nodiscard]] bool is_reset_code_form(std::string_view text) noexcept;

[[nodiscard]] bool verify_reset_code(const std::filesystem::path& config_dir, std::string_view code);

}  // namespace vitrova::commands
