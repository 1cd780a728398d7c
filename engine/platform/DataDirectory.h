#pragma once
// Where the game keeps what outlives the process (the settings store's prefs.json).
// Follows the XDG base-directory rule: $XDG_DATA_HOME/quobble-tennis when XDG_DATA_HOME
// is set to an absolute path, else $HOME/.local/share/quobble-tennis. A relative or empty
// variable is ignored, as the rule says. When HOME is unusable too, the home directory of
// the user's account is used, and as a last resort "quobble-tennis" in the working
// directory (with a warning). The command line's --data-dir, parsed by the app, takes
// precedence over all of this.

#include <filesystem>

namespace engine {

std::filesystem::path defaultDataDirectory();

} // namespace engine
