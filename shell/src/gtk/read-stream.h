#pragma once

// Reads a GInputStream to its end. A read that fails is an error, never a
// shorter result: a file write's bytes must arrive whole or not at all.

#include <gio/gio.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/result.h"
#include "gtk/object-ptr.h"

namespace vitrova::gtk {

[[nodiscard]] inline core::Result<std::vector<std::byte>> read_to_end(GInputStream* stream) {
    std::vector<std::byte> bytes;
    std::vector<std::byte> chunk(std::size_t{64} * 1024);
    for (;;) {
        ErrorPtr error;
        const gssize read = g_input_stream_read(stream, chunk.data(), chunk.size(), nullptr, error.out());
        if (read < 0) {
            return core::make_error(
                core::ErrorCode::io,
                std::string("the body cannot be read: ") + (error ? error.get()->message : "unknown error"));
        }
        if (read == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
}

}  // namespace vitrova::gtk
