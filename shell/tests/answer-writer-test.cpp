/*
 * Tests AnswerWriter and SealedMemoryMapping. AnswerWriter ends a command's answer as one whole
 * text, as a failure text, or as sealed memory-file batches handed to a sink for the extension's
 * route. SealedMemoryMapping reads such a batch back. Helpers build rows of photos, turn each row
 * into an ElementText for add(), and split a mapped batch into its pieces. SharedWriting collects
 * the batches and can report that the answer's taker is gone. Each test adds elements, calls
 * finish() once, and checks which AnswerEnd alternative comes back.
 */
#include "ipc/answer-writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/sealed-memory-file.h"

namespace vitrova::ipc {
namespace {

// Tiny sizes let a few rows cross each threshold: answers of 100 bytes or more are shared, pieces
// close near 300 bytes and batches near 1,000.
constexpr AnswerSizes k_sizes{.shared_from = 100, .piece_bytes = 300, .batch_bytes = 1000};

// With 50-byte photos a row serialises to about 70 bytes, so 60 rows come to about 4,000 bytes.
// The letter cycles so that neighbouring rows differ.
nlohmann::json rows(int count, std::size_t photo_bytes) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", i}, {"photo", std::string(photo_bytes, static_cast<char>('a' + i % 26))}});
    }
    return list;
}

// A failed conversion is recorded as a test failure and yields an empty ElementText, so the test
// keeps running.
ElementText text_of(const nlohmann::json& element) {
    core::Result<ElementText> text = element_text(element);
    EXPECT_TRUE(text.ok());
    return text ? std::move(text).value() : ElementText{};
}

// The pieces of a batch as the extension sees them.
std::vector<std::string> pieces_of(const AnswerBatch& batch) {
    core::Result<core::SealedMemoryMapping> mapping = core::SealedMemoryMapping::map(batch.file);
    EXPECT_TRUE(mapping.ok()) << (mapping.ok() ? "" : mapping.error().message);
    if (!mapping) {
        return {};
    }
    std::vector<std::string> pieces;
    std::uint64_t start = 0;
    // piece_ends are running offsets into the file: ends {3, 7} give the pieces [0, 3) and [3, 7).
    for (const std::uint64_t end : batch.piece_ends) {
        pieces.emplace_back(mapping.value().bytes().substr(start, end - start));
        start = end;
    }
    EXPECT_EQ(start, mapping.value().bytes().size()) << "the last piece ends with the file";
    return pieces;
}

// A writer for the extension's route with the batches it handed on; once `wanted` is false the
// answer's taker is gone.
struct SharedWriting {
    std::vector<AnswerBatch> batches;
    bool wanted{true};
    // The sink's return value tells the writer whether anyone still takes the answer. The lambda
    // captures this, so it stays valid only while the object stays where it was built.
    AnswerWriter writer{k_sizes, [this](AnswerBatch batch) {
                            batches.push_back(std::move(batch));
                            return wanted;
                        }};
};

TEST(AnswerWriter, SmallAnswersAndAnswersForAPageWithoutTheExtensionAreWhole) {
    // The 97 x's serialise to 99 bytes with their quotes, one byte under shared_from, so they stay
    // whole.
    const std::vector<std::pair<Answer, std::string>> cases{
        {Answer(nlohmann::json::array({1, "iki"})), R"([1,"iki"])"},
        {Answer(nlohmann::json(std::string(97, 'x'))), "\"" + std::string(97, 'x') + "\""},
    };
    for (const auto& [answer, expected] : cases) {
        SharedWriting writing;
        const AnswerEnd end = writing.writer.finish(answer);
        const auto* whole = std::get_if<WholeAnswer>(&end);
        ASSERT_NE(whole, nullptr) << expected;
        EXPECT_EQ(whole->text, expected);
        EXPECT_TRUE(writing.batches.empty());
    }
    // Without a way to the extension even a large answer, given by elements and then the rest, is
    // one text.
    const nlohmann::json list = rows(10, 100);
    // Without a sink there is only the whole route, so ten rows of about 120 bytes each still end
    // as one text, although they pass every size.
    AnswerWriter whole_only(k_sizes);
    for (std::size_t i = 0; i < 6; ++i) {
        whole_only.add(text_of(list[i]));
    }
    nlohmann::json rest = nlohmann::json::array();
    for (std::size_t i = 6; i < list.size(); ++i) {
        rest.push_back(list[i]);
    }
    // The rest given to finish follows the elements added before it, so the parsed text equals the
    // full list.
    const AnswerEnd end = whole_only.finish(rest);
    const auto* whole = std::get_if<WholeAnswer>(&end);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(nlohmann::json::parse(whole->text), list);
}

TEST(AnswerWriter, ASmallAnswerWithTextsThatTravelApartIsShared) {
    // Its texts are pieces of their own, which only the extension's route carries.
    const nlohmann::json list =
        nlohmann::json::array({{{"id", 1}, {"photo", std::string(k_apart_text_bytes, 'p')}}});
    // Every size is 1 MiB, so only the text that travels apart can make this answer shared.
    const AnswerSizes sizes{.shared_from = 1U << 20, .piece_bytes = 1U << 20, .batch_bytes = 1U << 20};
    std::vector<AnswerBatch> batches;
    AnswerWriter writer(sizes, [&batches](AnswerBatch batch) {
        batches.push_back(std::move(batch));
        return true;
    });
    const AnswerEnd end = writer.finish(list);
    ASSERT_TRUE(std::holds_alternative<BatchesEnd>(end));
    ASSERT_EQ(batches.size(), 1U);
    const std::vector<std::string> pieces = pieces_of(batches.front());
    // One piece for the element and one for its photo, which travels as a piece of its own.
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces.back(), std::string(k_apart_text_bytes, 'p'));
}

TEST(AnswerWriter, LargeAnswersGoInSealedBatchesAsTheyAreWritten) {
    const nlohmann::json list = rows(60, 50);
    SharedWriting writing;
    for (const nlohmann::json& row : list) {
        writing.writer.add(text_of(row));
    }
    // Batches are handed on during add(), before finish() is called.
    ASSERT_FALSE(writing.batches.empty()) << "full batches go before the answer ends";
    const AnswerEnd end = writing.writer.finish(nlohmann::json::array());
    ASSERT_TRUE(std::holds_alternative<BatchesEnd>(end));
    EXPECT_EQ(std::get<BatchesEnd>(end).shape, PieceShape::elements);
    ASSERT_GT(writing.batches.size(), 2U);

    nlohmann::json back = nlohmann::json::array();
    for (std::size_t i = 0; i < writing.batches.size(); ++i) {
        const AnswerBatch& batch = writing.batches[i];
        // Only the final batch is marked last.
        EXPECT_EQ(batch.last, i + 1 == writing.batches.size());
        for (const std::string& piece : pieces_of(batch)) {
            // A piece closes once it passes piece_bytes, so it can overrun by at most one row of
            // about 70 bytes; 400 leaves room for that.
            EXPECT_LT(piece.size(), k_sizes.piece_bytes + 100) << "about the piece size: one element past it";
            for (const nlohmann::json& element : nlohmann::json::parse(piece)) {
                back.push_back(element);
            }
        }
        // Sealed: neither this process nor the reader can change the bytes or the size.
        EXPECT_EQ(::write(batch.file.get(), "x", 1), -1);
        EXPECT_NE(::ftruncate(batch.file.get(), 1), 0);
        const int seals = ::fcntl(batch.file.get(), F_GET_SEALS);
        EXPECT_EQ(seals & (F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL),
                  F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    }
    EXPECT_EQ(back, list) << "every element once, in order";

    // An answer given whole and not an array is shared too, as one piece.
    SharedWriting whole;
    // At 5,000 bytes the object is far above shared_from, yet it is not an array, so it goes as a
    // single piece.
    const AnswerEnd one = whole.writer.finish(nlohmann::json{{"text", std::string(5000, 'w')}});
    ASSERT_TRUE(std::holds_alternative<BatchesEnd>(one));
    EXPECT_EQ(std::get<BatchesEnd>(one).shape, PieceShape::whole);
    ASSERT_EQ(whole.batches.size(), 1U);
    EXPECT_TRUE(whole.batches.front().last);
    const std::vector<std::string> single = pieces_of(whole.batches.front());
    ASSERT_EQ(single.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(single.front()).at("text"), std::string(5000, 'w'));
}

TEST(AnswerWriter, AFailureAfterBatchesWentVoidsTheWholeAnswer) {
    // One case is a failed statement and one is a string holding a lone UTF-8 lead byte; either
    // must void what was already sent.
    const struct {
        const char* what;
        Answer end;
        std::string text;
    } cases[] = {
        {"the statement failed", core::make_error(core::ErrorCode::database, "integer overflow"),
         "integer overflow"},
        {"a text that is not UTF-8", nlohmann::json::array({"\xc3", "ok"}), "UTF-8"},
    };
    for (const auto& failing : cases) {
        SharedWriting writing;
        for (nlohmann::json& row : rows(30, 50)) {
            writing.writer.add(text_of(row));
        }
        // Batches already handed stay handed; the failure must not add any more.
        const std::size_t handed = writing.batches.size();
        ASSERT_GT(handed, 0U) << failing.what;
        const AnswerEnd end = writing.writer.finish(failing.end);
        const auto* failed = std::get_if<FailedAnswer>(&end);
        ASSERT_NE(failed, nullptr) << failing.what;
        EXPECT_NE(failed->text.find(failing.text), std::string::npos) << failed->text;
        EXPECT_EQ(writing.batches.size(), handed) << failing.what << ": nothing more is handed on";
    }

    // Nobody takes the answer any more: the writer stops at the batch that heard it.
    SharedWriting abandoned;
    // The sink refuses the first batch it gets, so the writer must send nothing after it.
    abandoned.wanted = false;
    for (nlohmann::json& row : rows(60, 50)) {
        abandoned.writer.add(text_of(row));
    }
    EXPECT_EQ(abandoned.batches.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<FailedAnswer>(abandoned.writer.finish(nlohmann::json::array())));

    // Without a sink and with nothing added, a failure's text is the error message unchanged.
    AnswerWriter small(k_sizes);
    const AnswerEnd refused =
        small.finish(core::make_error(core::ErrorCode::not_found, "command x not found"));
    ASSERT_TRUE(std::holds_alternative<FailedAnswer>(refused));
    EXPECT_EQ(std::get<FailedAnswer>(refused).text, "command x not found");
}

TEST(AnswerWriter, AnAnswerPastItsLimitFailsWhileItIsWritten) {
    // most_bytes caps the answer at 2,000 bytes, about half of the 60 rows.
    const AnswerSizes sizes{.shared_from = 100, .piece_bytes = 300, .batch_bytes = 1000, .most_bytes = 2000};
    const nlohmann::json list = rows(60, 50);  // about 4,000 bytes of text
    for (const bool extension : {true, false}) {
        std::vector<AnswerBatch> batches;
        AnswerWriter::BatchSink sink = [&batches](AnswerBatch batch) {
            batches.push_back(std::move(batch));
            return true;
        };
        // The same limit must hold with and without a sink.
        AnswerWriter by_elements(sizes, extension ? std::move(sink) : nullptr);
        for (const nlohmann::json& row : list) {
            by_elements.add(text_of(row));
        }
        const AnswerEnd end = by_elements.finish(nlohmann::json::array());
        ASSERT_TRUE(std::holds_alternative<FailedAnswer>(end)) << extension;
        EXPECT_EQ(std::get<FailedAnswer>(end).text, answer_too_large(2000).message);
        // With batches of about 1,000 bytes, stopping at 2,000 leaves at most two batches handed.
        EXPECT_LT(batches.size(), 3U) << "writing stopped at the limit";

        // Given whole, a list and a value of another kind alike.
        for (const nlohmann::json& whole : {list, nlohmann::json{{"text", std::string(3000, 'w')}}}) {
            AnswerWriter writer(
                sizes, extension ? AnswerWriter::BatchSink([](AnswerBatch) { return true; }) : nullptr);
            EXPECT_TRUE(std::holds_alternative<FailedAnswer>(writer.finish(whole))) << extension;
        }
        AnswerWriter fits(sizes, nullptr);
        // Ten rows come to about 700 bytes, under the limit; with no sink they end whole.
        EXPECT_TRUE(std::holds_alternative<WholeAnswer>(fits.finish(rows(10, 50)))) << "about 700 bytes";
    }
}

TEST(SealedMemoryMapping, RefusesAFileThatIsNotSealed) {
    core::Result<core::SealedMemoryFileWriter> writer = core::SealedMemoryFileWriter::create("test");
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer.value().append("[1]").ok());
    // A memory file written directly, with no seals applied, must be refused by map.
    const core::FileDescriptor unsealed(::memfd_create("test", MFD_CLOEXEC));
    ASSERT_TRUE(unsealed.valid());
    ASSERT_EQ(::write(unsealed.get(), "[1]", 3), 3);
    const core::Result<core::SealedMemoryMapping> refused = core::SealedMemoryMapping::map(unsealed);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "the memory file is not sealed");

    // seal consumes the writer and returns a descriptor that map accepts.
    core::Result<core::FileDescriptor> sealed = std::move(writer).value().seal();
    ASSERT_TRUE(sealed.ok());
    const core::Result<core::SealedMemoryMapping> mapped = core::SealedMemoryMapping::map(sealed.value());
    ASSERT_TRUE(mapped.ok());
    EXPECT_EQ(mapped.value().bytes(), "[1]");
}

}  // namespace
}  // namespace vitrova::ipc
