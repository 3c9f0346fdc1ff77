// A writer process makes bursts of writes of all three kinds and Saves,
// telling the parent each Save only after it returned; the parent kills it
// with SIGKILL at a random moment, reopens the store and checks that every
// confirmed value is there, that nothing half-written is, and that the file
// passes SQLite's integrity check.
//
// LIFTSIEGE_CRASH_KILLS sets the number of kills (default 1000).
// LIFTSIEGE_CRASH_PLANT_EARLY_REPORT=1 makes the writer confirm a burst
// before its Save, the fault this harness exists to catch: the test must
// then fail.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <variant>

#include "engine/services/data_dir.h"
#include "engine/services/saved_state.h"
#include "test_support.h"

namespace {

using engine::OpenReport;
using engine::SavedState;

using Value = std::variant<int, float, std::string>;
using Model = std::map<std::string, Value>;

constexpr int kKeys = 40;
constexpr int kMostWritesPerBurst = 12;
constexpr const char* kGenerationKey = "generation";

int envInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// Burst number `g` is the same in the writer and the parent: a few writes
// of random kinds to random keys (a key may change its kind), then the
// burst's number.
void applyBurst(std::uint64_t g, Model& model) {
  std::mt19937_64 random(g * 0x9E3779B97F4A7C15ull + 12345);
  int writes = 1 + static_cast<int>(random() % kMostWritesPerBurst);
  for (int i = 0; i < writes; ++i) {
    std::string key = "k" + std::to_string(random() % kKeys);
    switch (random() % 3) {
      case 0:
        model[key] = static_cast<int>(static_cast<std::int32_t>(random()));
        break;
      case 1:
        model[key] = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        break;
      default: {
        std::string text(random() % 300, '\0');
        for (char& c : text) c = static_cast<char>(random());  // any bytes, NUL included
        model[key] = std::move(text);
      }
    }
  }
  model[kGenerationKey] = static_cast<int>(g);
}

void writeToStore(const Model& model) {
  for (const auto& [key, value] : model) {
    if (const int* i = std::get_if<int>(&value))
      SavedState::SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
      SavedState::SetFloat(key, *f);
    else
      SavedState::SetString(key, std::get<std::string>(value));
  }
}

// The store's value equals the model's, kind and bits.
bool storeHas(const std::string& key, const Value& value) {
  if (!SavedState::HasKey(key)) return false;
  if (const int* i = std::get_if<int>(&value)) return SavedState::GetInt(key, ~*i) == *i;
  if (const float* f = std::get_if<float>(&value)) {
    // a float stored under a key reads back only as a float
    if (SavedState::GetInt(key, 7) != 7 || SavedState::GetInt(key, 8) != 8) return false;
    return std::bit_cast<std::uint32_t>(SavedState::GetFloat(key)) == std::bit_cast<std::uint32_t>(*f);
  }
  std::string marker(1, '\x01');
  return SavedState::GetString(key, marker) == std::get<std::string>(value) &&
         (!std::get<std::string>(value).empty() || SavedState::GetString(key, "x").empty());
}

std::string integrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      verdict = std::string("cannot check: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

// The writer: from burst `first` on, forever. Confirms each burst on `fd`.
[[noreturn]] void runWriter(const std::filesystem::path& file, std::uint64_t first, int fd, bool reportEarly) {
  if (SavedState::Open(file).outcome == OpenReport::Outcome::Failed) ::_exit(3);
  for (std::uint64_t g = first;; ++g) {
    Model burst;
    applyBurst(g, burst);
    writeToStore(burst);
    if (reportEarly && ::write(fd, &g, sizeof g) != sizeof g) ::_exit(4);
    SavedState::Save();
    if (!SavedState::UnsavedKeys().empty()) ::_exit(5);
    if (!reportEarly && ::write(fd, &g, sizeof g) != sizeof g) ::_exit(4);
  }
}

TEST(CrashHarness, EveryConfirmedValueSurvivesSigkillAtRandomMoments) {
  const int kills = envInt("LIFTSIEGE_CRASH_KILLS", 1000);
  const bool reportEarly = envInt("LIFTSIEGE_CRASH_PLANT_EARLY_REPORT", 0) != 0;
  test_support::TempDir dir;
  std::filesystem::path file = engine::storeFileIn(dir.path());
  std::mt19937 random(static_cast<unsigned>(envInt("LIFTSIEGE_CRASH_SEED", 1)));
  SavedState::Close();  // no connection may cross the fork

  Model model;             // the store as it must be after the last confirmed burst
  std::uint64_t done = 0;  // bursts in the store so far
  int killsMidWriting = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      runWriter(file, done + 1, pipeFds[1], reportEarly);
    }
    ::close(pipeFds[1]);
    // A random moment: one kill in four from the start (it may land in the
    // open, its check or its test write); the others once the writer has
    // confirmed a Save, so that a slow open on a busy machine still leaves
    // most kills among the bursts and Saves.
    std::uint64_t confirmed = done, g = 0;
    if (std::uniform_int_distribution<int>(0, 3)(random) != 0) {
      pollfd ready{pipeFds[0], POLLIN, 0};
      if (::poll(&ready, 1, 10000) == 1 && ::read(pipeFds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g))
        confirmed = g;
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(test_support::killedBySigkill(status)) << "the writer stopped by itself: status " << status;

    ssize_t got;
    while ((got = ::read(pipeFds[0], &g, sizeof g)) == static_cast<ssize_t>(sizeof g)) confirmed = g;
    ::close(pipeFds[0]);
    if (confirmed > done) ++killsMidWriting;

    if (std::filesystem::exists(file)) {
      ASSERT_EQ(integrityOf(file), "ok");
    }
    OpenReport report = SavedState::Open(file);
    ASSERT_TRUE(report.outcome == OpenReport::Outcome::Loaded || report.outcome == OpenReport::Outcome::Created)
        << report.message;
    // the store holds the confirmed bursts, or one more whose Save committed
    // before its confirmation could be sent
    Model expected = model;
    for (std::uint64_t b = done + 1; b <= confirmed; ++b) applyBurst(b, expected);
    std::uint64_t inStore = static_cast<std::uint64_t>(SavedState::GetInt(kGenerationKey, 0));
    ASSERT_GE(inStore, confirmed) << "a confirmed Save is missing";
    ASSERT_LE(inStore, confirmed + 1) << "the store is ahead of every Save that can have run";
    if (inStore == confirmed + 1) applyBurst(inStore, expected);
    ASSERT_EQ(SavedState::Dump().size(), expected.size());
    for (const auto& [key, value] : expected) ASSERT_TRUE(storeHas(key, value)) << "key " << key;
    SavedState::Close();
    model = std::move(expected);
    done = inStore;
  }
  // the moments were random enough to kill writers that had done work
  EXPECT_GT(killsMidWriting, kills / 2);
  std::cout << "  " << kills << " kills, " << done << " bursts kept, " << killsMidWriting
            << " kills after at least one confirmed Save\n";
}

// A store of the format before checksums is rewritten in the current one
// when it is first opened; a kill at any moment of that leaves either the
// old file or the new one, with every value.
TEST(CrashHarness, AnUpgradeKilledAtRandomMomentsLosesNoValue) {
  const int kills = std::max(1, envInt("LIFTSIEGE_CRASH_KILLS", 1000) / 10);
  constexpr int kOldKeys = 300;
  test_support::TempDir dir;
  std::filesystem::path file = engine::storeFileIn(dir.path());
  std::mt19937 random(static_cast<unsigned>(envInt("LIFTSIEGE_CRASH_SEED", 1)));
  SavedState::Close();
  // the old store, made once
  std::string script =
      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id = 1280526663; PRAGMA user_version = 1; BEGIN;";
  for (int i = 0; i < kOldKeys; ++i)
    script += "INSERT INTO entries VALUES('k" + std::to_string(i) + "', 'int', " + std::to_string(i * 7) + ");";
  script += "COMMIT;";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const std::string oldStore = test_support::readFile(file);

  // The child opens the store, says when Open has returned, and waits.
  auto startChild = [&file](int& doneFd) {
    int fds[2];
    if (::pipe(fds) != 0) return pid_t{-1};
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      SavedState::Open(file);
      if (::write(fds[1], "d", 1) != 1) ::_exit(4);
      ::pause();
      ::_exit(0);
    }
    ::close(fds[1]);
    doneFd = fds[0];
    return pid;
  };
  auto reset = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry);
    test_support::writeFile(file, oldStore);
  };
  // how long a whole Open with its upgrade takes here: the kills fall within it
  reset();
  int doneFd = -1;
  auto started = std::chrono::steady_clock::now();
  pid_t timed = startChild(doneFd);
  ASSERT_GT(timed, 0);
  char done = 0;
  ASSERT_EQ(::read(doneFd, &done, 1), 1);
  const auto openTime =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  ::close(doneFd);
  ::kill(timed, SIGKILL);
  ::waitpid(timed, nullptr, 0);

  int upgradedByTheChild = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    reset();
    pid_t pid = startChild(doneFd);
    ASSERT_GT(pid, 0);
    ::usleep(std::uniform_int_distribution<unsigned>(0, static_cast<unsigned>(openTime.count() * 5 / 4))(random));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(doneFd);
    // A connection that may write: a kill before the log was switched on
    // leaves a journal to roll back, which a read-only one cannot.
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &check), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(check, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 2)
      ++upgradedByTheChild;
    sqlite3_finalize(stmt);
    sqlite3_close(check);
    // Open's own full integrity check moves a damaged file aside: Loaded says it passed
    OpenReport report = SavedState::Open(file);
    ASSERT_EQ(report.outcome, OpenReport::Outcome::Loaded) << report.message;
    ASSERT_EQ(report.keysLoaded, static_cast<std::size_t>(kOldKeys));
    for (int i = 0; i < kOldKeys; ++i) ASSERT_EQ(SavedState::GetInt("k" + std::to_string(i), -1), i * 7);
    SavedState::Close();
  }
  std::cout << "  " << kills << " kills within an open of " << openTime.count() << " us, " << upgradedByTheChild
            << " after the child's upgrade had committed\n";
}

}  // namespace
