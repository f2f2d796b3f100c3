/*
 * Passes bytes between processes in a memfd. The writer creates the file with sealing allowed and
 * appends bytes with write. seal() then adds seals against writing, growing, shrinking and further
 * sealing before handing the descriptor on. On the receiving side, map() checks for the write and
 * shrink seals, reads the size with fstat and maps the file read-only; the mapping unmaps its
 * region when it is destroyed or moved over.
 */
#include "core/sealed-memory-file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace vitrova::core {

namespace {

constexpr int k_seals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

// Reads errno, so it must be called right after the failing system call, before anything else can
// change errno.
Error system_error(const char* what) {
    return make_error(ErrorCode::io, std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

Result<SealedMemoryFileWriter> SealedMemoryFileWriter::create(const char* name) {
    FileDescriptor file(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!file.valid()) {
        return system_error("the memory file cannot be made");
    }
    return SealedMemoryFileWriter(std::move(file));
}

Result<void> SealedMemoryFileWriter::append(std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked or be interrupted; the loop resumes after EINTR
        // and after each short write until every byte is in, counting them in m_size.
        const ssize_t written = ::write(m_file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return system_error("the memory file cannot be written");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        m_size += static_cast<std::size_t>(written);
    }
    return {};
}

Result<FileDescriptor> SealedMemoryFileWriter::seal() && {
    if (::fcntl(m_file.get(), F_ADD_SEALS, k_seals) != 0) {
        return system_error("the memory file cannot be sealed");
    }
    return std::move(m_file);
}

Result<SealedMemoryMapping> SealedMemoryMapping::map(const FileDescriptor& file) {
    const int seals = ::fcntl(file.get(), F_GET_SEALS);
    // A failing F_GET_SEALS counts the same as missing seals.
    if (seals < 0 || (seals & (F_SEAL_WRITE | F_SEAL_SHRINK)) != (F_SEAL_WRITE | F_SEAL_SHRINK)) {
        return make_error(ErrorCode::not_allowed, "the memory file is not sealed");
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return system_error("the memory file cannot be read");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap refuses a zero length, so an empty file gets a mapping with no address, whose bytes()
    // is empty.
    if (size == 0) {
        return SealedMemoryMapping(nullptr, 0);
    }
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.get(), 0);
    if (data == MAP_FAILED) {
        return system_error("the memory file cannot be mapped");
    }
    return SealedMemoryMapping(static_cast<const char*>(data), size);
}

SealedMemoryMapping::SealedMemoryMapping(SealedMemoryMapping&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

SealedMemoryMapping& SealedMemoryMapping::operator=(SealedMemoryMapping&& other) noexcept {
    if (this != &other) {
        // The region held before the move is released first, so assigning over a live mapping does
        // not leak it.
        unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SealedMemoryMapping::~SealedMemoryMapping() {
    unmap();
}

void SealedMemoryMapping::unmap() noexcept {
    if (m_data != nullptr) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): munmap takes the address as void*
        ::munmap(const_cast<char*>(m_data), m_size);
        m_data = nullptr;
        m_size = 0;
    }
}

}  // namespace vitrova::core
