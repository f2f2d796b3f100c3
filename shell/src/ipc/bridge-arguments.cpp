/*
 * Turns a call into the typed arguments of each bridge command, one parse function per command.
 * Each one reads the body as an arguments object through Call::arguments, wraps it in Arguments,
 * and takes the fields in order with VITROVA_TRY_ASSIGN. The first field that is missing or
 * mistyped becomes the returned error, and the fields after it are not read. The file write
 * differs: its body is the file's bytes, so it takes its target from the "path" header instead.
 */
#include "ipc/bridge-arguments.h"

#include "ipc/arguments.h"

namespace vitrova::ipc {

namespace {

// Unwraps a Result into `target`, or returns its error from the calling function.
#define VITROVA_TRY_ASSIGN(target, expression)              \
    do {                                                    \
        auto vitrova_result = (expression);                 \
        if (!vitrova_result) return vitrova_result.error(); \
        (target) = std::move(vitrova_result).value();       \
    } while (false)

// An empty list gives no filters. Each item must be an object with a text "name" and an array
// "extensions" of texts, and the first bad item ends the whole read with an error.
core::Result<std::vector<FileFilter>> read_filters(std::string_view command, const nlohmann::json& list) {
    std::vector<FileFilter> filters;
    for (const nlohmann::json& item : list) {
        const Arguments filter(command, item);
        if (!item.is_object()) {
            return invalid_argument_error(command, "filters", "expected objects with name and extensions");
        }
        FileFilter parsed;
        VITROVA_TRY_ASSIGN(parsed.name, filter.text("name"));
        nlohmann::json extensions;
        VITROVA_TRY_ASSIGN(extensions, filter.array("extensions"));
        // Extensions keep the list's order, and a single value that is not a string rejects the
        // whole filter list.
        for (const nlohmann::json& extension : extensions) {
            if (!extension.is_string()) {
                return invalid_argument_error(command, "extensions", "expected texts");
            }
            parsed.extensions.push_back(extension.get<std::string>());
        }
        filters.push_back(std::move(parsed));
    }
    return filters;
}

}  // namespace

// Only "db" is read, and it is required.
core::Result<SqlLoadArguments> parse_sql_load(const Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const Arguments arguments(call.command, object.value());
    SqlLoadArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.db, arguments.text("db"));
    return parsed;
}

// All three fields are required. The values stay as JSON, unconverted, for the statement's
// positional parameters.
core::Result<SqlStatementArguments> parse_sql_statement(const Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const Arguments arguments(call.command, object.value());
    SqlStatementArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.db, arguments.text("db"));
    VITROVA_TRY_ASSIGN(parsed.query, arguments.text("query"));
    VITROVA_TRY_ASSIGN(parsed.values, arguments.array("values"));
    return parsed;
}

// An absent "db" is no error and leaves the field empty.
core::Result<SqlCloseArguments> parse_sql_close(const Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const Arguments arguments(call.command, object.value());
    SqlCloseArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.db, arguments.optional_text("db"));
    return parsed;
}

// Everything here is optional: the options object itself, then the path, the title and the filter
// list inside it.
core::Result<SaveDialogArguments> parse_save_dialog(const Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    std::optional<nlohmann::json> options;
    VITROVA_TRY_ASSIGN(options, Arguments(call.command, object.value()).optional_object("options"));
    SaveDialogArguments parsed;
    // Without an options object, the answer has no path, no title and no filters.
    if (!options) {
        return parsed;
    }

    const Arguments fields(call.command, *options);
    VITROVA_TRY_ASSIGN(parsed.default_path, fields.optional_text("defaultPath"));
    VITROVA_TRY_ASSIGN(parsed.title, fields.optional_text("title"));
    std::optional<nlohmann::json> filters;
    VITROVA_TRY_ASSIGN(filters, fields.optional_array("filters"));
    // An absent filter list leaves the filters empty, while one that is present must be well
    // formed throughout.
    if (filters) {
        VITROVA_TRY_ASSIGN(parsed.filters, read_filters(call.command, *filters));
    }
    return parsed;
}

// Both the window label and the boolean are required.
core::Result<FullscreenArguments> parse_fullscreen(const Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const Arguments arguments(call.command, object.value());
    FullscreenArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.label, arguments.text("label"));
    VITROVA_TRY_ASSIGN(parsed.value, arguments.boolean("value"));
    return parsed;
}

// An empty header counts the same as a missing one. The value is kept percent-encoded, exactly as
// it arrived.
core::Result<FileWriteArguments> parse_file_write(const Call& call) {
    const std::optional<std::string_view> path = call.header("path");
    if (!path || path->empty()) {
        return invalid_argument_error(call.command, "path", "missing header, expected the target path");
    }
    return FileWriteArguments{.path_header = std::string(*path)};
}

}  // namespace vitrova::ipc
