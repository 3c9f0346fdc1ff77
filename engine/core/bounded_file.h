#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Reads the whole file into `out`, but never more than `limit` bytes: a
/// file that holds more (or a device that never ends, such as /dev/zero) is
/// refused once the limit is passed, not read until memory runs out. The
/// size the file system reports is not trusted (it may change, and /proc
/// files report 0). Returns why it was refused, in a few words; nothing when
/// `out` holds the file.
std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& out);

/// A byte count as a reader meets it in a message: "64 MiB", "64 KiB", "512 bytes".
std::string byteCountText(std::size_t bytes);

}  // namespace engine
