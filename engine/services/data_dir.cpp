#include "engine/services/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

bool usable(const char* dir) { return dir != nullptr && dir[0] == '/'; }

std::filesystem::path homeFromUserDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  if (!usable(found->pw_dir)) return {};
  return found->pw_dir;
}

}  // namespace

std::filesystem::path dataDirFor(const char* xdgDataHome, const char* home) {
  if (usable(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "liftsiege";
  if (usable(home)) return std::filesystem::path(home) / ".local" / "share" / "liftsiege";
  return {};
}

std::filesystem::path defaultDataDir() {
  std::filesystem::path dir = dataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!dir.empty()) return dir;
  std::filesystem::path home = homeFromUserDatabase();
  if (!home.empty()) return dataDirFor(nullptr, home.c_str());
  return "liftsiege-data";
}

std::filesystem::path storeFileIn(const std::filesystem::path& dataDir) { return dataDir / "store.sqlite"; }

bool ensureDataDir(const std::filesystem::path& dir, std::string& whyNot) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    whyNot = "cannot create the data folder " + dir.string() + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    whyNot = "the data folder " + dir.string() + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace engine
