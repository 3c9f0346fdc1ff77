/*
 * Picks the folder for saved data, creates it on request, and tells whether an output path would
 * land on a file kept there. The choice runs from the environment to the user database to a
 * relative folder, and touches no disk folder until ensureDataDir is called. isKeptFile compares
 * device and inode where both folders can be reached, and spelled-out paths otherwise.
 */
#include "engine/services/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/services/file_identity.h"

namespace engine {
namespace {

// An empty string fails as well, since its first character is the terminator.
bool usable(const char* dir) { return dir != nullptr && dir[0] == '/'; }

std::filesystem::path homeFromUserDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; the fixed size stands in then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is not an error: the call returns 0 and leaves found null.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  if (!usable(found->pw_dir)) return {};
  // pw_dir points into buffer, so the text has to be copied into the returned path before buffer
  // goes away.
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

namespace {

bool keptName(const std::string& name) {
  const std::string store = "store.sqlite";
  if (name == "instance.lock" || name == store) return true;
  // Searching backwards from position 0 can match only there, which makes this a prefix test:
  // "store.sqlite-wal" leaves "-wal" and is kept, "store.sqlite.bak" leaves ".bak" and is not.
  if (name.rfind(store, 0) != 0) return false;
  std::string rest = name.substr(store.size());
  return rest == "-wal" || rest == "-shm" || rest == "-journal" || rest.rfind(".corrupt-", 0) == 0 ||
         rest.rfind(".kept-", 0) == 0;
}

}  // namespace

bool isKeptFile(const std::filesystem::path& output, const std::filesystem::path& dataDir) {
  const PathTarget out = targetOf(output);
  FileId dir;
  if (!out.folderKnown || !fileIdOf(dataDir, dir)) {
    // the data folder is made before the outputs are opened: a folder not
    // made yet is compared by its name
    std::error_code ec;
    auto spelled = [&ec](const std::filesystem::path& p) {
      return std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
    };
    std::filesystem::path outPath = spelled(output);
    // ec is tested twice because spelled(dataDir) writes to it again after the first test.
    return !ec && outPath.parent_path() == spelled(dataDir) && !ec && keptName(outPath.filename().string());
  }
  // the folder by what it is: a bind mount or a link shows it under another path
  if (out.folder == dir && keptName(out.name)) return true;
  // a hard link to a kept file has another name, perhaps in another folder
  if (!out.exists) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
    if (!keptName(entry.path().filename().string())) continue;
    FileId kept;
    // fileIdOf follows links, so if a kept name is itself a link, the file it leads to is what
    // counts.
    if (fileIdOf(entry.path(), kept) && kept == out.file) return true;
  }
  return false;
}

bool ensureDataDir(const std::filesystem::path& dir, std::string& whyNot) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also returns false for a folder that already exists, so only ec tells a
  // failure.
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
