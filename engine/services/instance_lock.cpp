#include "engine/services/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/services/data_dir.h"
#include "engine/services/internal/store_files.h"

namespace engine {

namespace {

// Longest lock file whose text is replaced by the holder's pid; anything
// longer is not ours and stays as it is.
constexpr off_t kLongestPidLine = 32;

// For people looking at the folder: who holds it. Not used for locking.
// Written in place of the old text, padded with spaces to its length, so
// the file is never truncated.
void writeHolder(int fd, off_t oldSize) {
  std::string line = std::to_string(::getpid());
  if (oldSize > kLongestPidLine) return;
  auto width = static_cast<std::size_t>(oldSize > 0 ? oldSize - 1 : 0);
  if (line.size() < width) line.append(width - line.size(), ' ');
  line += '\n';
  [[maybe_unused]] ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
}

}  // namespace

std::optional<InstanceLock> InstanceLock::acquire(const std::filesystem::path& dataDir, std::string& whyNot) {
  try {
    if (!ensureDataDir(dataDir, whyNot)) return std::nullopt;
    std::filesystem::path file = dataDir / kFileName;
    // Never through a symbolic link, and never truncated: a link planted
    // there must not make the game overwrite another file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
      int err = errno;
      whyNot = "cannot make the lock file " + file.string() + " in the data folder " + dataDir.string() + ": " +
               (err == ELOOP ? std::string("it is a symbolic link") : std::strerror(err));
      return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      whyNot = "the lock file " + file.string() + " in the data folder " + dataDir.string() + " is not a regular file";
      return std::nullopt;
    }
    if (const int err = store_files::flockWithoutWaiting(fd); err != 0) {
      ::close(fd);
      if (err == EWOULDBLOCK) {
        whyNot = "another Lift Siege is already running with the data folder " + dataDir.string() +
                 "; close it first, or choose another folder with --data-dir";
      } else {
        whyNot = "cannot lock the data folder " + dataDir.string() + ": " + std::strerror(err);
      }
      return std::nullopt;
    }
    writeHolder(fd, info.st_size);
    return InstanceLock(fd, std::move(file));
  } catch (const std::exception& e) {
    whyNot = "cannot lock the data folder " + dataDir.string() + ": " + e.what();
    return std::nullopt;
  }
}

InstanceLock::InstanceLock(int fd, std::filesystem::path lockFile) noexcept : fd_(fd), lockFile_(std::move(lockFile)) {}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lockFile_(std::move(other.lockFile_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    lockFile_ = std::move(other.lockFile_);
  }
  return *this;
}

InstanceLock::~InstanceLock() { release(); }

// The file stays: removing it would let two processes lock two different files.
void InstanceLock::release() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);  // drops the flock
    fd_ = -1;
  }
}

}  // namespace engine
