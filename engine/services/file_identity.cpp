/*
 * Identifies files by asking the kernel for device and inode, so that different spellings of one
 * file compare equal. targetOf follows links by hand to the final name, then records the folder
 * and, if present, the file; sameTarget compares two such results. They describe the moment of the
 * call, as nothing is held open.
 */
#include "engine/services/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace engine {
namespace {

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

FileId idOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

}  // namespace

bool fileIdOf(const std::filesystem::path& path, FileId& out) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  out = idOf(info);
  return true;
}

bool fileIdOf(int fd, FileId& out) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  out = idOf(info);
  return true;
}

PathTarget targetOf(const std::filesystem::path& path) {
  PathTarget target;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return target;
  for (int hop = 0; hop <= kMostLinksFollowed; ++hop) {
    struct stat info {};
    // lstat looks at the link itself. A missing name also ends the loop, so a dangling link leaves
    // p at the name it would create.
    if (::lstat(p.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::filesystem::path link = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    // A relative link is read from the folder holding it: /x/out pointing to a/b becomes /x/a/b.
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  target.name = p.filename().string();
  // "dir/", "dir/." and "dir/.." name folders, never a file that could be written
  if (target.name.empty() || target.name == "." || target.name == "..") return target;
  struct stat folder {};
  if (::stat(p.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return target;
  target.folderKnown = true;
  target.folder = idOf(folder);
  struct stat file {};
  if (::stat(p.c_str(), &file) == 0) {
    target.exists = true;
    target.file = idOf(file);
  }
  return target;
}

bool sameTarget(const PathTarget& a, const PathTarget& b) {
  // Existing files match by inode alone, whatever their names, so hard links count as one.
  if (a.exists && b.exists) return a.file == b.file;
  return a.folderKnown && b.folderKnown && a.folder == b.folder && a.name == b.name;
}

}  // namespace engine
