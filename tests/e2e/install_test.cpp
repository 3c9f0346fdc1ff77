/*
 * Installs the build into a temporary prefix and plays the installed program from there, to show
 * that it finds its sounds and pictures without the source tree. The install happens once and is
 * shared by the tests, while each test gets its own scratch folder for logs and data. Missing
 * assets are recognised by exact stderr text and by lines in the game's log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::TempDir;

// Played by the bot, Level1 fires the launcher at once: without its sound
// files the log says so.
const std::string kNoShotSound = "sound clip 'laserSound' is missing";

// The prefix and the install result are static because gtest makes a new fixture object for every
// test; as members they would mean an install per test. Tests should only read the shared prefix.
class InstalledGame : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    // The result is kept, not checked here, so that `SetUp` can fail each test with the
    // installer's own stderr.
    installResult_ = new e2e::RunResult(
        e2e::runProgram({CMAKE_COMMAND, "--install", LIFTSIEGE_BUILD_DIR, "--prefix", prefix_->path().string()}));
  }
  static void TearDownTestSuite() {
    delete installResult_;
    delete prefix_;
  }
  void SetUp() override { ASSERT_EQ(installResult_->exitCode, 0) << installResult_->stderrText; }

  static std::filesystem::path prefix() { return prefix_->path(); }

  struct Run {
    int exitCode;
    std::string errors;
    std::string log;
  };
  /// A headless bot run of the installed game, started from another folder.
  Run play(const std::vector<std::string>& extra, const std::string& assetsVariable = "") {
    // A working folder with no assets in it, so a path relative to the current folder could not
    // find them by luck.
    const std::filesystem::path elsewhere = scratch_ / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // `env -C` changes to that folder before it starts the game, which leaves the test's own
    // working folder alone.
    std::vector<std::string> argv{"env",
                                  "-C",
                                  elsewhere.string(),
                                  (prefix() / "bin" / "liftsiege").string(),
                                  "--headless",
                                  "--scene",
                                  "Level1",
                                  "--bot",
                                  "--frames",
                                  "300",
                                  "--log",
                                  (scratch_ / "log").string(),
                                  "--data-dir",
                                  (scratch_ / "data").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    auto result = e2e::runProgram(argv, {"LIFTSIEGE_ASSETS=" + assetsVariable});
    // The log is read right away because a second `play` in the same test uses the same path.
    return {result.exitCode, result.stderrText, readFile(scratch_ / "log")};
  }

  // One per test object, so logs and stores do not pass from one test to the next.
  TempDir scratch_;

 private:
  static TempDir* prefix_;
  static e2e::RunResult* installResult_;
};

TempDir* InstalledGame::prefix_ = nullptr;
e2e::RunResult* InstalledGame::installResult_ = nullptr;

TEST_F(InstalledGame, LaysOutTheStandardTree) {
  for (const char* file : {"bin/liftsiege", "lib/liftsiege/liftsiege-sdl.so", "share/liftsiege/sounds/clips.json",
                           "share/liftsiege/sounds/laserSound.ogg", "share/liftsiege/pictures/heart.svg",
                           "share/liftsiege/pictures/tower.svg", "share/applications/liftsiege.desktop",
                           "share/icons/hicolor/scalable/apps/liftsiege.svg", "share/doc/liftsiege/copyright"})
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix() / file)) << file;
  EXPECT_NE(readFile(prefix() / "share/applications/liftsiege.desktop").find("Exec=liftsiege"), std::string::npos);
}

TEST_F(InstalledGame, FindsItsSoundsFromAnotherFolder) {
  Run run = play({});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Comparing with empty text means any warning at all on stderr fails the test.
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.log.find("12   limit"), std::string::npos) << "the level ran";
  EXPECT_EQ(run.log.find(kNoShotSound), std::string::npos);
}

TEST_F(InstalledGame, DrawsItsPicturesFromItsOwnFolder) {
  // a picture of the level: every picture it draws is one of the installed files
  Run run = play({"--screenshot", (scratch_ / "level.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::is_regular_file(scratch_ / "level.png"));
  EXPECT_EQ(run.log.find("no picture named"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("cannot be used"), std::string::npos) << run.log;
}

// Gives the same empty folder by option and then by variable; the messages may differ only in who
// named it.
TEST_F(InstalledGame, AnAssetFolderWithoutSoundsIsOneClearLine) {
  const std::filesystem::path empty = scratch_ / "empty";
  // The folder exists, so what the game misses is `sounds/clips.json` and not the folder.
  std::filesystem::create_directories(empty);
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string variable;
    std::string saysWho;
  };
  for (const Case& c : {Case{"--assets", {"--assets", empty.string()}, "", "--assets"},
                        Case{"LIFTSIEGE_ASSETS", {}, empty.string(), "LIFTSIEGE_ASSETS"}}) {
    Run run = play(c.extra, c.variable);
    // Missing sounds do not end the game: it plays its 300 frames silently and exits with 0.
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.errors;
    EXPECT_EQ(run.errors, "liftsiege: no sounds: cannot read sounds/clips.json in the asset folder '" + empty.string() +
                              "' (given by " + c.saysWho + ")\n")
        << c.name;
    EXPECT_NE(run.log.find(kNoShotSound), std::string::npos) << c.name;
  }
}

// The variable names a folder that was never created. Had it won, stderr would carry a complaint
// and the log a missing shot sound.
TEST_F(InstalledGame, TheAssetsOptionWinsOverTheVariable) {
  Run run = play({"--assets", (prefix() / "share" / "liftsiege").string()}, (scratch_ / "nowhere").string());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.log.find(kNoShotSound), std::string::npos);
}

}  // namespace
