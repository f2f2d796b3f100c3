/*
 * Writes list elements as JSON text and sets long printable-ASCII member texts of an object apart.
 * element_text dumps a value that is not an object whole. It writes an object member by member,
 * putting "null" where each long text belongs and recording that offset. join_elements then
 * splices each text back in as a JSON string at its offset. Only the top-level members of an
 * object are set apart, and nested values are dumped as they stand.
 */
#include "ipc/element-text.h"

#include <utility>

#include "ipc/json-text.h"

namespace vitrova::ipc {
namespace {

void dump_into(std::string& text, const nlohmann::json& value) {
    text.append(value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict));
}

bool is_long_text(const nlohmann::json& value, std::size_t apart_bytes) {
    return value.is_string() && travels_apart(value.get_ref<const std::string&>(), apart_bytes);
}

// Written member by member, in the order dump() writes them.
void write_object(ElementText& element, const nlohmann::json& object, std::size_t apart_bytes) {
    std::string& json = element.json;
    json.push_back('{');
    bool first = true;
    for (const auto& [name, value] : object.items()) {
        if (!first) {
            json.push_back(',');
        }
        first = false;
        std::string member;
        // The name is dumped separately so that the same JSON string can also be stored as
        // member_json.
        dump_into(member, nlohmann::json(name));
        json.append(member);
        json.push_back(':');
        if (!is_long_text(value, apart_bytes)) {
            dump_into(json, value);
            continue;
        }
        // The offset is taken before "null" is appended, so it points at the 'n'.
        element.long_texts.push_back(ElementText::LongText{
            .at = json.size(), .member_json = std::move(member), .text = value.get<std::string>()});
        json.append("null");
    }
    json.push_back('}');
}

}  // namespace

bool travels_apart(std::string_view text, std::size_t apart_bytes) noexcept {
    return text.size() >= apart_bytes && is_printable_ascii(text);
}

// Long texts are counted as their raw bytes, without the quotes or escapes they take once joined
// back in.
std::size_t ElementText::bytes() const noexcept {
    std::size_t total = json.size();
    for (const LongText& text : long_texts) {
        total += text.text.size();
    }
    return total;
}

core::Result<ElementText> element_text(const nlohmann::json& value, std::size_t apart_bytes) {
    ElementText element;
    try {
        if (value.is_object()) {
            write_object(element, value, apart_bytes);
        } else {
            dump_into(element.json, value);
        }
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        return core::make_error(core::ErrorCode::internal, error.what());
    }
    return element;
}

std::string join_elements(std::vector<ElementText> elements) {
    // The brackets plus one comma between each pair: three elements start at 1 + 3 = 4, and none
    // gives the 2 of "[]".
    std::size_t total = elements.empty() ? 2 : 1 + elements.size();
    for (const ElementText& element : elements) {
        total += element.json.size();
        for (const ElementText::LongText& text : element.long_texts) {
            // Printable ASCII, always a JSON string, in the place of its "null".
            total += json_string_bytes(text.text).value_or(0) - 4;
        }
    }
    std::string joined;
    joined.reserve(total);
    joined.push_back('[');
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            joined.push_back(',');
        }
        ElementText element = std::move(elements[i]);
        std::size_t from = 0;
        for (const ElementText::LongText& text : element.long_texts) {
            joined.append(element.json, from, text.at - from);
            append_json_string(joined, text.text);
            // Skips the four bytes of the "null" placeholder that the text has just replaced.
            from = text.at + 4;
        }
        joined.append(element.json, from);
    }
    joined.push_back(']');
    return joined;
}

}  // namespace vitrova::ipc
