#pragma once

// A file in memory (memfd) that is written once and then sealed, so that no
// process holding it can change its bytes or its size afterwards; and a
// read-only mapping of such a file on the receiving side. Large answers go to
// the web process this way, without passing through a pipe 8 KB at a time.

#include <cstddef>
#include <string_view>

#include "core/file-descriptor.h"
#include "core/result.h"

namespace vitrova::core {

class SealedMemoryFileWriter {
public:
    // `name` shows in /proc/PID/fd of the processes that hold the file.
    [[nodiscard]] static Result<SealedMemoryFileWriter> create(const char* name);

    [[nodiscard]] Result<void> append(std::string_view bytes);
    [[nodiscard]] std::size_t size() const noexcept { return m_size; }

    // Seals the file against any write, growth or shrinking and hands it over.
    [[nodiscard]] Result<FileDescriptor> seal() &&;

private:
    explicit SealedMemoryFileWriter(FileDescriptor file) : m_file(std::move(file)) {}

    FileDescriptor m_file;
    std::size_t m_size{0};
};

class SealedMemoryMapping {
public:
    // Maps the whole file for reading; refuses a file that is not sealed against writes and
    // shrinking, since a file cut short under a mapping would fault on the next read.
    [[nodiscard]] static Result<SealedMemoryMapping> map(const FileDescriptor& file);

    SealedMemoryMapping(SealedMemoryMapping&& other) noexcept;
    SealedMemoryMapping& operator=(SealedMemoryMapping&& other) noexcept;
    SealedMemoryMapping(const SealedMemoryMapping&) = delete;
    SealedMemoryMapping& operator=(const SealedMemoryMapping&) = delete;
    ~SealedMemoryMapping();

    [[nodiscard]] std::string_view bytes() const noexcept { return {m_data, m_size}; }

private:
    SealedMemoryMapping(const char* data, std::size_t size) noexcept : m_data(data), m_size(size) {}
    void unmap() noexcept;

    const char* m_data{nullptr};
    std::size_t m_size{0};
};

}  // namespace vitrova::core
