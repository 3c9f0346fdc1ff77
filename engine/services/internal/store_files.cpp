#include "engine/services/internal/store_files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::store_files {
namespace {

// Companions whose content belongs to the file: they go along, first as a
// second name (a hard link) so that a kill at any step leaves them beside
// their file under one of its two names.
constexpr const char* kLinkedCompanions[] = {"-wal", "-journal"};

// rename that never replaces an existing file. 0, or an errno value.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
#endif
  // File system without RENAME_NOREPLACE: link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) return errno;
  return 0;
}

bool sameFileAt(const std::filesystem::path& a, const std::filesystem::path& b) {
  FileId x, y;
  return fileIdOf(a, x) && fileIdOf(b, y) && x == y;
}

void syncFolder(const std::filesystem::path& file) {
  int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

bool pathTaken(const std::filesystem::path& p) {
  std::error_code ec;
  // An unreadable status (type none) counts as taken: never risk a name.
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
  std::filesystem::path r = p;
  r += suffix;
  return r;
}

int flockWithoutWaiting(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

Lock lockStoreFile(const std::filesystem::path& file, Create create, int& fd, FileId& id, std::string& why) {
  constexpr int kTries = 5;  // the file may be replaced between the open and the lock
  for (int attempt = 0; attempt < kTries; ++attempt) {
    struct stat named {};
    bool missing = ::lstat(file.c_str(), &named) != 0 && errno == ENOENT;
    if (create == Create::Exclusive && !missing) {
      why = "the name " + file.string() + " is taken";
      return Lock::Impossible;
    }
    if (missing) {
      fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
      if (fd < 0 && errno == EEXIST && create == Create::IfMissing) continue;
    } else {
      struct stat info {};
      if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        return Lock::Impossible;
      }
      fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      // a file the game may only read still takes the lock; that it cannot
      // be written shows when SQLite opens it
      if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) {
      why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
      return Lock::Impossible;
    }
    if (const int err = flockWithoutWaiting(fd); err != 0) {
      ::close(fd);
      fd = -1;
      if (err == EWOULDBLOCK) return Lock::Busy;
      why = std::string("it cannot be locked (") + std::strerror(err) + ")";
      return Lock::Impossible;
    }
    FileId held, atPath;
    if (fileIdOf(fd, held) && fileIdOf(file, atPath) && held == atPath) {
      id = held;
      return Lock::Taken;
    }
    ::close(fd);
    fd = -1;
  }
  why = "it keeps being replaced";
  return Lock::Impossible;
}

void unlock(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Renames `file` to `<file>.corrupt-N` and its companions to
// `<file>.corrupt-N-wal` etc. Empty on success, else why not.
//
// The order survives a kill at any step: (1) the log and the journal get
// their new names as hard links, (2) the file is renamed, the one step that
// moves the set, (3) the old names of the log and the journal are removed
// and the index follows. Killed before (2), everything is still in place
// and the next start moves it again, reusing the links already made; after
// (2), the set is whole under the new name, and what is left under the old
// names is a second name of the moved log (clearLeftovers removes it; were
// it kept, SQLite would delete it on its own beside a fresh store).
std::string moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path target = withSuffix(file, (".corrupt-" + std::to_string(n)).c_str());
    bool taken = pathTaken(target) || pathTaken(withSuffix(target, kIndexCompanion));
    // a companion's new name already linked to it is an earlier try's (1)
    for (const char* c : kLinkedCompanions) {
      std::filesystem::path to = withSuffix(target, c);
      taken = taken || (pathTaken(to) && !sameFileAt(withSuffix(file, c), to));
    }
    if (taken) continue;
    std::string stuck;
    for (const char* c : kLinkedCompanions) {
      std::filesystem::path from = withSuffix(file, c), to = withSuffix(target, c);
      if (!pathTaken(from) || sameFileAt(from, to)) continue;
      // on a file system without hard links it is renamed after the file, below
      if (::link(from.c_str(), to.c_str()) != 0 && errno == EEXIST) taken = true;
    }
    if (taken) continue;
    int err = renameNoReplace(file, target);
    if (err == EEXIST) continue;
    if (err != 0) return "moving it to " + target.string() + " failed: " + std::strerror(err);
    movedTo = target;
    for (const char* c : kLinkedCompanions) {
      std::filesystem::path from = withSuffix(file, c), to = withSuffix(target, c);
      if (!pathTaken(from)) continue;
      int e = sameFileAt(from, to) ? (::unlink(from.c_str()) == 0 ? 0 : errno) : renameNoReplace(from, to);
      if (e != 0) stuck += (stuck.empty() ? "" : ", ") + from.string() + " (" + std::strerror(e) + ")";
    }
    std::filesystem::path index = withSuffix(file, kIndexCompanion);
    if (pathTaken(index)) {
      if (int e = renameNoReplace(index, withSuffix(target, kIndexCompanion)); e != 0)
        stuck += (stuck.empty() ? "" : ", ") + index.string() + " (" + std::strerror(e) + ")";
    }
    syncFolder(file);
    // A journal left behind would be replayed into the new store.
    if (!stuck.empty()) return "it was moved to " + target.string() + " but its companion files could not be: " + stuck;
    return {};
  }
  return "no free name to move it to";
}

// Beside a store file that is missing or empty, a log or journal that has
// a second name is what a move-aside killed after its step (2) left: the
// moved file's, to be dropped here and not applied to the new store.
void clearLeftovers(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && info.st_size > 0) return;
  for (const char* c : kLinkedCompanions) {
    std::filesystem::path companion = withSuffix(file, c);
    if (::lstat(companion.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1)
      ::unlink(companion.c_str());
  }
}

}  // namespace engine::store_files
