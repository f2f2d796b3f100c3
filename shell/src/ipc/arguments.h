#pragma once

// Reads named arguments out of a call's arguments object, each failure an
// error text naming the command and the argument.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

// Unwraps a Result into `target`, or returns its error from the calling function.
#define VITROVA_TRY_ASSIGN(target, expression)              \
    do {                                                    \
        auto vitrova_result = (expression);                 \
        if (!vitrova_result) return vitrova_result.error(); \
        (target) = std::move(vitrova_result).value();       \
    } while (false)

namespace vitrova::ipc {

class Arguments {
public:
    Arguments(std::string_view command, const nlohmann::json& object)
        : m_command(command), m_object(object) {}

    [[nodiscard]] core::Result<std::string> text(std::string_view name) const;
    [[nodiscard]] core::Result<bool> boolean(std::string_view name) const;
    [[nodiscard]] core::Result<nlohmann::json> array(std::string_view name) const;
    // Absent or null reads as nothing; any other type than the asked one is an error.
    [[nodiscard]] core::Result<std::optional<std::string>> optional_text(std::string_view name) const;
    [[nodiscard]] core::Result<std::optional<nlohmann::json>> optional_array(std::string_view name) const;
    [[nodiscard]] core::Result<std::optional<nlohmann::json>> optional_object(std::string_view name) const;

private:
    template <typename T>
    using Reader = core::Result<T> (Arguments::*)(std::string_view) const;

    [[nodiscard]] core::Result<nlohmann::json> object(std::string_view name) const;
    // Absent or null reads as nothing, anything else as `read` reads it.
    template <typename T>
    [[nodiscard]] core::Result<std::optional<T>> optional(std::string_view name, Reader<T> read) const;
    [[nodiscard]] const nlohmann::json* find(std::string_view name) const;
    [[nodiscard]] core::Error invalid(std::string_view name, std::string_view expected) const;

    std::string_view m_command;
    const nlohmann::json& m_object;
};

[[nodiscard]] core::Error invalid_argument_error(std::string_view command, std::string_view argument,
                                                 std::string_view expected);

}  // namespace vitrova::ipc
