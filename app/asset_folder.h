#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Where the game's data files (sounds/ and the rest) are, and how that
/// folder was chosen, for the one line that says so when it is unusable.
struct AssetFolder {
  std::filesystem::path path;
  std::string how;
};

/// The folder named on the command line when given, else LIFTSIEGE_ASSETS,
/// else ../share/liftsiege from the executable's own folder (an installed
/// game, and a build tree, which mirrors that layout), else the build
/// tree's copy where this binary was built.
AssetFolder findAssetFolder(const std::string& fromCommandLine);

}  // namespace app
