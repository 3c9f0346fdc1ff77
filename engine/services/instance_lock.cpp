#include "engine/services/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/services/data_dir.h"

namespace engine {

std::optional<InstanceLock> InstanceLock::acquire(const std::filesystem::path& dataDir, std::string& whyNot) {
  try {
    if (!ensureDataDir(dataDir, whyNot)) return std::nullopt;
    std::filesystem::path file = dataDir / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      whyNot = "cannot make the lock file " + file.string() + " in the data folder " + dataDir.string() + ": " +
               std::strerror(errno);
      return std::nullopt;
    }
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) {
        whyNot = "another Lift Siege is already running with the data folder " + dataDir.string() +
                 "; close it first, or choose another folder with --data-dir";
      } else {
        whyNot = "cannot lock the data folder " + dataDir.string() + ": " + std::strerror(err);
      }
      return std::nullopt;
    }
    // For people looking at the folder: who holds it. Not used for locking.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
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
