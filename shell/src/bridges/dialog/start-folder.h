#pragma once

// The folder a save dialog opens in when its caller names none.

#include <string>

namespace vitrova::bridges::dialog {

// The user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs) when it exists, else HOME: not
// the process's working folder, which the chooser would show otherwise.
[[nodiscard]] std::string documents_folder();

}  // namespace vitrova::bridges::dialog
