/*
 * Picks the folder for the game's saved data, creates it on request, and recognises the files in
 * it that other output must not overwrite. The choice runs from the environment to the user
 * database to a relative folder, and picking a path creates nothing. The overwrite check compares
 * resolved paths first and file identity second.
 */
#include "engine/services/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Null, empty and relative values all fail here, so callers fall through to their next choice.
bool usable(const char* dir) { return dir != nullptr && dir[0] == '/'; }

std::filesystem::path homeFromUserDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system sets no fixed limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves `found` null,
  // so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  if (!usable(found->pw_dir)) return {};
  // The returned path copies the text, which matters because pw_dir points into `buffer`.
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
  // Handing the database's folder in as HOME gives the same subfolder as the environment would.
  if (!home.empty()) return dataDirFor(nullptr, home.c_str());
  return "liftsiege-data";
}

std::filesystem::path storeFileIn(const std::filesystem::path& dataDir) { return dataDir / "store.sqlite"; }

namespace {

bool keptName(const std::string& name) {
  const std::string store = "store.sqlite";
  if (name == "instance.lock" || name == store) return true;
  if (name.rfind(store, 0) != 0) return false;
  std::string rest = name.substr(store.size());
  // The first three are SQLite's own companion files. "store.sqlite-wal" and
  // "store.sqlite.corrupt-1" are kept names, "store.sqlite.bak" is not.
  return rest == "-wal" || rest == "-shm" || rest == "-journal" || rest.rfind(".corrupt-", 0) == 0;
}

}  // namespace

bool isKeptFile(const std::filesystem::path& output, const std::filesystem::path& dataDir) {
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists and keeps the rest as
  // written, so an output not yet created can still be compared.
  std::filesystem::path out = std::filesystem::weakly_canonical(std::filesystem::absolute(output, ec), ec);
  if (ec) return false;
  std::filesystem::path dir = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir, ec), ec);
  if (ec) return false;
  if (out.parent_path() == dir && keptName(out.filename().string())) return true;
  // a hard link to a kept file has another name
  if (!std::filesystem::exists(out, ec)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!keptName(entry.path().filename().string())) continue;
    std::error_code same;
    if (std::filesystem::equivalent(entry.path(), out, same)) return true;
  }
  return false;
}

bool ensureDataDir(const std::filesystem::path& dir, std::string& whyNot) {
  std::error_code ec;
  // A folder that is already there sets no error.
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
