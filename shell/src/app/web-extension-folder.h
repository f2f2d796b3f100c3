#pragma once

// Where the application's web-process extension (extension/) is found: in
// "web-extensions" beside the executable in a build folder, or where the
// install step puts it relative to the installed executable.

#include <filesystem>
#include <optional>

namespace vitrova::app {

// The folder that holds the extension's file, found relative to this executable; nothing when
// neither place has it (the page then gets every answer whole).
[[nodiscard]] std::optional<std::filesystem::path> web_extension_folder();

}  // namespace vitrova::app
