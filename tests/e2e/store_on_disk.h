#pragma once

// The game's store file read and written through a connection of our own,
// as another program on the machine would: what is there is on the disk.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace e2e {

/// The value under `key` of the given kind ("int", "float", "string") as text; empty when there is none.
std::optional<std::string> storedTextOnDisk(const std::filesystem::path& file, const std::string& key,
                                            const char* kind = "string");
/// The whole number under `key`; empty when there is none.
std::optional<int> storedIntOnDisk(const std::filesystem::path& file, const std::string& key);
/// Writes whole numbers into a store file the game has made; false when the file would not take them.
bool storeIntsOnDisk(const std::filesystem::path& file, const std::map<std::string, int>& values);

}  // namespace e2e
