/*
 * Tests prepare_answer, which returns either a single text piece for the reply route or, for a
 * large value, a sealed memory file cut into pieces at the offsets in piece_ends. pieces_of maps
 * that file with SealedMemoryMapping and slices it by those offsets, as the reader would. k_sizes
 * sets small thresholds so that modest test data crosses them. The last test shows that mapping
 * refuses a memory file without seals.
 */
#include "ipc/shared-answer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/sealed-memory-file.h"

namespace vitrova::ipc {
namespace {

// With these sizes, a 97-character string stays on the reply route while a 5000-character text is
// shared, and forty short rows split into several pieces.
constexpr SharedAnswerSizes k_sizes{.shared_from = 100, .piece_bytes = 300};

nlohmann::json rows(int count, std::size_t photo_bytes) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Each row holds an id and a photo made of photo_bytes copies of one letter, cycling from
        // a to z.
        list.push_back({{"id", i}, {"photo", std::string(photo_bytes, static_cast<char>('a' + i % 26))}});
    }
    return list;
}

// The pieces of a shared answer as the extension sees them.
std::vector<std::string> pieces_of(const SharedAnswer& answer) {
    core::Result<core::SealedMemoryMapping> mapping = core::SealedMemoryMapping::map(answer.file);
    EXPECT_TRUE(mapping.ok()) << (mapping.ok() ? "" : mapping.error().message);
    if (!mapping) {
        return {};
    }
    std::vector<std::string> pieces;
    std::uint64_t start = 0;
    // piece_ends holds running end offsets, so each piece spans from the previous end to its own.
    // The check after the loop requires the last end to equal the file size.
    for (const std::uint64_t end : answer.piece_ends) {
        pieces.emplace_back(mapping.value().bytes().substr(start, end - start));
        start = end;
    }
    EXPECT_EQ(start, mapping.value().bytes().size()) << "the last piece ends with the file";
    return pieces;
}

TEST(PrepareAnswer, SmallAnswersAndErrorsKeepToTheReplyRoute) {
    // A value is sent as "=" followed by its JSON, an error as "!" followed by its message, and
    // only that expected prefix is compared. The last array holds a lone byte that is not valid
    // UTF-8, so even at over 200 bytes it becomes a one-piece error.
    const std::vector<std::pair<Answer, std::string>> cases{
        {Answer(nlohmann::json::array({1, "iki"})), R"(=[1,"iki"])"},
        {Answer(nlohmann::json(std::string(97, 'x'))), "=\"" + std::string(97, 'x') + "\""},
        {Answer(core::make_error(core::ErrorCode::not_found, "command x not found")), "!command x not found"},
        {Answer(nlohmann::json::array({std::string(200, 'a'), "\xc3"})), "!"},
    };
    for (const auto& [answer, expected] : cases) {
        const OutgoingAnswer outgoing = prepare_answer(answer, k_sizes, "7");
        const auto* pieces = std::get_if<std::vector<std::string>>(&outgoing);
        ASSERT_NE(pieces, nullptr) << expected;
        ASSERT_EQ(pieces->size(), 1U);
        EXPECT_EQ(pieces->front().substr(0, expected.size()), expected);
    }
}

TEST(PrepareAnswer, LargeAnswersGoSealedInPiecesOfWholeElements) {
    const nlohmann::json list = rows(40, 50);
    OutgoingAnswer outgoing = prepare_answer(Answer(list), k_sizes, "7");
    auto* shared = std::get_if<SharedAnswer>(&outgoing);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->shape, PieceShape::elements);
    const std::vector<std::string> pieces = pieces_of(*shared);
    ASSERT_GT(pieces.size(), 4U);
    nlohmann::json back = nlohmann::json::array();
    for (const std::string& piece : pieces) {
        // Pieces end only between whole elements, so a piece can pass piece_bytes by at most one
        // element, and each row here is about 70 bytes.
        EXPECT_LT(piece.size(), k_sizes.piece_bytes + 100) << "about the piece size: one element past it";
        // Each piece parses on its own as a JSON array, and joining their elements gives back the
        // original list.
        for (const nlohmann::json& element : nlohmann::json::parse(piece)) {
            back.push_back(element);
        }
    }
    EXPECT_EQ(back, list);

    // Sealed: neither this process nor the reader can change the bytes or the size.
    EXPECT_EQ(::write(shared->file.get(), "x", 1), -1);
    EXPECT_NE(::ftruncate(shared->file.get(), 1), 0);
    const int seals = ::fcntl(shared->file.get(), F_GET_SEALS);
    // Only these four bits are masked, so any further seals do not fail the test; F_SEAL_SEAL
    // means the set of seals can no longer change.
    EXPECT_EQ(seals & (F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL),
              F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);

    OutgoingAnswer whole =
        prepare_answer(Answer(nlohmann::json{{"text", std::string(5000, 'w')}}), k_sizes, "8");
    auto* one = std::get_if<SharedAnswer>(&whole);
    ASSERT_NE(one, nullptr) << "a large value that is not an array is shared too, in one piece";
    EXPECT_EQ(one->shape, PieceShape::whole);
    const std::vector<std::string> single = pieces_of(*one);
    ASSERT_EQ(single.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(single.front()).at("text"), std::string(5000, 'w'));
}

TEST(SealedMemoryMapping, RefusesAFileThatIsNotSealed) {
    core::Result<core::SealedMemoryFileWriter> writer = core::SealedMemoryFileWriter::create("test");
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer.value().append("[1]").ok());
    // This file is made without MFD_ALLOW_SEALING but holds the same "[1]", so the refusal depends
    // only on the missing seals.
    const core::FileDescriptor unsealed(::memfd_create("test", MFD_CLOEXEC));
    ASSERT_TRUE(unsealed.valid());
    ASSERT_EQ(::write(unsealed.get(), "[1]", 3), 3);
    const core::Result<core::SealedMemoryMapping> refused = core::SealedMemoryMapping::map(unsealed);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "the memory file is not sealed");

    // seal is called on an rvalue writer, so the writer is used up, and the returned descriptor is
    // one that map accepts.
    core::Result<core::FileDescriptor> sealed = std::move(writer).value().seal();
    ASSERT_TRUE(sealed.ok());
    const core::Result<core::SealedMemoryMapping> mapped = core::SealedMemoryMapping::map(sealed.value());
    ASSERT_TRUE(mapped.ok());
    EXPECT_EQ(mapped.value().bytes(), "[1]");
}

}  // namespace
}  // namespace vitrova::ipc
