/*
 * Reads typed arguments from a call's JSON object. Each reader looks the name up with find(),
 * checks the JSON type and returns a copy of the value, or an invalid-argument error from
 * invalid(), which says "missing" only when the name is absent. The optional readers share one
 * template that treats absent and null as nothing and otherwise calls the plain reader through a
 * member pointer, so a present value of the wrong type still fails.
 */
#include "ipc/arguments.h"

namespace vitrova::ipc {

core::Error invalid_argument_error(std::string_view command, std::string_view argument,
                                   std::string_view expected) {
    // Example: command "save", argument "title" and expected "missing, expected a text" give:
    // invalid args `title` for command `save`: missing, expected a text.
    return core::make_error(core::ErrorCode::invalid_argument, "invalid args `" + std::string(argument) +
                                                                   "` for command `" + std::string(command) +
                                                                   "`: " + std::string(expected));
}

const nlohmann::json* Arguments::find(std::string_view name) const {
    // Arguments that are not an object make every name read as missing.
    if (!m_object.is_object()) {
        return nullptr;
    }
    const auto found = m_object.find(name);
    return found == m_object.end() ? nullptr : &*found;
}

core::Error Arguments::invalid(std::string_view name, std::string_view expected) const {
    // A name present as null is not missing, so text() on it reports "expected a text" without
    // "missing".
    return invalid_argument_error(m_command, name,
                                  find(name) == nullptr ? "missing, expected " + std::string(expected)
                                                        : "expected " + std::string(expected));
}

core::Result<std::string> Arguments::text(std::string_view name) const {
    const nlohmann::json* value = find(name);
    if (value == nullptr || !value->is_string()) {
        return invalid(name, "a text");
    }
    return value->get<std::string>();
}

core::Result<bool> Arguments::boolean(std::string_view name) const {
    const nlohmann::json* value = find(name);
    if (value == nullptr || !value->is_boolean()) {
        return invalid(name, "true or false");
    }
    return value->get<bool>();
}

core::Result<nlohmann::json> Arguments::array(std::string_view name) const {
    const nlohmann::json* value = find(name);
    if (value == nullptr || !value->is_array()) {
        return invalid(name, "an array");
    }
    return *value;
}

core::Result<nlohmann::json> Arguments::object(std::string_view name) const {
    const nlohmann::json* value = find(name);
    if (value == nullptr || !value->is_object()) {
        return invalid(name, "an object");
    }
    return *value;
}

template <typename T>
core::Result<std::optional<T>> Arguments::optional(std::string_view name, Reader<T> read) const {
    const nlohmann::json* value = find(name);
    // Null is taken as absent here, so optional_text() on a null value gives an empty optional
    // where text() would fail.
    if (value == nullptr || value->is_null()) {
        return std::optional<T>{};
    }
    core::Result<T> present = (this->*read)(name);
    if (!present) {
        return std::move(present).error();
    }
    return std::optional<T>{std::move(present).value()};
}

core::Result<std::optional<std::string>> Arguments::optional_text(std::string_view name) const {
    return optional(name, &Arguments::text);
}

core::Result<std::optional<nlohmann::json>> Arguments::optional_array(std::string_view name) const {
    return optional(name, &Arguments::array);
}

core::Result<std::optional<nlohmann::json>> Arguments::optional_object(std::string_view name) const {
    return optional(name, &Arguments::object);
}

}  // namespace vitrova::ipc
