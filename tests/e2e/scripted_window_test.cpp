/*
 * Starts the built game with a scripted input file and judges it from outside, by its exit code,
 * log, stored values and screenshot. The parameterised test takes a headless run as the reference
 * and requires a drawn run with the same seed and script to log exactly the same text. The other
 * tests cover a run timed in seconds that ends by its own quit, and a screenshot run that quits
 * too early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::TempDir;

// Misses while the launcher points up and to the left bring the left enemy
// to the platform; its first attack comes at about 23 s (frame 1374).
std::string missesUntilAnAttack() {
  std::string script;
  // Each moment in seconds becomes a frame number at 60 frames a second, plus 2: 1.25 gives frame
  // 77 and 19.25 gives frame 1157, so the last tap is well inside the 1400 frames of the runs
  // below.
  for (double t : {1.25, 3.25, 4.25, 7.25, 10.25, 13.25, 16.25, 19.25})
    script += "frame " + std::to_string(static_cast<int>(std::lround(2 + 60 * t))) + " tap 540 400\n";
  return script;
}

struct DrawnRun {
  // Becomes the last part of the test's name, so it may hold only characters GoogleTest accepts
  // there.
  const char* name;
  std::vector<std::string> arguments;
};

class ScriptedDrawnRun : public testing::TestWithParam<DrawnRun> {};

TEST_P(ScriptedDrawnRun, LogsWhatTheHeadlessRunLogs) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt", missesUntilAnAttack());
  // Log and data directory are named after the run, so the second run neither starts from the
  // first one's store nor overwrites its log. Only the script is shared.
  auto run = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> arguments{LIFTSIEGE_BINARY, "--quiet",
                                       "--scene",        "Level1",
                                       "--seed",         "3",
                                       "--frames",       "1400",
                                       "--input",        (dir / "script.txt").string(),
                                       "--log",          (dir / (name + ".log")).string(),
                                       "--data-dir",     (dir / name).string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto result = e2e::runProgram(arguments, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.stderrText;
    return readFile(dir / (name + ".log"));
  };
  const std::string headless = run("headless", {"--headless"});
  // Guards the comparison below, which would also pass on two equal logs in which no attack ever
  // came.
  ASSERT_NE(headless.find("after attack:   3"), std::string::npos) << "the script's misses bring an attack";

  std::vector<std::string> drawn = GetParam().arguments;
  drawn.insert(drawn.end(), {"--screenshot", (dir / "shot.png").string()});
  EXPECT_EQ(run("drawn", drawn), headless);
  EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptedDrawnRun,
                         testing::Values(DrawnRun{"HeadlessScreenshot", {"--headless"}},
                                         DrawnRun{"WindowScreenshot", {}}),
                         [](const testing::TestParamInfo<DrawnRun>& info) { return std::string(info.param.name); });

TEST(ScriptedWindow, APacedWindowPlaysTheScriptOnGameTime) {
  // no fixed step and no frame count: the script's moments in seconds and its
  // quit are what drive and end this run
  TempDir dir;
  e2e::writeFile(dir / "script.txt", "at 1.5 tap 540 400\nat 2.5 quit\n");
  // If the quit never comes, timeout stops the game after 60 seconds and exits with 124, so the
  // test fails on the exit code and does not hang.
  auto result = e2e::runProgram(
      {"timeout", "60", LIFTSIEGE_BINARY, "--quiet", "--scene", "Level1", "--input", (dir / "script.txt").string(),
       "--data-dir", (dir / "data").string(), "--dump-store", (dir / "store.json").string()},
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const auto store = nlohmann::json::parse(readFile(dir / "store.json"));
  // The parsed store is const, and operator[] on a const json needs a key that exists, so a
  // missing key has to end the test here.
  ASSERT_TRUE(store.contains("totalMisses")) << store.dump();
  EXPECT_EQ(store["totalMisses"]["value"], 1) << "the tap fired one shot, up the shaft";
}

TEST(ScriptedWindow, AScreenshotRunThatEndsBeforeItsFrameFails) {
  TempDir dir;
  // The script quits at frame 10 of 60, so the frame the screenshot waits for is not reached.
  e2e::writeFile(dir / "script.txt", "frame 10 quit\n");
  auto result = e2e::runGame({"--headless", "--quiet", "--frames", "60", "--screenshot", (dir / "shot.png").string(),
                              "--input", (dir / "script.txt").string(), "--data-dir", (dir / "data").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.stderrText.find("before frame 60"), std::string::npos) << result.stderrText;
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
