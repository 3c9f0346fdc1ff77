// What the player is told, and the exit code, when the progress cannot be kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "run_binary.h"

extern char** environ;

namespace {

// Starts the game without waiting for it; its stderr goes to `errPath`.
pid_t spawnGame(const std::vector<std::string>& arguments, const std::string& errPath) {
  std::vector<std::string> args{LIFTSIEGE_BINARY};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits until the game has opened an existing store: its log holds the
// frame of the test write (log header 32 bytes, frame header 24, one page).
bool waitForOpenStore(const std::filesystem::path& dataDir) {
  constexpr std::uintmax_t kOneFrame = 32 + 24 + 4096;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    std::error_code ec;
    auto size = std::filesystem::file_size(dataDir / "store.sqlite-wal", ec);
    if (!ec && size >= kOneFrame) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

struct UnusableStore {
  const char* name;
  void (*make)(const std::filesystem::path& store);
};

class GameRefusesAStoreItCannotKeep : public testing::TestWithParam<UnusableStore> {};

TEST_P(GameRefusesAStoreItCannotKeep, WithExit3BeforePlaying) {
  TempDir data;
  std::filesystem::path store = data / "store.sqlite";
  GetParam().make(store);
  auto result = runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "5", "--data-dir",
                         data.path().string(), "--dump-store", (data / "dump.json").string()});
  EXPECT_EQ(result.exitCode, 3) << result.stderrText;
  EXPECT_NE(result.stderrText.find(store.string()), std::string::npos) << result.stderrText;
  EXPECT_NE(result.stderrText.find("--data-dir"), std::string::npos) << result.stderrText;
  EXPECT_FALSE(std::filesystem::exists(data / "dump.json")) << "no run, so no dump of values that were never kept";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameRefusesAStoreItCannotKeep,
    testing::Values(
        UnusableStore{"Directory", [](const std::filesystem::path& s) { std::filesystem::create_directory(s); }},
        UnusableStore{"Fifo", [](const std::filesystem::path& s) { ::mkfifo(s.c_str(), 0644); }},
        UnusableStore{"DanglingSymlink",
                      [](const std::filesystem::path& s) { std::filesystem::create_symlink("/nonexistent/x", s); }}),
    [](const testing::TestParamInfo<UnusableStore>& info) { return std::string(info.param.name); });

// The store opens on a tiny file system that fills up during the run; the
// player stops the game and the last save fails, the player is told which values were lost, and the exit
// code says so. Needs root for the tmpfs.
TEST(SavedProgress, ALastSaveThatFailsNamesTheLostValuesAndExits4) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempDir dir;
  std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  if (std::system(("mount -t tmpfs -o size=512k tmpfs " + data.string()).c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  e2e::writeFile(dir / "script.txt", "at 0.5 tap 540 500\n");
  // a store to open, so that the open writes only its test write
  auto first = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::string errPath = (dir / "stderr.txt").string();
  std::string dumpPath = (dir / "dump.json").string();
  pid_t pid = spawnGame({"--headless", "--quiet", "--scene", "Level1", "--seconds", "100000", "--input",
                         (dir / "script.txt").string(), "--data-dir", data.string(), "--dump-store", dumpPath},
                        errPath);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(waitForOpenStore(data));
  {
    std::ofstream filler(data / "filler", std::ios::binary);
    std::string block(1 << 16, 'x');
    for (int i = 0; i < 16 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  // the player stops the game a little later (the level has started and
  // written its values): the last save meets the full disk
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string errors = readFile(errPath);
  [[maybe_unused]] int rc = std::system(("umount " + data.string()).c_str());

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4) << errors;
  EXPECT_NE(errors.find("saving the store failed"), std::string::npos) << errors;
  EXPECT_NE(errors.find("not saved: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("\"playerHealth\""), std::string::npos) << "names a value the run changed: " << errors;
  nlohmann::json dump = nlohmann::json::parse(readFile(dumpPath));
  EXPECT_EQ(dump["playerHealth"].value("unsaved", false), true) << dump.dump();
}

// An output that cannot be written, or that would overwrite the saved
// progress, never ends in exit 0; the progress survives either way.
struct OutputCase {
  const char* name;
  std::vector<std::string> arguments;  // "DATA" stands for the data folder
  int exitCode;
  const char* messagePart;
};

class GameChecksItsOutputs : public testing::TestWithParam<OutputCase> {};

TEST_P(GameChecksItsOutputs, AndKeepsTheStoreAndTheScript) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  const std::string script = "at 0.5 tap 540 500\n";
  e2e::writeFile(dir / "script.txt", script);
  // a first run leaves some progress
  auto first = runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "30", "--data-dir", data});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_TRUE(std::filesystem::exists(dir / "data" / "store.sqlite"));

  std::vector<std::string> arguments{"--headless", "--quiet", "--scene",    "Level1",
                                     "--frames",   "30",      "--data-dir", data};
  for (std::string a : GetParam().arguments) {
    if (auto at = a.find("DATA"); at != std::string::npos) a.replace(at, 4, data);
    arguments.push_back(a);
  }
  auto result = runGame(arguments);
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.stderrText;
  EXPECT_NE(result.stderrText.find(GetParam().messagePart), std::string::npos) << result.stderrText;
  EXPECT_EQ(readFile(dir / "script.txt"), script);
  auto last = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", data});
  EXPECT_EQ(last.exitCode, 0) << last.stderrText;
  EXPECT_EQ(last.stderrText.find("corrupt"), std::string::npos) << last.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameChecksItsOutputs,
    testing::Values(
        OutputCase{"LogOnStore", {"--log", "DATA/store.sqlite"}, 2, "--log: "},
        OutputCase{"DumpOnStoreLog", {"--dump-store", "DATA/store.sqlite-wal"}, 2, "--dump-store: "},
        OutputCase{"ScreenshotOnLock", {"--screenshot", "DATA/instance.lock"}, 2, "--screenshot: "},
        OutputCase{"DumpOnStoreSpelledOtherwise", {"--dump-store", "DATA/./store.sqlite"}, 2, "saved progress"},
        OutputCase{
            "LogOnTheInputScript", {"--input", "DATA/../script.txt", "--log", "DATA/../script.txt"}, 2, "input script"},
        OutputCase{
            "DumpOnTheLog", {"--log", "DATA/out.txt", "--dump-store", "DATA/out.txt"}, 2, "also the file of --log"},
        OutputCase{"LogOnFullDevice", {"--log", "/dev/full"}, 5, "--log: writing"},
        OutputCase{"DumpOnFullDevice", {"--dump-store", "/dev/full"}, 5, "--dump-store: writing"},
        OutputCase{"ScreenshotOnFullDevice", {"--screenshot", "/dev/full"}, 5, "--screenshot: writing"},
        // found before the run starts, not after it
        OutputCase{
            "ScreenshotInAMissingFolder", {"--screenshot", "DATA/missing/s.png"}, 5, "--screenshot: cannot write"},
        OutputCase{"LogInAMissingFolder", {"--log", "DATA/missing/log.txt"}, 5, "--log: cannot write"},
        OutputCase{"RecordInAMissingFolder", {"--record", "DATA/missing/run.replay"}, 5, "--record: cannot write"},
        OutputCase{"DumpOnAFolder", {"--dump-store", "DATA"}, 5, "it is a folder"}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// Ctrl-C, kill and a closed terminal all end the run with its progress saved.
class GameStoppedBySignal : public testing::TestWithParam<int> {};

TEST_P(GameStoppedBySignal, SavesAndExits0) {
  TempDir dir;
  std::filesystem::path data = dir / "data";
  e2e::writeFile(dir / "script.txt", "at 0.2 tap 540 500\n");
  auto first = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::string errPath = (dir / "stderr.txt").string();
  pid_t pid = spawnGame(
      {"--headless", "--quiet", "--scene", "Level1", "--seconds", "100000", "--input", (dir / "script.txt").string(),
       "--data-dir", data.string(), "--dump-store", (dir / "dump.json").string()},
      errPath);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForOpenStore(data));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well past the tap
  ::kill(pid, GetParam());
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
  EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(errPath);
  nlohmann::json dump = nlohmann::json::parse(readFile(dir / "dump.json"));
  ASSERT_TRUE(dump.contains("playerHealth")) << dump.dump();
  EXPECT_FALSE(dump["playerHealth"].contains("unsaved"));
  // and from another process, the file has it
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data / "store.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'playerHealth'", -1, &stmt, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(Signals, GameStoppedBySignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// Past a file-size limit the kernel would kill the game (SIGXFSZ) before it
// could say anything; it must refuse like on a full disk instead.
TEST(SavedProgress, AFileSizeLimitIsRefusedWithExit3NotAKill) {
  TempDir data;
  auto result = e2e::runProgram({"sh", "-c", "ulimit -f 4; exec \"$0\" --headless --quiet --frames 5 --data-dir \"$1\"",
                                 LIFTSIEGE_BINARY, data.path().string()});
  EXPECT_EQ(result.exitCode, 3) << result.stderrText;
  EXPECT_NE(result.stderrText.find("cannot be kept"), std::string::npos) << result.stderrText;
}

// A reader of the echoed log that goes away (`| head -1`) must not kill the
// game (SIGPIPE) with its run unsaved.
TEST(SavedProgress, AClosedPipeOnStderrDoesNotCostTheRun) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt", "at 0.5 tap 540 500\n");
  std::filesystem::path data = dir / "data";
  auto result =
      e2e::runProgram({"bash", "-c",
                       "\"$0\" --headless --scene Level1 --frames 3000 --input \"$1\" --data-dir \"$2\" 2>&1 | head -1 "
                       ">/dev/null; exit ${PIPESTATUS[0]}",
                       LIFTSIEGE_BINARY, (dir / "script.txt").string(), data.string()});
  EXPECT_EQ(result.exitCode, 0) << result.stderrText;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data / "store.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_GT(sqlite3_column_int(stmt, 0), 0) << "the run's values were saved";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// How many rows of `key` the store file at `file` holds, read by another
// process's connection.
int rowsOnDisk(const std::filesystem::path& file, const char* key) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) rows = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// The store's file goes while the game plays: a backup put back over it
// with mv, the file deleted, the whole folder deleted. The game writes
// nothing where the file was, says in one line where the run's progress
// went, and exits 4; a backup put back is left as it was.
struct LostStoreCase {
  const char* name;
  void (*lose)(const std::filesystem::path& data, const std::filesystem::path& backup);
  const char* what;
  bool backupStays;
};

class GameWhoseStoreIsLost : public testing::TestWithParam<LostStoreCase> {};

TEST_P(GameWhoseStoreIsLost, KeepsTheRunBesideItAndExits4) {
  TempDir dir;
  const std::filesystem::path data = dir / "data", other = dir / "other";
  // the backup: another folder's store, from a run of its own
  auto backupRun = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", other.string()});
  ASSERT_EQ(backupRun.exitCode, 0) << backupRun.stderrText;
  const std::filesystem::path backup = other / "store.sqlite";
  const std::string backupBytes = readFile(backup);
  auto first = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;

  std::string errPath = (dir / "stderr.txt").string();
  pid_t pid = spawnGame(
      {"--headless", "--quiet", "--scene", "Level1", "--seconds", "100000", "--data-dir", data.string()}, errPath);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForOpenStore(data));
  GetParam().lose(data, backup);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string errors = readFile(errPath);
  ASSERT_TRUE(WIFEXITED(status)) << errors;
  EXPECT_EQ(WEXITSTATUS(status), 4) << errors;
  const std::filesystem::path kept = data / "store.sqlite.kept-1";
  EXPECT_NE(errors.find(GetParam().what), std::string::npos) << errors;
  EXPECT_NE(errors.find(kept.string()), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(rowsOnDisk(kept, "playerHealth"), 1) << "the level's hearts are in the new file";
  if (GetParam().backupStays) {
    EXPECT_EQ(readFile(data / "store.sqlite"), backupBytes) << "not a byte of the backup changed";
    EXPECT_EQ(rowsOnDisk(data / "store.sqlite", "playerHealth"), 0);
    auto next = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", data.string()});
    EXPECT_EQ(next.exitCode, 0) << next.stderrText;
    EXPECT_EQ(next.stderrText, "") << "the backup opens as it is: nothing corrupt, nothing moved";
  } else {
    EXPECT_FALSE(std::filesystem::exists(data / "store.sqlite"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameWhoseStoreIsLost,
    testing::Values(LostStoreCase{"BackupMovedOverIt",
                                  [](const std::filesystem::path& data, const std::filesystem::path& backup) {
                                    std::filesystem::rename(backup, data / "store.sqlite");
                                  },
                                  "was replaced by another file", true},
                    LostStoreCase{"Deleted",
                                  [](const std::filesystem::path& data, const std::filesystem::path&) {
                                    std::filesystem::remove(data / "store.sqlite");
                                  },
                                  "was deleted", false},
                    LostStoreCase{"FolderDeleted",
                                  [](const std::filesystem::path& data, const std::filesystem::path&) {
                                    std::filesystem::remove_all(data);
                                  },
                                  "was deleted", false}),
    [](const testing::TestParamInfo<LostStoreCase>& info) { return std::string(info.param.name); });

// A second game is refused on the same store file however it gets there:
// the folder's lock file deleted under the first, or another data folder
// whose store is a hard or symbolic link to it.
struct SecondGameCase {
  const char* name;
  // makes the second game's data folder (or frees the first's) and returns it
  std::filesystem::path (*reach)(const std::filesystem::path& data, const std::filesystem::path& scratch);
};

class SecondGameOnOneStore : public testing::TestWithParam<SecondGameCase> {};

TEST_P(SecondGameOnOneStore, IsRefusedWithExit3AndTheFirstSavesAll) {
  TempDir dir;
  const std::filesystem::path data = dir / "data";
  auto first = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "1", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::string errPath = (dir / "stderr.txt").string();
  pid_t pid = spawnGame(
      {"--headless", "--quiet", "--scene", "Level1", "--seconds", "100000", "--data-dir", data.string()}, errPath);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitForOpenStore(data));
  const std::filesystem::path secondData = GetParam().reach(data, dir / "second");
  auto second =
      runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "5", "--data-dir", secondData.string()});
  EXPECT_EQ(second.exitCode, 3) << second.stderrText;
  EXPECT_NE(second.stderrText.find("in use by another Lift Siege"), std::string::npos) << second.stderrText;
  ::kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(errPath);
  EXPECT_EQ(rowsOnDisk(data / "store.sqlite", "playerHealth"), 1) << "the first game's run is saved";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SecondGameOnOneStore,
    testing::Values(SecondGameCase{"LockFileDeleted",
                                   [](const std::filesystem::path& data, const std::filesystem::path&) {
                                     std::filesystem::remove(data / "instance.lock");
                                     return data;
                                   }},
                    SecondGameCase{"HardLinkedFromAnotherFolder",
                                   [](const std::filesystem::path& data, const std::filesystem::path& second) {
                                     std::filesystem::create_directories(second);
                                     std::filesystem::create_hard_link(data / "store.sqlite", second / "store.sqlite");
                                     return second;
                                   }},
                    SecondGameCase{"SymlinkedFromAnotherFolder",
                                   [](const std::filesystem::path& data, const std::filesystem::path& second) {
                                     std::filesystem::create_directories(second);
                                     std::filesystem::create_symlink(data / "store.sqlite", second / "store.sqlite");
                                     return second;
                                   }}),
    [](const testing::TestParamInfo<SecondGameCase>& info) { return std::string(info.param.name); });

// A store written by a newer game is refused and left byte for byte.
TEST(SavedProgress, ANewerGamesStoreIsRefusedWithExit3AndUntouched) {
  TempDir data;
  auto first =
      runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "5", "--data-dir", data.path().string()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  auto bump = e2e::runProgram({"sqlite3", (data / "store.sqlite").string(), "PRAGMA user_version = 3;"});
  ASSERT_EQ(bump.exitCode, 0) << bump.stderrText;
  const std::string before = readFile(data / "store.sqlite");
  auto result =
      runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "5", "--data-dir", data.path().string()});
  EXPECT_EQ(result.exitCode, 3) << result.stderrText;
  EXPECT_NE(result.stderrText.find("saved by a newer Lift Siege"), std::string::npos) << result.stderrText;
  EXPECT_EQ(readFile(data / "store.sqlite"), before);
  EXPECT_FALSE(std::filesystem::exists(data / "store.sqlite.corrupt-1"));
}

// The data folder reached through a bind mount: names the game makes there
// later (its log, its index) are refused as outputs like the store itself.
TEST(SavedProgress, AnOutputOnTheStoresLogThroughABindMountIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  TempDir dir;
  const std::filesystem::path data = dir / "data", bound = dir / "bound";
  auto first = runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "5", "--data-dir", data.string()});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::filesystem::create_directories(bound);
  if (std::system(("mount --bind " + data.string() + " " + bound.string() + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot bind-mount here";
  const std::string before = readFile(data / "store.sqlite");
  for (const char* option : {"--log", "--record", "--dump-store", "--screenshot"}) {
    for (const char* name : {"store.sqlite-wal", "store.sqlite-shm", "store.sqlite"}) {
      auto result = runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "5", "--data-dir", data.string(),
                             option, (bound / name).string()});
      EXPECT_EQ(result.exitCode, 2) << option << " " << name << ": " << result.stderrText;
      EXPECT_NE(result.stderrText.find("saved progress"), std::string::npos) << result.stderrText;
    }
  }
  EXPECT_EQ(std::system(("umount " + bound.string()).c_str()), 0);
  EXPECT_EQ(readFile(data / "store.sqlite"), before);
}

}  // namespace
