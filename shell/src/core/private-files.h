#pragma once

// Folders and files that hold the user's records: readable by the user
// alone. Missing ones are made private; existing ones of ours that older
// versions made readable by everyone lose the group and other bits, since
// the records (owners' names and phones, customers' details) are in them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/file-descriptor.h"
#include "core/result.h"

namespace vitrova::core {

inline constexpr mode_t k_private_folder_mode = 0700;
inline constexpr mode_t k_private_file_mode = 0600;

namespace detail {

// Drops the group and other bits of an existing entry the user owns; an
// entry of someone else is left alone (chmod would fail on it anyway).
inline void drop_shared_bits(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || status.st_uid != ::geteuid()) {
        return;
    }
    if ((status.st_mode & 077U) != 0 && (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode))) {
        (void)::chmod(path.c_str(), status.st_mode & 07700U);
    }
}

[[nodiscard]] inline Error system_error(const std::string& what, const std::filesystem::path& path,
                                        int code) {
    return make_error(ErrorCode::io,
                      what + " " + path.string() + ": " + std::generic_category().message(code));
}

}  // namespace detail

// Makes `folder` and its missing parents with mode 0700, and takes the group
// and other bits off `folder` itself when it exists already. Parents that
// exist are not touched: they are the user's, not ours.
[[nodiscard]] inline Result<void> make_private_folder(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), k_private_folder_mode) != 0 && errno != EEXIST) {
            return detail::system_error("could not create the folder", made, errno);
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return detail::system_error("could not create the folder", folder, ENOTDIR);
    }
    detail::drop_shared_bits(folder);
    return {};
}

// Creates `file` empty with mode 0600 when it is missing, or takes the group
// and other bits off the existing one, so that the program that writes it
// next (SQLite, whose journals copy the file's mode) keeps it private.
[[nodiscard]] inline Result<void> make_private_file(const std::filesystem::path& file) {
    const FileDescriptor created{
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, k_private_file_mode)};
    if (created.valid()) {
        return {};
    }
    if (errno != EEXIST) {
        return detail::system_error("could not create the file", file, errno);
    }
    detail::drop_shared_bits(file);
    return {};
}

}  // namespace vitrova::core
