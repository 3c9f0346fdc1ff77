// The store's file against what happens to it outside the game: an older
// format, a newer game's, a second game on it under another name, the file
// replaced or deleted while open, damage that SQLite's own checks pass, and
// a kill in the middle of moving a damaged file aside.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/services/data_dir.h"
#include "engine/services/saved_state.h"
#include "test_support.h"

namespace {

using engine::OpenReport;
using engine::SavedState;
using engine::StoredValue;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;
using ::testing::HasSubstr;
using Outcome = OpenReport::Outcome;

void sql(const std::filesystem::path& file, const std::string& script, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string sqlText(const std::filesystem::path& file, const char* query) {
  sqlite3* db = nullptr;
  std::string out = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    out = "no row";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      out = sqlite3_column_text(stmt, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "NULL";
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

bool sameEntry(const StoredValue& a, const StoredValue& b) {
  return a.key == b.key && a.kind == b.kind && a.intValue == b.intValue &&
         std::bit_cast<std::uint32_t>(a.floatValue) == std::bit_cast<std::uint32_t>(b.floatValue) &&
         a.stringValue == b.stringValue;
}

bool sameEntries(const std::vector<StoredValue>& a, const std::vector<StoredValue>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameEntry);
}

void emptyFolder(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry);
}

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SavedState::Close(); }
  void TearDown() override { SavedState::Close(); }

  TempDir dir;
  std::filesystem::path file = engine::storeFileIn(dir.path());
};

// ---- formats -----------------------------------------------------------------

// The format the game wrote before its rows had checksums, its last commits
// still in the log: every value comes back bit for bit, and the file is
// rewritten with checksums.
TEST_F(StoreFileTest, AStoreOfTheFormatBeforeChecksumsLoadsWholeAndIsUpgraded) {
  sql(file,
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id = 1280526663; PRAGMA user_version = 1;"
      "INSERT INTO entries VALUES('coins', 'int', -2147483648), ('MusicVolume', 'float', 4290777652),"
      " ('lastScene', 'string', CAST(x'4c6576656c0033' AS TEXT)), ('empty', 'string', '');",
      true);
  ASSERT_FALSE(readFile(file.string() + "-wal").empty()) << "the rows are in the log only";

  for (const char* pass : {"upgrading", "after the upgrade"}) {
    SCOPED_TRACE(pass);
    OpenReport report = SavedState::Open(file);
    ASSERT_EQ(report.outcome, Outcome::Loaded) << report.message;
    EXPECT_EQ(report.message, "");
    EXPECT_EQ(report.keysLoaded, 4u);
    EXPECT_EQ(SavedState::GetInt("coins"), std::numeric_limits<int>::min());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(SavedState::GetFloat("MusicVolume")), 4290777652u);
    EXPECT_EQ(SavedState::GetString("lastScene"), std::string("Level\0"
                                                              "3",
                                                              7));
    EXPECT_TRUE(SavedState::HasKey("empty"));
    SavedState::Close();
    EXPECT_EQ(sqlText(file, "PRAGMA user_version"), "2");
    EXPECT_EQ(sqlText(file, "SELECT count(*) FROM entries WHERE typeof(checksum) = 'integer'"), "4");
  }
}

TEST_F(StoreFileTest, ANewerGamesStoreIsRefusedAndLeftUntouched) {
  SavedState::Open(file);
  SavedState::SetInt("coins", 900);
  SavedState::Close();
  sql(file, "PRAGMA user_version = 3;");
  const std::string before = readFile(file);

  OpenReport report = SavedState::Open(file);
  EXPECT_EQ(report.outcome, Outcome::Newer);
  EXPECT_THAT(report.message, HasSubstr("saved by a newer Lift Siege"));
  EXPECT_THAT(report.message, HasSubstr(file.string()));
  EXPECT_EQ(report.message.find('\n'), std::string::npos);
  EXPECT_FALSE(SavedState::IsOpen());
  SavedState::Close();
  EXPECT_EQ(readFile(file), before) << "not a byte changed";
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1")) << "not moved aside";
}

// ---- one game per store file ---------------------------------------------------

// A child holds the store open; the same file is refused under its own name,
// a hard link and a symbolic link from other folders, and opens once the
// child has let go.
TEST_F(StoreFileTest, OneGameAtATimeOnAStoreFileUnderAnyName) {
  TempDir hardDir, linkDir;
  SavedState::Open(file);
  SavedState::SetInt("coins", 7);
  SavedState::Close();
  const std::filesystem::path hard = engine::storeFileIn(hardDir.path());
  const std::filesystem::path link = engine::storeFileIn(linkDir.path());
  std::filesystem::create_hard_link(file, hard);
  std::filesystem::create_symlink(file, link);

  int opened[2], release[2];
  ASSERT_EQ(::pipe(opened), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char c = SavedState::Open(file).outcome == Outcome::Loaded ? 'y' : 'n';
    if (::write(opened[1], &c, 1) != 1 || ::read(release[0], &c, 1) != 1) ::_exit(2);
    SavedState::Close();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(opened[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  for (const auto& path : {file, hard, link}) {
    SCOPED_TRACE(path.string());
    OpenReport report = SavedState::Open(path);
    EXPECT_EQ(report.outcome, Outcome::InUse) << report.message;
    EXPECT_THAT(report.message, HasSubstr("in use by another Lift Siege"));
    EXPECT_FALSE(SavedState::IsOpen());
  }
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {opened[0], opened[1], release[0], release[1]}) ::close(fd);

  OpenReport report = SavedState::Open(hard);
  EXPECT_EQ(report.outcome, Outcome::Loaded) << report.message;
  EXPECT_EQ(SavedState::GetInt("coins"), 7);
}

// ---- the file replaced or deleted while open --------------------------------------

struct LossCase {
  const char* name;
  void (*lose)(const std::filesystem::path& store, const std::filesystem::path& backup);
  const char* what;
  bool backupAtThePath;
  bool storeIsALink = false;  ///< the data folder's store is a symbolic link to a file elsewhere
};

const LossCase kLossCases[] = {
    {"a backup moved over it",
     [](const std::filesystem::path& store, const std::filesystem::path& backup) {
       std::filesystem::rename(backup, store);
     },
     "was replaced by another file", true},
    {"deleted",
     [](const std::filesystem::path& store, const std::filesystem::path&) { std::filesystem::remove(store); },
     "was deleted", false},
    {"a backup moved over the file its link leads to",
     [](const std::filesystem::path& store, const std::filesystem::path& backup) {
       std::filesystem::rename(backup, std::filesystem::read_symlink(store));
     },
     "was replaced by another file", true, true},
    {"its folder deleted",
     [](const std::filesystem::path& store, const std::filesystem::path&) {
       std::filesystem::remove_all(store.parent_path());
     },
     "was deleted", false},
};

TEST_F(StoreFileTest, AStoreFileLostWhileOpenIsNotWrittenAndTheValuesGoBesideIt) {
  for (const LossCase& c : kLossCases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    const std::filesystem::path data = caseDir / "data";
    const std::filesystem::path store = engine::storeFileIn(data);
    const std::filesystem::path backup = caseDir / "backup.sqlite";
    SavedState::Open(backup);
    SavedState::SetInt("coins", 111);
    SavedState::Close();
    const std::string backupBytes = readFile(backup);
    const std::filesystem::path target = caseDir / "elsewhere" / "store.sqlite";
    if (c.storeIsALink) {
      std::filesystem::create_directories(target.parent_path());
      std::filesystem::create_directories(data);
      std::filesystem::create_symlink(target, store);
      SavedState::Open(target);  // a link that leads nowhere is refused
      SavedState::Close();
    }
    // where the file is, and where SQLite keeps its log beside it
    const std::filesystem::path real = c.storeIsALink ? target : store;

    ASSERT_EQ(SavedState::Open(store).outcome, c.storeIsALink ? Outcome::Loaded : Outcome::Created);
    SavedState::SetInt("coins", 222);
    SavedState::SetString("lastScene", "Level4");
    SavedState::Save();  // the log beside the file holds these
    ASSERT_TRUE(std::filesystem::exists(real.string() + "-wal"));
    c.lose(store, backup);
    SavedState::SetInt("coins", 333);
    SavedState::Save();

    auto lost = SavedState::LostFile();
    ASSERT_TRUE(lost.has_value());
    const std::filesystem::path kept = store.string() + ".kept-1";
    EXPECT_EQ(lost->file, store);
    EXPECT_EQ(lost->keptIn, kept);
    EXPECT_THAT(lost->message, HasSubstr(c.what));
    EXPECT_THAT(lost->message, HasSubstr(kept.string()));
    EXPECT_EQ(lost->message.find('\n'), std::string::npos);
    EXPECT_TRUE(SavedState::UnsavedKeys().empty());
    SavedState::SetInt("coins", 444);  // later saves go to the new file too
    SavedState::Close();

    EXPECT_EQ(sqlText(kept, "SELECT value FROM entries WHERE key = 'coins'"), "444");
    EXPECT_EQ(sqlText(kept, "SELECT value FROM entries WHERE key = 'lastScene'"), "Level4");
    if (c.backupAtThePath) {
      EXPECT_EQ(readFile(real), backupBytes) << "the file put there is not written";
      EXPECT_FALSE(std::filesystem::exists(real.string() + "-wal")) << "the old file's log is not left beside it";
      ASSERT_EQ(SavedState::Open(store).outcome, Outcome::Loaded) << "no log of the old file applied to it";
      EXPECT_EQ(SavedState::GetInt("coins"), 111);
      EXPECT_FALSE(SavedState::HasKey("lastScene"));
      SavedState::Close();
    } else {
      EXPECT_FALSE(std::filesystem::exists(store)) << "nothing made in its place";
    }
    EXPECT_FALSE(std::filesystem::exists(store.string() + ".corrupt-1"));
    ASSERT_EQ(SavedState::Open(kept).outcome, Outcome::Loaded);
    EXPECT_EQ(SavedState::GetInt("coins"), 444);
    SavedState::Close();
  }
}

// ---- damage SQLite cannot see -------------------------------------------------------

// Single bits flipped anywhere in a store with every kind of key and value:
// each store either loads as the same store or is reported, and what a
// damaged store keeps is exactly what it held.
TEST_F(StoreFileTest, NoSingleBitFlipLoadsAsAnotherStore) {
  constexpr int kFlips = 1400;
  // in memory where there is such a file system: every open syncs the
  // file several times, which the campaign does not need
  TempDir memoryDir("/dev/shm");
  const std::filesystem::path file = engine::storeFileIn(memoryDir.path());
  SavedState::Open(file);
  const int ints[] = {0, 1, -1, 5000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int i : ints) SavedState::SetInt("int" + std::to_string(i), i);
  const float floats[] = {
      0.0f, -0.0f, 0.5f, -80.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (std::size_t i = 0; i < std::size(floats); ++i) SavedState::SetFloat("float" + std::to_string(i), floats[i]);
  const std::string strings[] = {"", "Level3", "637450000000000000", std::string("a\0b", 3), std::string(300, 's')};
  for (std::size_t i = 0; i < std::size(strings); ++i) SavedState::SetString("string" + std::to_string(i), strings[i]);
  // flags like the challenge board's claimed gifts, which a renamed key would pay again
  for (int i = 1; i <= 8; ++i) SavedState::SetInt("claimed" + std::to_string(i), 1);
  const std::vector<StoredValue> expected = SavedState::Entries();
  SavedState::Close();
  const std::string pristine = readFile(file);
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "every page is in the file";

  std::mt19937 random(24);
  int same = 0, reported = 0, reportedKeepingAll = 0;
  for (int flip = 0; flip < kFlips; ++flip) {
    const std::size_t byte = std::uniform_int_distribution<std::size_t>(0, pristine.size() - 1)(random);
    const int bit = std::uniform_int_distribution<int>(0, 7)(random);
    SCOPED_TRACE("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
    emptyFolder(memoryDir.path());
    std::string damaged = pristine;
    damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
    writeFile(file, damaged);
    OpenReport report = SavedState::Open(file);
    const std::vector<StoredValue> loaded = SavedState::Entries();
    SavedState::Close();
    if (report.outcome == Outcome::Loaded) {
      ASSERT_TRUE(sameEntries(loaded, expected)) << "loaded as another store without a word";
      ++same;
      continue;
    }
    ASSERT_FALSE(report.message.empty());
    ++reported;
    if (loaded.size() == expected.size()) ++reportedKeepingAll;
    for (const StoredValue& value : loaded) {
      auto it =
          std::find_if(expected.begin(), expected.end(), [&](const StoredValue& e) { return e.key == value.key; });
      ASSERT_NE(it, expected.end()) << "a kept key that was never written";
      ASSERT_TRUE(sameEntry(value, *it)) << "a kept value that was never written: " << value.key;
    }
  }
  std::cout << "  " << kFlips << " flips: " << same << " load the same store, " << reported << " reported ("
            << reportedKeepingAll << " of them keeping every value)\n";
  EXPECT_GT(reported, 0);
}

// ---- a kill while a damaged file is moved aside ---------------------------------------

#if defined(__x86_64__)
bool movesAFile(unsigned long long number) {
  switch (number) {
    case SYS_link:
    case SYS_linkat:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlink:
    case SYS_unlinkat:
      return true;
    default:
      return false;
  }
}

// Runs Open(file) in a traced child and kills it just before its `step`-th
// call that links, renames or removes a file. False when the child finished
// before that call; `skip` when this machine allows no tracing.
bool openKilledBeforeStep(const std::filesystem::path& file, int step, bool& skip) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(77);
    ::raise(SIGSTOP);
    SavedState::Open(file);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    skip = WEXITSTATUS(status) == 77;
    return false;
  }
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int seen = 0;
  bool entering = true;
  while (::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0) {
    if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) return false;
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    if (entering) {
      user_regs_struct regs{};
      ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
      if (movesAFile(regs.orig_rax) && ++seen == step) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return true;
      }
    }
    entering = !entering;
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}
#endif

// A foreign database whose last commit is only in its log is moved aside,
// and the mover is killed before each of its steps in turn: the next start
// finishes the job, and the moved file still holds that commit.
TEST_F(StoreFileTest, AMoveAsideKilledAtAnyStepKeepsTheFileWithItsLog) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the syscall tracing reads x86-64 registers";
#else
  int steps = 0;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step));
    emptyFolder(dir.path());
    sql(file,
        "PRAGMA journal_mode = WAL; CREATE TABLE scores(name, points); INSERT INTO scores VALUES('ann', 3);"
        "PRAGMA wal_checkpoint; INSERT INTO scores VALUES('bob', 4);",
        true);
    bool skip = false;
    const bool killed = openKilledBeforeStep(file, step, skip);
    if (skip) GTEST_SKIP() << "no tracing of a child here";
    OpenReport report = SavedState::Open(file);
    ASSERT_NE(report.outcome, Outcome::Failed) << report.message;
    SavedState::SetInt("coins", 1);
    SavedState::Close();
    ASSERT_EQ(SavedState::Open(file).outcome, Outcome::Loaded);
    EXPECT_EQ(SavedState::GetInt("coins"), 1);
    SavedState::Close();
    int whole = 0;
    for (int n = 1; n <= 3; ++n) {
      std::filesystem::path moved = file.string() + ".corrupt-" + std::to_string(n);
      if (std::filesystem::exists(moved) &&
          sqlText(moved, "SELECT group_concat(name || points) FROM scores") == "ann3,bob4")
        ++whole;
    }
    EXPECT_EQ(whole, 1) << "the moved file with the commit in its log, once";
    if (!killed) break;
    ++steps;
  }
  EXPECT_GE(steps, 3) << "the links, the rename and the removals were each a step";
#endif
}

}  // namespace
