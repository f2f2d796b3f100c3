// The answer writer and the element cutter on any JSON value (the input's text), cut into small
// pieces: the pieces put back together, whole or from the shared files, are the original value. An
// array value goes both whole and element by element, to a page with and without the extension.

#include "ipc/answer-pieces.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/sealed-memory-file.h"
#include "ipc/answer-writer.h"
#include "ipc/call-protocol.h"
#include "ipc/element-text.h"
#include "ipc/json-text.h"
#include "property.h"

namespace {

using namespace vitrova;
using fuzz::require;
using nlohmann::json;

// Parsing without exceptions turns a malformed piece into a discarded value, which require then
// reports together with the piece's text, so no exception leaves the fuzz target.
json parse(std::string_view text) {
    json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    require(!value.is_discarded(), "every piece is JSON text", std::string(text));
    return value;
}

// The elements of pieces of the "elements" shape, their texts that travelled apart put back.
json join_elements(const std::vector<std::string>& pieces) {
    // A piece is either a plain JSON array of elements, or it starts with the apart-texts marker.
    // In that case a JSON list of [element index, member name] pairs runs up to the first newline,
    // and the elements array follows it with null where those texts belong. The texts come as the
    // next pieces, one per pair, in the list's order.
    json joined = json::array();
    for (std::size_t i = 0; i < pieces.size();) {
        // i also advances for each text apart below, so the pieces taken as texts are never read
        // again as pieces of elements.
        const std::string& piece = pieces[i++];
        json elements;
        if (piece.starts_with(ipc::k_apart_texts_marker)) {
            const std::size_t line = piece.find('\n');
            require(line != std::string::npos, "a piece with texts apart has its list on a line");
            // The list lies between the piece's first character and its first newline, and the
            // elements array is everything after that newline.
            const json members = parse(std::string_view(piece).substr(1, line - 1));
            elements = parse(std::string_view(piece).substr(line + 1));
            for (const json& member : members) {
                require(i < pieces.size(), "every text apart has its piece");
                // at() throws on an index or a member name the elements lack, so a list that
                // points outside the array fails the run instead of creating a new slot.
                json& slot = elements.at(member.at(0).get<std::size_t>()).at(member.at(1).get<std::string>());
                require(slot.is_null(), "a text apart leaves null in its place");
                // The piece is taken as the text's content itself, not as JSON text, so it is not
                // parsed.
                slot = pieces[i++];
            }
        } else {
            elements = parse(piece);
        }
        require(elements.is_array(), "a piece of elements is an array", piece);
        for (json& element : elements) {
            joined.push_back(std::move(element));
        }
    }
    return joined;
}

// apart_bytes is passed through to element_text unchanged. Any element of a value that parsed must
// be writable, so a failure stops the run.
ipc::ElementText element_of(const json& element, std::size_t apart_bytes) {
    core::Result<ipc::ElementText> text = ipc::element_text(element, apart_bytes);
    require(text.ok(), "an element of JSON text is written");
    return std::move(text).value();
}

// add may hand back finished pieces after any element, and the rvalue finish hands back whatever
// is still held. All of them in arrival order must rebuild the array through join_elements.
void check_element_cutter(const json& value, std::size_t piece_bytes, std::size_t apart_bytes) {
    ipc::ElementCutter cutter(piece_bytes);
    std::vector<std::string> pieces;
    for (const json& element : value) {
        for (std::string& piece : cutter.add(element_of(element, apart_bytes))) {
            pieces.push_back(std::move(piece));
        }
    }
    for (std::string& piece : std::move(cutter).finish()) {
        pieces.push_back(std::move(piece));
    }
    require(join_elements(pieces) == value, "the cut elements make the original array", value.dump());
}

// Texts written straight from their bytes, as the SQL bridge writes a row's, read as dump() writes them.
void check_json_texts(const json& value) {
    // Arrays and objects recurse, so that strings at any depth are checked; numbers, booleans and
    // null have nothing to check.
    if (value.is_structured()) {
        for (const json& member : value) {
            check_json_texts(member);
        }
        return;
    }
    if (!value.is_string()) {
        return;
    }
    const std::string& text = value.get_ref<const std::string&>();
    std::string written;
    ipc::append_json_string(written, text);
    // With dump(-1, ' ', false) there is no indentation and ensure_ascii is off, so non-ASCII text
    // stays raw UTF-8, and append_json_string must match that byte for byte.
    require(written == value.dump(-1, ' ', false), "a text is written as dump() writes it", text);
    require(ipc::json_string_bytes(text) == written.size(), "a text's length is known before it is written");
    // Each byte of the text is read as an unsigned value, so "é" in UTF-8 is written as the list
    // [195,169].
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    std::string array;
    ipc::append_json_byte_array(array, bytes);
    require(array == json(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).dump(),
            "bytes are written as a list of their values");
    // The exact measure must equal the written size. The least measure depends only on the count,
    // so it must not exceed the real size for any content of that length.
    require(ipc::json_byte_array_bytes(bytes) == array.size() &&
                ipc::least_json_byte_array_bytes(bytes.size()) <= array.size(),
            "a list of bytes is measured before it is written");
}

void check_answer_writer(const json& value, std::size_t piece_bytes, std::size_t apart_bytes,
                         bool by_elements, bool extension) {
    // For example, piece_bytes 5 gives shared_from 10 and batch_bytes 15.
    const ipc::AnswerSizes sizes{
        .shared_from = piece_bytes * 2, .piece_bytes = piece_bytes, .batch_bytes = piece_bytes * 3};
    std::vector<std::string> shared;
    bool ended = false;
    // Each batch's sealed file is mapped and cut at piece_ends, and the pieces are collected in
    // arrival order. The ends must rise, stay within the file and end exactly at its size.
    ipc::AnswerWriter::BatchSink batches = [&](ipc::AnswerBatch batch) {
        require(!ended, "no batch follows the last");
        // ended records whether this batch was the last, so any later batch fails the check above.
        ended = batch.last;
        const core::Result<core::SealedMemoryMapping> mapping = core::SealedMemoryMapping::map(batch.file);
        require(mapping.ok(), "a batch is a sealed file");
        const std::string_view bytes = mapping.value().bytes();
        std::uint64_t start = 0;
        for (const std::uint64_t end : batch.piece_ends) {
            require(start <= end && end <= bytes.size(), "a batch's pieces lie inside its file");
            shared.emplace_back(bytes.substr(start, end - start));
            start = end;
        }
        require(start == bytes.size(), "a batch's pieces fill its file");
        return true;
    };
    // Without the extension the writer has no sink, so a shared end fails the check further down.
    ipc::AnswerWriter writer(sizes, extension ? std::move(batches) : nullptr);
    json rest = value;
    // By elements, each element goes through add and finish receives an empty array; otherwise
    // finish receives the whole value.
    if (by_elements) {
        rest = json::array();
        for (const json& element : value) {
            writer.add(element_of(element, apart_bytes));
        }
    }
    const ipc::AnswerEnd end = writer.finish(std::move(rest));
    require(!std::holds_alternative<ipc::FailedAnswer>(end), "an answer of JSON text does not fail");
    json joined;
    if (const auto* whole = std::get_if<ipc::WholeAnswer>(&end)) {
        require(shared.empty(), "an answer is either whole or shared");
        joined = parse(whole->text);
    } else {
        require(extension, "only a page with the extension gets shared answers");
        require(ended, "a shared answer's last batch says so");
        // std::get throws if the end is neither a failure nor a whole answer nor a BatchesEnd.
        const ipc::PieceShape shape = std::get<ipc::BatchesEnd>(end).shape;
        if (shape == ipc::PieceShape::whole) {
            require(shared.size() == 1, "a whole shared answer is one piece");
            joined = parse(shared.front());
        } else {
            joined = join_elements(shared);
        }
    }
    require(joined == value, "the written pieces make the original value", value.dump());
}

}  // namespace

// An empty input has no byte to pick the sizes from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the sizes, the rest is the value.
    const std::size_t piece_bytes = 1 + data[0] % 32;
    // A first byte of 70 gives piece_bytes 1 + 70 % 32 = 7 and apart_bytes 1 + 70 / 32 = 3. The
    // ranges are 1 to 32 and 1 to 8.
    const std::size_t apart_bytes = 1 + data[0] / 32;
    const json value = json::parse(fuzz::as_text(data + 1, size - 1), nullptr, /*allow_exceptions=*/false);
    // A number beyond a double's range reads as infinite, which JSON text cannot carry at all.
    if (value.is_discarded() || json::parse(value.dump(), nullptr, false) != value) {
        return 0;
    }
    check_json_texts(value);
    // An array runs the writer four times: whole and by elements, each with and without the
    // extension.
    for (const bool extension : {true, false}) {
        check_answer_writer(value, piece_bytes, apart_bytes, /*by_elements=*/false, extension);
        if (value.is_array()) {
            check_answer_writer(value, piece_bytes, apart_bytes, /*by_elements=*/true, extension);
        }
    }
    if (value.is_array()) {
        check_element_cutter(value, piece_bytes, apart_bytes);
    }
    return 0;
}
