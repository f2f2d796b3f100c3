/*
 * Decompresses one whole brotli stream with the streaming decoder. All input is fed at once, and
 * the output buffer doubles whenever the decoder runs out of room. Any outcome but a clean end
 * with no input left over yields nothing.
 */
#include "assets/brotli-decoder.h"

#include <brotli/decode.h>

#include <algorithm>

#include "core/unique-handle.h"

namespace vitrova::assets {

namespace {

using DecoderHandle = core::UniqueHandle<BrotliDecoderState, &BrotliDecoderDestroyInstance>;

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream) {
    DecoderHandle decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::nullopt;
    }

    // The first capacity is the compressed size; it doubles as output arrives.
    std::vector<std::uint8_t> plain(std::max<std::size_t>(stream.size(), 64));
    std::size_t available_in = stream.size();
    const std::uint8_t* next_in = stream.data();
    std::size_t produced = 0;

    for (;;) {
        // Each pass gives the decoder only the unused tail after what was produced so far.
        std::size_t available_out = plain.size() - produced;
        std::uint8_t* next_out = plain.data() + produced;
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // Counted from what is left of the tail. For example, a 64-byte buffer with 10 bytes left
        // after the call gives 54 produced, and after doubling, the next tail is 74 bytes.
        produced = plain.size() - available_out;
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                if (available_in != 0) {
                    return std::nullopt;  // bytes after the end of the stream
                }
                plain.resize(produced);
                return plain;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                plain.resize(plain.size() * 2);
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // all input given: the stream is truncated
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace vitrova::assets
