#pragma once

// Telling files apart by what they are (device and inode), not by how a
// path spells them: symbolic links, hard links and bind mounts give one
// file many names.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace engine {

/// Device and inode of an existing file.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

/// Where writing to a path lands, found as open() finds it: symbolic links
/// of the last component followed (a dangling one to the name it would
/// create), the folder known by its device and inode.
struct PathTarget {
  bool folderKnown = false;  ///< false: the folder cannot be reached, nothing can be written there
  FileId folder;
  std::string name;     ///< the name in that folder
  bool exists = false;  ///< the name holds a file now, which is `file`
  FileId file;
};

PathTarget targetOf(const std::filesystem::path& path);

/// Both paths write to the same file, or would create the same name.
bool sameTarget(const PathTarget& a, const PathTarget& b);

/// The file at `path` (following links); false when there is none.
bool fileIdOf(const std::filesystem::path& path, FileId& out);

/// The file behind an open descriptor; false on failure.
bool fileIdOf(int fd, FileId& out);

}  // namespace engine
