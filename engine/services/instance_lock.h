#pragma once

// One running game per data folder: an OS lock (flock) on a file in the
// folder, held for the life of the object. The OS drops it when the process
// ends, however it ends, so a crash leaves no stale lock.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class InstanceLock {
 public:
  /// Takes the lock of `dataDir` (creating the folder when missing). Empty,
  /// with a one-line reason naming the folder in `whyNot`, when another
  /// holder has it or the lock file cannot be made.
  static std::optional<InstanceLock> acquire(const std::filesystem::path& dataDir, std::string& whyNot);

  /// The lock file's name inside a data folder.
  static constexpr const char* kFileName = "instance.lock";

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  const std::filesystem::path& lockFile() const noexcept { return lockFile_; }

 private:
  InstanceLock(int fd, std::filesystem::path lockFile) noexcept;
  void release() noexcept;

  int fd_ = -1;  ///< -1 once moved from
  std::filesystem::path lockFile_;
};

}  // namespace engine
