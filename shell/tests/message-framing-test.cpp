/*
 * Covers the text protocol between the page and the shell. parse_route_message reads either a call
 * message or a request for the next piece of an answer, and the reply helpers put one marker
 * character before their text. ElementCutter splits a JSON array answer into pieces between
 * elements. The local cut plays the answer writer and reassemble plays the page. Together they
 * check that any piece size gives back the same array, with long plain member texts that travel as
 * pieces of their own put back in place.
 */
#include "ipc/message-framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipc/answer-pieces.h"
#include "ipc/call-protocol.h"

namespace vitrova::ipc {
namespace {

TEST(RouteMessage, ReadsCallsAndAsksForMore) {
    // The first line picks the form, the second is the key and the third is the percent-encoded
    // command. Everything after the third line feed is the arguments.
    const auto call = parse_route_message("c\nk3y\nplugin%3Asql%7Cselect\n{\"db\":\"a\nb\"}");
    ASSERT_TRUE(call.has_value());
    const auto& parsed = std::get<CallMessage>(*call);
    EXPECT_EQ(parsed.key, "k3y");
    EXPECT_EQ(parsed.command, "plugin:sql|select");
    EXPECT_EQ(parsed.arguments, "{\"db\":\"a\nb\"}") << "the arguments may hold line feeds";
    EXPECT_FALSE(parsed.shared_answers);

    const auto shared = parse_route_message("s\nk3y\nfetch_listing_html\n{}");
    ASSERT_TRUE(shared.has_value());
    EXPECT_TRUE(std::get<CallMessage>(*shared).shared_answers);
    EXPECT_EQ(std::get<CallMessage>(*shared).command, "fetch_listing_html");

    const auto empty_arguments = parse_route_message("c\nk\nverify_reset_code\n");
    ASSERT_TRUE(empty_arguments.has_value());
    EXPECT_EQ(std::get<CallMessage>(*empty_arguments).arguments, "");

    const auto next = parse_route_message("n\nk3y\n17");
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(std::get<MoreMessage>(*next).key, "k3y");
    EXPECT_EQ(std::get<MoreMessage>(*next).answer_id, "17");
}

TEST(RouteMessage, RefusesTextsOfNeitherForm) {
    // A call needs all three line feeds even when its arguments are empty, and a next-piece
    // request needs exactly two. An unknown or uppercase form letter is refused.
    for (const std::string_view text :
         {"", "c", "c\n", "c\nkey", "c\nkey\ncommand-without-arguments", "n\nkey", "n\nkey\n", "n\nkey\n1\n2",
          "x\nkey\ncommand\n{}", "C\nkey\ncommand\n{}", "\nkey\ncommand\n{}"}) {
        EXPECT_FALSE(parse_route_message(text).has_value()) << text;
    }
}

TEST(Replies, CarryTheirMarkers) {
    EXPECT_EQ(failed_reply("no such table: x"), "!no such table: x");
    EXPECT_EQ(whole_reply(R"([1,"iki"])"), R"(=[1,"iki"])");
    EXPECT_EQ(shared_reply(true, "12"), "@12");
    // shared_reply puts '@' before the text for true and '*' for false.
    EXPECT_EQ(shared_reply(false, "12"), "*12");
    EXPECT_EQ(ended_reply(), ".") << "the end of a shared answer carries nothing";
}

// The pieces of an array, cut by the element cutter as the answer writer cuts them; one value that
// is not an array is its whole text.
std::vector<std::string> cut(const nlohmann::json& value, std::size_t piece_bytes) {
    // A value that is not an array goes as one piece; if its text fails, that piece is a '!' error
    // instead.
    if (!value.is_array()) {
        core::Result<std::string> text = whole_text(value);
        return {text ? std::move(text).value() : "!" + text.error().message};
    }
    ElementCutter cutter(piece_bytes);
    std::vector<std::string> pieces;
    for (const nlohmann::json& element : value) {
        // Any element that fails to encode turns the whole result into one error piece, however
        // many pieces were already made.
        core::Result<ElementText> text = element_text(element);
        if (!text) {
            return {"!" + text.error().message};
        }
        // add hands back the pieces it has closed. finish, called on the moved-out cutter, returns
        // whatever piece is still open.
        for (std::string& piece : cutter.add(std::move(text).value())) {
            pieces.push_back(std::move(piece));
        }
    }
    for (std::string& piece : std::move(cutter).finish()) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// What the page makes of the pieces: the parsed elements of every array piece, in order, with the
// texts that travel apart put back into their members.
nlohmann::json reassemble(const std::vector<std::string>& pieces) {
    nlohmann::json items = nlohmann::json::array();
    std::vector<std::pair<std::size_t, std::string>> apart;  // the element's place in items, the member
    std::size_t filled = 0;
    for (const std::string& piece : pieces) {
        std::string body = piece;
        // Right after a header, the next pieces are its apart texts, each set into the element
        // member the header named, in header order.
        if (filled < apart.size()) {
            items[apart[filled].first][apart[filled].second] = std::move(body);
            filled += 1;
            continue;
        }
        if (body.front() == k_apart_texts_marker) {
            const std::size_t end = body.find('\n');
            apart.clear();
            filled = 0;
            for (const nlohmann::json& member : nlohmann::json::parse(body.substr(1, end - 1))) {
                // The header's element indexes count from the start of its own piece, so the item
                // count before this piece shifts them into the whole array. For example, index 1
                // in a piece that arrives after 4 items lands at items[5].
                apart.emplace_back(items.size() + member[0].get<std::size_t>(), member[1].get<std::string>());
            }
            // The header runs up to the first line feed; the rest of the piece is the JSON array
            // itself.
            body.erase(0, end + 1);
        }
        for (const nlohmann::json& item : nlohmann::json::parse(body)) {
            items.push_back(item);
        }
    }
    EXPECT_EQ(filled, apart.size()) << "every text that went apart came";
    return items;
}

TEST(ElementCutter, SmallAnswersAndOtherValuesAreOnePiece) {
    const nlohmann::json big_text = std::string(100, 'x');
    const std::vector<std::pair<nlohmann::json, std::string>> cases{
        {nullptr, "null"},
        {true, "true"},
        {nlohmann::json::array(), "[]"},
        {nlohmann::json::array({1, "iki", 3}), R"([1,"iki",3])"},
        {big_text, "\"" + std::string(100, 'x') + "\""},
        {nlohmann::json::array({big_text}), "[\"" + std::string(100, 'x') + "\"]"},
        {nlohmann::json{{"rows", nlohmann::json::array({1, 2})}}, R"({"rows":[1,2]})"},
        {"ğüşİöç \u20ac \U0001F600", "\"ğüşİöç \u20ac \U0001F600\""},
    };
    for (const auto& [value, expected] : cases) {
        // A piece size of 10 is below most of these texts, yet each stays one piece: non-arrays
        // are never cut, and a lone element is never split.
        EXPECT_EQ(cut(value, 10), std::vector<std::string>{expected}) << value.dump();
    }
}

TEST(ElementCutter, LargeArraysAreCutBetweenElementsAndComeBackWhole) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 50; ++i) {
        rows.push_back({{"id", i}, {"photo", std::string(static_cast<std::size_t>(i * 7), 'p')}});
    }
    for (const std::size_t piece_bytes : {1U, 64U, 500U, 4000U}) {
        const std::vector<std::string> pieces = cut(rows, piece_bytes);
        ASSERT_GT(pieces.size(), 1U) << piece_bytes;
        EXPECT_EQ(reassemble(pieces), rows) << piece_bytes;
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            // Every piece but the last holds at least the piece size, and only one element past it.
            const std::string& body = pieces[i];
            // At size 64, for example, a closed piece is at least 66 bytes with its two brackets.
            EXPECT_GE(body.size(), piece_bytes + 2) << i;
            const nlohmann::json elements = nlohmann::json::parse(body);
            // Removing the last element's text shows the piece was still under the size before
            // that element went in. So a piece closes as soon as it reaches the size, never later.
            const std::size_t without_last = body.size() - elements.back().dump().size();
            EXPECT_LT(without_last, piece_bytes + 3) << "piece " << i << " of " << piece_bytes;
        }
    }
    // At size 1 every element reaches the size alone, so the 50 rows make 50 pieces.
    EXPECT_EQ(cut(rows, 1).size(), rows.size()) << "with a tiny piece size every element goes alone";
}

TEST(ElementCutter, LongPlainTextsOfElementsMembersTravelApartAndComeBack) {
    const std::size_t long_size = k_apart_text_bytes;
    std::string plain = R"(["a\"",)";  // quotes and a backslash are plain text too
    plain.resize(long_size, 'Q');
    const std::string shorter(long_size - 1, 'q');
    // These two are long enough but hold a line feed or a non-ASCII letter. Like shorter, which is
    // one byte under the limit, they stay inline.
    const std::string with_line_feed = std::string(long_size, 'l') + "\n";
    const std::string with_turkish = std::string(long_size, 't') + "ş";
    const nlohmann::json rows = nlohmann::json::array({
        {{"id", 1}, {"images_json", plain}, {"title", "Satılık"}, {"z", plain + "z"}},
        {{"id", 2}, {"images_json", shorter}, {"note", with_line_feed}, {"other", with_turkish}},
        {{"id", 3}, {"nested", {{"t", plain}}}, {"list", nlohmann::json::array({plain})}},
        {{"__proto__", plain}, {"constructor", nullptr}},
        nlohmann::json::array({plain}),
        plain,
    });
    // Which texts travel apart: the long plain ones that are members of an element object.
    const std::size_t expected_apart = 3;
    // The three that go apart are row 1's images_json and z and row 4's __proto__; the nested,
    // listed and top-level copies stay inline. Only the 1 MiB size keeps rows 1 and 4 in one
    // piece, which gives one header instead of two.
    for (const std::size_t piece_bytes : {1U, 100U, 1U << 20}) {
        const std::vector<std::string> pieces = cut(rows, piece_bytes);
        EXPECT_EQ(reassemble(pieces), rows) << piece_bytes;
        std::size_t headers = 0;
        std::size_t apart = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].front() == k_apart_texts_marker) {
                headers += 1;
            }
            const std::string_view text = pieces[i];
            if (text == plain || text == plain + "z") {
                apart += 1;
            }
        }
        EXPECT_EQ(apart, expected_apart) << piece_bytes;
        EXPECT_EQ(headers, piece_bytes == 1U << 20 ? 1U : 2U) << piece_bytes;
    }
    // A text that travels apart is counted in its piece's size: the next element starts another piece.
    const nlohmann::json two = nlohmann::json::array({{{"t", plain}}, {{"t", "x"}}});
    // Row one's apart text fills a long_size piece by itself. The result is its header piece, then
    // the text, then the second element's piece.
    EXPECT_EQ(cut(two, long_size).size(), 3U);
}

TEST(ElementCutter, TextsThatAreNotUtf8AreErrors) {
    const std::vector<nlohmann::json> broken{
        nlohmann::json("\xff"),
        nlohmann::json::array({"ok", std::string(20, 'a'), "\xc3"}),
    };
    for (const nlohmann::json& value : broken) {
        // Both values end as a single piece starting with '!', including the array whose first
        // elements encoded fine.
        const std::vector<std::string> pieces = cut(value, 4);
        ASSERT_EQ(pieces.size(), 1U);
        EXPECT_EQ(pieces.front().front(), '!');
    }
}

}  // namespace
}  // namespace vitrova::ipc
