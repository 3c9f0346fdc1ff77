#include <gtest/gtest.h>

#include <string>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

// Runs the game headless from a scene with a script; returns the log.
std::string runScript(const std::string& scene, const std::string& script, int frames) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt", script);
  const std::string log = (dir / "log.txt").string();
  auto result = runGame({"--headless", "--quiet", "--scene", scene, "--frames", std::to_string(frames), "--input",
                         (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log", log});
  EXPECT_EQ(result.exitCode, 0) << result.stderrText;
  return readFile(log);
}

// A click on a name that is not in the active scene leaves this in the log.
bool missed(const std::string& log, const std::string& name) {
  return log.find("no active object named '" + name + "'") != std::string::npos;
}

TEST(Navigation, FromTheMainMenuToTheLevelSelectIntoLevel1AndBack) {
  // each click lands once the previous fade has ended; the title clicks prove the scene
  const std::string log = runScript("MainMenu",
                                    "at 0.6 click LevelsButton\n"
                                    "at 2.0 click LevelSelectTitle\n"
                                    "at 2.2 click BackButton\n"
                                    "at 3.6 click MainMenuTitle\n"
                                    "at 3.8 click LevelsButton\n"
                                    "at 5.2 click Level1Button\n"
                                    "at 6.6 click FloorBadge\n"
                                    "at 6.8 click LevelSelectTitle\n",
                                    480);
  for (const char* name : {"LevelsButton", "BackButton", "MainMenuTitle", "Level1Button", "FloorBadge"})
    EXPECT_FALSE(missed(log, name)) << name << "\n" << log;
  // the level select was there at 2.0 s; at 6.8 s the level runs and it is gone
  const std::string gone = "no active object named 'LevelSelectTitle'";
  const auto first = log.find(gone);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(gone, first + 1), std::string::npos) << log;
  EXPECT_GT(first, log.find("'FloorBadge'")) << log;
}

TEST(Navigation, ALockedLevelButtonGoesNowhere) {
  const std::string log = runScript("LevelSelect", "at 0.6 click Level2Button\nat 2.0 click LevelSelectTitle\n", 150);
  EXPECT_FALSE(missed(log, "LevelSelectTitle")) << log;
}

TEST(Navigation, TheResetDialogOpensAndCloses) {
  const std::string log = runScript("LevelSelect",
                                    "at 0.6 click ResetButton\n"
                                    "at 1.2 click NoButton\n"
                                    "at 1.8 click YesButton\n",
                                    150);
  EXPECT_FALSE(missed(log, "NoButton")) << log;
  EXPECT_TRUE(missed(log, "YesButton")) << "the dialog closed after NO\n" << log;
}

TEST(Navigation, WhileAFadeRunsTheScreenBelowTakesNoClick) {
  struct Case {
    const char* what;
    const char* script;
    const char* present;  // a name in the scene the clicks must end in
  };
  const Case cases[] = {
      // Back, tapped as the level select fades out into Level 1, would have
      // replaced the target with the main menu
      {"a second button while fading out",
       "at 0.6 click Level1Button\nat 0.7 click BackButton\nat 2.5 click FloorBadge\n", "FloorBadge"},
      {"the same button twice", "at 0.6 click Level1Button\nat 0.7 click Level1Button\nat 2.5 click FloorBadge\n",
       "FloorBadge"},
      // the level select is still fading in at 0.2 s
      {"a button while fading in", "at 0.2 click Level1Button\nat 2.5 click LevelSelectTitle\n", "LevelSelectTitle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string log = runScript("LevelSelect", c.script, 200);
    EXPECT_FALSE(missed(log, c.present)) << log;
    // Level1 writes this line as it starts
    const std::string start = "12   limit";
    const bool levelOpened = std::string(c.present) == "FloorBadge";
    const auto first = log.find(start);
    EXPECT_EQ(first != std::string::npos, levelOpened) << log;
    if (levelOpened) {
      EXPECT_EQ(log.find(start, first + 1), std::string::npos) << "Level1 loaded twice\n" << log;
    }
  }
}

struct SceneCase {
  int buildIndex;
  const char* back;     // empty: the scene has no menu of its own
  const char* landsOn;  // a title in the scene the way back leads to
};

class EveryScene : public testing::TestWithParam<SceneCase> {};

TEST_P(EveryScene, LoadsAndHasAWayOn) {
  const SceneCase& c = GetParam();
  std::string script;
  if (*c.back) script = std::string("at 0.6 click ") + c.back + "\nat 2.2 click " + c.landsOn + "\n";
  const std::string log = runScript(std::to_string(c.buildIndex), script, 160);
  EXPECT_EQ(log.find("couldn't be loaded"), std::string::npos) << log;
  if (*c.back) {
    EXPECT_FALSE(missed(log, c.back)) << log;
    EXPECT_FALSE(missed(log, c.landsOn)) << log;
  }
}

std::vector<SceneCase> allScenes() {
  std::vector<SceneCase> cases{{0, "PlayButton", "MainMenuTitle"}, {1, "BackButton", "IntroTitle"}};
  for (int index = 2; index <= 22; ++index) cases.push_back({index, "", ""});
  for (int index = 23; index <= 28; ++index) cases.push_back({index, "BackButton", "MainMenuTitle"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BuildIndexes, EveryScene, testing::ValuesIn(allScenes()),
                         [](const auto& info) { return "Index" + std::to_string(info.param.buildIndex); });

}  // namespace
