#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

bool missed(const std::string& log, const std::string& name) {
  return log.find("no active object named '" + name + "'") != std::string::npos;
}

/// Every key of the store file with its kind, read through a connection of our own.
std::string keysOnDisk(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string keys;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries ORDER BY key", -1, &query, nullptr) == SQLITE_OK)
      while (sqlite3_step(query) == SQLITE_ROW)
        keys += std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + ":" +
                reinterpret_cast<const char*>(sqlite3_column_text(query, 1)) + "=" +
                reinterpret_cast<const char*>(sqlite3_column_text(query, 2)) + "\n";
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return keys;
}

// Without --scene the game opens on the intro; from there every step is a
// click by name, each landing once the previous fade has ended. Time is
// frozen while the pause panel is open, and the script's moments run on
// frames, so the clicks still come.
TEST(MenusWalk, FromTheIntroThroughTheMenuIntoLevel1PauseAndBackThenExit) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt",
                 "at 0.6 click IntroTitle\n"
                 "at 0.8 click PlayButton\n"
                 "at 2.4 click MainMenuTitle\n"
                 "at 2.6 click LevelsButton\n"
                 "at 4.2 click LevelSelectTitle\n"
                 "at 4.4 click Level1Button\n"
                 "at 6.0 click FloorBadge\n"
                 "at 6.2 click PauseButton\n"
                 "at 7.0 click PauseMainMenuButton\n"
                 "at 8.6 click MainMenuTitle\n"
                 "at 8.8 click ExitButton\n"
                 "at 9.4 click ExitYesButton\n");
  const std::string log = (dir / "log.txt").string();
  // the exit ends the run long before the screenshot's frame, which is then never written
  auto result =
      runGame({"--headless", "--quiet", "--frames", "700", "--input", (dir / "script.txt").string(), "--data-dir",
               (dir / "data").string(), "--log", log, "--screenshot", (dir / "late.png").string()});
  EXPECT_EQ(result.exitCode, 1) << result.stderrText;
  EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
  const std::string text = readFile(log);
  for (const char* name :
       {"IntroTitle", "PlayButton", "MainMenuTitle", "LevelsButton", "LevelSelectTitle", "Level1Button", "FloorBadge",
        "PauseButton", "PauseMainMenuButton", "ExitButton", "ExitYesButton"})
    EXPECT_FALSE(missed(text, name)) << name << "\n" << text;
  // leaving the menu saved the mixer's levels, and the level's start the progress
  const std::string keys = keysOnDisk(dir / "data" / "store.sqlite");
  EXPECT_NE(keys.find("MusicVolume:float=0"), std::string::npos) << keys;
  EXPECT_NE(keys.find("SFXVolume:float=0"), std::string::npos) << keys;
  EXPECT_NE(keys.find("bestKillStreak:int=0"), std::string::npos) << keys;
}

TEST(MenusWalk, EscapeInALevelPausesItAndTheNoButtonKeepsTheMenuOpen) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt",
                 "at 0.6 key escape\n"
                 "at 1.2 click ResumeButton\n"
                 "at 1.4 key p\n"
                 "at 2.0 click PauseMainMenuButton\n"
                 "at 3.6 key escape\n"
                 "at 4.0 click ExitNoButton\n"
                 "at 4.4 click MainMenuTitle\n");
  const std::string log = (dir / "log.txt").string();
  auto result = runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "300", "--input",
                         (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log", log});
  EXPECT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string text = readFile(log);
  for (const char* name : {"ResumeButton", "PauseMainMenuButton", "ExitNoButton", "MainMenuTitle"})
    EXPECT_FALSE(missed(text, name)) << name << "\n" << text;
}

}  // namespace
