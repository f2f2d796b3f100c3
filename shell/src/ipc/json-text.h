#pragma once

// JSON text written straight from the bytes it stands for, exactly as nlohmann::json's dump() writes
// it (no ASCII escapes, lower-case \u00xx for the other control characters), so that the page reads
// the same text whichever writes it; and its length, known before a byte is written, so that an
// answer can be measured against its limit before its memory is spent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vitrova::ipc {

// The length of `text` as a JSON string, quotes included; nullopt when it is not UTF-8.
[[nodiscard]] std::optional<std::size_t> json_string_bytes(std::string_view text) noexcept;
// Appends `text` as a JSON string; it must be UTF-8 (json_string_bytes said so).
void append_json_string(std::string& out, std::string_view text);

// The length of `bytes` as a JSON array of byte values, "[1,2,3]".
[[nodiscard]] std::size_t json_byte_array_bytes(std::span<const std::uint8_t> bytes) noexcept;
// The least that length can be for `count` bytes: one digit each.
[[nodiscard]] constexpr std::size_t least_json_byte_array_bytes(std::size_t count) noexcept {
    return count == 0 ? 2 : 2 * count + 1;
}
void append_json_byte_array(std::string& out, std::span<const std::uint8_t> bytes);

// Bytes from the space to the tilde only: such a text may travel apart (element-text.h).
[[nodiscard]] bool is_printable_ascii(std::string_view text) noexcept;

}  // namespace vitrova::ipc
