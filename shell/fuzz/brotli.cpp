// The embedded files' decompression:
// - the input compressed by libbrotli's encoder (quality and window from its first byte) comes back
//   whole; cut short by one byte or followed by one more, the stream is refused;
// - the input itself read as a stream never crashes or reads past its end (AddressSanitizer), and
//   when it decodes, libbrotli's one-shot decoder agrees.

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <cstdint>
#include <span>
#include <vector>

#include "assets/brotli-decoder.h"
#include "property.h"

namespace {

using vitrova::fuzz::require;
using Bytes = std::vector<std::uint8_t>;

Bytes compress(std::span<const std::uint8_t> plain, int quality, int window) {
    std::size_t size = BrotliEncoderMaxCompressedSize(plain.size());
    Bytes stream(size == 0 ? 64 : size);
    size = stream.size();
    require(BrotliEncoderCompress(quality, window, BROTLI_MODE_GENERIC, plain.size(), plain.data(), &size,
                                  stream.data()) == BROTLI_TRUE,
            "libbrotli compresses the input");
    stream.resize(size);
    return stream;
}

// The decompressor on exactly these bytes, in a buffer of their size so that a read past the end is seen.
std::optional<Bytes> decompress(const Bytes& stream) {
    return vitrova::assets::brotli_decompress(std::span<const std::uint8_t>(stream.data(), stream.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);

    const std::optional<Bytes> garbage = vitrova::assets::brotli_decompress(input);
    if (garbage) {
        Bytes expected(garbage->size() + 1);
        std::size_t expected_size = expected.size();
        require(BrotliDecoderDecompress(size, data, &expected_size, expected.data()) ==
                        BROTLI_DECODER_RESULT_SUCCESS &&
                    expected_size == garbage->size() &&
                    std::equal(garbage->begin(), garbage->end(), expected.begin()),
                "a stream decodes as libbrotli's one-shot decoder decodes it");
    }

    // The two slowest qualities only on small inputs, so that a run stays quick.
    const int quality = size > 0 ? data[0] % (size < 256 ? 12 : 10) : 5;
    // Windows up to 64 KiB: the encoder's tables grow with the window, and a larger one only slows
    // each run (the seeds' streams of 4 MiB windows reach the decoder as they are).
    const int window = size > 0 ? BROTLI_MIN_WINDOW_BITS + data[0] / 12 % 7 : 16;
    Bytes stream = compress(input, quality, window);
    const std::optional<Bytes> plain = decompress(stream);
    require(plain && std::equal(plain->begin(), plain->end(), input.begin(), input.end()),
            "a compressed input comes back whole");

    Bytes longer = stream;
    longer.push_back(data != nullptr && size > 0 ? data[size - 1] : 0);
    require(!decompress(longer), "a stream followed by another byte is refused");
    Bytes shorter(stream.begin(), stream.end() - 1);
    require(!decompress(shorter), "a stream cut short is refused");
    return 0;
}
