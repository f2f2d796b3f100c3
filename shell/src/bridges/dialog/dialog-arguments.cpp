/*
 * Turns a save call's JSON arguments into SaveDialogArguments. The options object is optional, and
 * so are its defaultPath, title and filters. Each field is read through ipc::Arguments, whose
 * accessors return an error result that VITROVA_TRY_ASSIGN hands straight back, so the first bad
 * field ends parsing and becomes the call's answer.
 */
#include "bridges/dialog/dialog-arguments.h"

#include "ipc/arguments.h"

namespace vitrova::bridges::dialog {

namespace {

using ipc::Arguments;
using ipc::invalid_argument_error;

// Every element must be an object with a text name and an array of text extensions; an empty list
// gives no filters.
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
        // Checked here rather than by Arguments, so one non-text extension such as 3 fails the
        // whole call with an extensions error.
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

core::Result<SaveDialogArguments> parse_save_dialog(const ipc::Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    std::optional<nlohmann::json> options;
    VITROVA_TRY_ASSIGN(options, Arguments(call.command, object.value()).optional_object("options"));
    SaveDialogArguments parsed;
    // With no options object, every field keeps its empty default.
    if (!options) {
        return parsed;
    }

    const Arguments fields(call.command, *options);
    VITROVA_TRY_ASSIGN(parsed.default_path, fields.optional_text("defaultPath"));
    VITROVA_TRY_ASSIGN(parsed.title, fields.optional_text("title"));
    std::optional<nlohmann::json> filters;
    VITROVA_TRY_ASSIGN(filters, fields.optional_array("filters"));
    if (filters) {
        VITROVA_TRY_ASSIGN(parsed.filters, read_filters(call.command, *filters));
    }
    return parsed;
}

}  // namespace vitrova::bridges::dialog
