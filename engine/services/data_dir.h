#pragma once

// Where the game keeps its data on the device.

#include <filesystem>
#include <string>

namespace engine {

/// `$XDG_DATA_HOME/liftsiege` when XDG_DATA_HOME is set and absolute, else
/// `$HOME/.local/share/liftsiege` (HOME from the environment, else from the
/// user database), else `liftsiege-data` in the working directory. Creates
/// nothing: see ensureDataDir.
std::filesystem::path defaultDataDir();

/// The rule of defaultDataDir on given values (null = unset). Empty when
/// neither value is usable (missing, empty or relative).
std::filesystem::path dataDirFor(const char* xdgDataHome, const char* home);

/// The store's file in `dataDir`.
std::filesystem::path storeFileIn(const std::filesystem::path& dataDir);

/// `output` names one of the files the game keeps in `dataDir` (the store,
/// its companions, the copies kept aside, the lock file): writing there
/// would destroy the saved progress. Files and folders are compared by
/// device and inode, so symbolic links, hard links and bind mounts are seen
/// through; a file that does not exist yet is compared by its name in the
/// folder.
bool isKeptFile(const std::filesystem::path& output, const std::filesystem::path& dataDir);

/// Creates `dir` and its parents when missing. False, with a one-line reason
/// naming the folder, when it cannot be created or is not a folder.
bool ensureDataDir(const std::filesystem::path& dir, std::string& whyNot);

}  // namespace engine
