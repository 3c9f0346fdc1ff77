#pragma once

#include <filesystem>

namespace app {

/// The running executable's folder; empty when the system does not say.
/// The game's files are found from it, as an installed tree lays them out.
std::filesystem::path executableFolder();

}  // namespace app
