// The challenge board played through the level select's buttons in headless
// runs, its coins and keys read back from the store on disk by a connection
// of the test's own.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/saved_state.h"
#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

// Empty means no answer: the file did not open, the query failed, or the store has no row of kind
// 'int' under the key. A check such as storedIntOnDisk(store, key) == 0 therefore passes only when
// the row exists and holds 0, never when it is missing.
std::optional<int> storedIntOnDisk(const std::filesystem::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::optional<int> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Waits up to a second for a lock another connection holds, instead of failing at once as
    // busy.
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1 AND kind = 'int'", -1, &query, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(query, 1, key, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
  }
  // SQLite hands out a handle even when opening fails, so it is closed on both paths. Closing
  // comes after sqlite3_finalize, since an open statement would keep the connection from closing.
  sqlite3_close(db);
  return value;
}

/// As if levels had been played: the lifetime kills and some coins, written
/// into a store the game has made, through the store's own code (its rows
/// carry checksums that a bare SQL write would not match).
bool storeIntsOnDisk(const std::filesystem::path& file, int totalKills, int coins) {
  if (engine::SavedState::Open(file).outcome != engine::OpenReport::Outcome::Loaded) return false;
  engine::SavedState::SetInt("totalKills", totalKills);
  engine::SavedState::SetInt("coins", coins);
  engine::SavedState::Save();
  const bool saved = engine::SavedState::UnsavedKeys().empty();
  engine::SavedState::Close();
  return saved;
}

// Three runs share one data folder: the first makes the store, the second claims from edited
// numbers, and the third repeats the same clicks to show that nothing is paid twice.
TEST(ChallengeBoard, GiftsClaimedOneByOneAndAllTogetherArePaidOnceAcrossVisits) {
  TempDir dir;
  const std::filesystem::path store = dir / "data/store.sqlite";
  // gift 1 singly, then collect-all takes gift 2; the page button and a
  // second collect-all in the same visit on the way
  e2e::writeFile(dir / "claim.txt",
                 "at 0.6 click ChallangesButton\n"
                 "at 1.5 click Gift1Button\n"
                 "at 2.0 click CollectAllButton\n"
                 "at 2.5 click NextChallangesButton\n"
                 "at 3.0 click NextChallangesButton\n"
                 "at 3.5 click CollectAllButton\n"
                 "at 4.0 click CloseChallangesButton\n");
  const auto run = [&](const char* script, const std::string& log) {
    std::vector<std::string> arguments{
        "--headless", "--quiet", "--scene",    "LevelSelect",           "--frames", "330",
        "--seed",     "3",       "--data-dir", (dir / "data").string(), "--log",    (dir / log).string()};
    if (script) {
      arguments.push_back("--input");
      arguments.push_back((dir / script).string());
    }
    return runGame(arguments);
  };

  auto result = run(nullptr, "first.log");
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  for (const char* key :
       {"challangeOne_complete", "challangeEight_complete", "gift_1_opened", "gift_8_opened", "ClaimedAll"})
    EXPECT_EQ(storedIntOnDisk(store, key), 0) << key;
  // The 40 coins are a start other than zero, so the later sum shows that gifts add to the purse
  // and do not replace it.
  ASSERT_TRUE(storeIntsOnDisk(store, 29, 40));

  result = run("claim.txt", "claim.log");
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string log = readFile(dir / "claim.log");
  // The 29 in the line proves the game read the edited row.
  EXPECT_NE(log.find("29 current kills    rewards num: 8"), std::string::npos);
  EXPECT_NE(log.find("All gifts are claimed.. "), std::string::npos);
  EXPECT_NE(log.find("hahaha ?? "), std::string::npos);
  EXPECT_EQ(log.find("click: no active object"), std::string::npos) << log.substr(0, 2000);
  // 40 at the start, 100 for gift 1 and 200 for gift 2 make 340. Had the second collect-all paid
  // again, the sum would be higher.
  EXPECT_EQ(storedIntOnDisk(store, "coins"), 40 + 100 + 200);
  EXPECT_EQ(storedIntOnDisk(store, "gift_1_opened"), 1);
  EXPECT_EQ(storedIntOnDisk(store, "gift_2_opened"), 1);
  EXPECT_EQ(storedIntOnDisk(store, "gift_3_opened"), 0);
  EXPECT_EQ(storedIntOnDisk(store, "challangeTwo_complete"), 1);
  // 29 kills complete the second challenge but not the third, so collect-all must leave gift 3
  // unopened.
  EXPECT_EQ(storedIntOnDisk(store, "challangeThree_complete"), 0);
  EXPECT_EQ(storedIntOnDisk(store, "ClaimedAll"), 1);

  // Coming back: collect-all is offered again, and pays nothing more.
  result = run("claim.txt", "again.log");
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  EXPECT_NE(readFile(dir / "again.log").find("All gifts are claimed.. "), std::string::npos);
  EXPECT_EQ(storedIntOnDisk(store, "coins"), 340);
  EXPECT_EQ(storedIntOnDisk(store, "ClaimedAll"), 1);
}

}  // namespace
