/*
 * Finds the running program's folder through Linux's /proc/self/exe link; a failed read gives an
 * empty path.
 */
#include "app/executable_folder.h"

#include <system_error>

namespace app {

std::filesystem::path executableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace app
