#include "gtk/read-stream.h"

#include <gtest/gtest.h>

namespace vitrova::gtk {
namespace {

ObjectPtr<GInputStream> memory_stream(const std::vector<std::byte>& bytes) {
    const BytesPtr data(g_bytes_new(bytes.data(), bytes.size()));
    return adopt(g_memory_input_stream_new_from_bytes(data.get()));
}

TEST(ReadToEnd, GivesEveryByteOfBodiesOfAnySize) {
    // Empty, and larger than one read so that the pieces must be joined in order.
    for (const std::size_t size : {std::size_t{0}, std::size_t{200} * 1024 + 7}) {
        std::vector<std::byte> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::byte>(i * 31 % 251);
        }
        const ObjectPtr<GInputStream> stream = memory_stream(bytes);
        auto read = read_to_end(stream.get());
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), bytes) << size;
    }
}

// A failing read must not pass for a shorter (here: empty) body.
TEST(ReadToEnd, AFailedReadIsAnErrorNotAShortBody) {
    const ObjectPtr<GInputStream> stream = memory_stream(std::vector<std::byte>(16, std::byte{1}));
    ASSERT_TRUE(g_input_stream_close(stream.get(), nullptr, nullptr));
    auto read = read_to_end(stream.get());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, core::ErrorCode::io);
    EXPECT_TRUE(read.error().message.starts_with("the body cannot be read: ")) << read.error().message;
}

}  // namespace
}  // namespace vitrova::gtk
