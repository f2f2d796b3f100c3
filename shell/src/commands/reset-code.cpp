#include "commands/reset-code.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "core/constant-time.h"
#include "core/file-descriptor.h"
#include "core/trim.h"

namespace vitrova::commands {

namespace {

// The file is a code and a line end; anything much longer is not a code of ours.
constexpr std::size_t k_longest_file = 64;

// Why a file that is there cannot be trusted to hold the installation's
// code, or nothing when it can: anyone who may write it may choose the code
// that resets the password.
[[nodiscard]] const char* untrusted_because(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    if (status.st_uid != ::geteuid()) {
        return "it belongs to another user";
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "other users may write it";
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return "other users may read it";
    }
    return nullptr;
}

bool is_in(char c, char first, char last) {
    return c >= first && c <= last;
}

}  // namespace

bool is_reset_code_form(std::string_view text) noexcept {
    constexpr std::string_view k_form = "AAA-AAAAA-0000";
    if (text.size() != k_form.size()) {
        return false;
    }
    for (std::size_t i = 0; i < k_form.size(); ++i) {
        const char c = text[i];
        const bool fits = k_form[i] == 'A'   ? is_in(c, 'A', 'Z')
                          : k_form[i] == '0' ? is_in(c, '0', '9')
                                             : c == '-';
        if (!fits) {
            return false;
        }
    }
    return true;
}

namespace {

void report_refused(const std::filesystem::path& file, const char* reason) {
    std::fprintf(stderr, "vitrova: the reset code in %s is not used: %s\n", file.c_str(), reason);
}

// The stored text, or nothing when there is no file, it is refused or too long.
[[nodiscard]] std::optional<std::string> read_stored_code(const std::filesystem::path& file) {
    // Not through a link, and without waiting on a pipe someone put in its place.
    const core::FileDescriptor descriptor{
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (!descriptor.valid()) {
        if (errno == ELOOP) {
            report_refused(file, "it is a symbolic link");
        }
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        return std::nullopt;
    }
    if (const char* reason = untrusted_because(status)) {
        report_refused(file, reason);
        return std::nullopt;
    }
    std::string stored(k_longest_file + 1, '\0');
    std::size_t length = 0;
    while (length < stored.size()) {
        const ssize_t got = ::read(descriptor.get(), stored.data() + length, stored.size() - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    if (length > k_longest_file) {
        report_refused(file, "it holds more than a code");
        return std::nullopt;
    }
    stored.resize(length);
    return stored;
}

}  // namespace

bool verify_reset_code(const std::filesystem::path& config_dir, std::string_view code) {
    const std::optional<std::string> stored = read_stored_code(config_dir / k_reset_code_file);
    if (!stored) {
        return false;
    }
    const std::string_view expected = core::trim(*stored);
    if (expected.empty()) {
        return false;
    }
    // Any other content (a database the page made under this name, say) is no code of ours.
    if (!is_reset_code_form(expected)) {
        report_refused(config_dir / k_reset_code_file, "it holds no code of the form AAA-AAAAA-0000");
        return false;
    }
    return core::constant_time_equal(expected, code);
}

}  // namespace vitrova::commands
