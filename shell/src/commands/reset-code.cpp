#include "commands/reset-code.h"

#include <fstream>
#include <iterator>
#include <string>

#include "core/constant-time.h"
#include "core/trim.h"

namespace vitrova::commands {

namespace {

// The file is a few bytes; anything longer is not a code of ours.
constexpr std::streamsize k_longest_file = 4096;

}  // namespace

bool verify_reset_code(const std::filesystem::path& config_dir, std::string_view code) {
    std::ifstream file(config_dir / k_reset_code_file, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string stored(static_cast<std::size_t>(k_longest_file), '\0');
    file.read(stored.data(), k_longest_file);
    stored.resize(static_cast<std::size_t>(file.gcount()));
    if (file.peek() != std::char_traits<char>::eof()) {
        return false;
    }

    const std::string_view expected = core::trim(stored);
    if (expected.empty()) {
        return false;
    }
    return core::constant_time_equal(expected, code);
}

}  // namespace vitrova::commands
