/*
 * Writes a file by way of a temporary sibling. replace_file checks the target and creates the
 * temporary with mkostemp in the target's folder. It then writes, sets the mode, syncs, closes and
 * renames the temporary over the target, and finally syncs the folder. TemporaryFile unlinks the
 * temporary on every early return until keep() is called after the rename. Each failing step
 * becomes an io error naming the target, the step and the errno message.
 */
#include "bridges/fs/file-replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "core/file-descriptor.h"

namespace vitrova::bridges::fs {
namespace {

constexpr mode_t k_new_file_mode = 0644;

core::Error failure(const std::filesystem::path& target, std::string_view step, int error) {
    return core::make_error(core::ErrorCode::io, "could not write " + target.string() + " (" +
                                                     std::string(step) +
                                                     "): " + std::system_category().message(error));
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    TemporaryFile(TemporaryFile&&) = delete;
    TemporaryFile& operator=(TemporaryFile&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }
    void keep() noexcept { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

// Loops because write may take fewer bytes than asked, and retries a call cut short by a signal;
// any other error leaves errno set for the caller's message.
bool write_all(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

core::Result<void> replace_file(const std::filesystem::path& target, std::span<const std::byte> bytes) {
    mode_t mode = k_new_file_mode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            return failure(target, "not a regular file", EINVAL);
        }
        // Keeps only the permission, setuid, setgid and sticky bits, so an existing 0600 file
        // stays 0600 after the replacement.
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failure(target, "stat", errno);
    }

    // Same folder as the target, so the rename stays on one file system. mkostemp replaces the six
    // X's in place and needs a writable, nul-terminated buffer, hence the vector.
    std::string pattern = (target.parent_path() / ".vitrova-write-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    core::FileDescriptor file{::mkostemp(name.data(), O_CLOEXEC)};
    if (!file.valid()) {
        return failure(target, "create a temporary file", errno);
    }
    TemporaryFile temporary{std::filesystem::path(name.data())};

    if (!write_all(file.get(), bytes)) {
        return failure(target, "write", errno);
    }
    // Needed because mkostemp creates the file with 0600 bits, whatever the target had.
    if (::fchmod(file.get(), mode) != 0) {
        return failure(target, "chmod", errno);
    }
    if (::fsync(file.get()) != 0) {
        return failure(target, "fsync", errno);
    }
    if (!file.close()) {
        return failure(target, "close", errno);
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        return failure(target, "rename", errno);
    }
    temporary.keep();

    // The rename itself reaches the disk with the folder; the file is already
    // in place, so a failure here is not reported.
    const core::FileDescriptor folder{
        ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.valid()) {
        ::fsync(folder.get());
    }
    return {};
}

}  // namespace vitrova::bridges::fs
