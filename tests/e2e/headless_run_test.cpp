/*
 * Plays short headless games through `runGame` and judges them from outside, by exit code, stderr
 * and the files they leave. It covers repeatable runs, refused arguments, a faulty input script
 * and a store that cannot be read. Each run is pointed at a data folder inside a temporary one, so
 * the player's own store stays out of it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_binary.h"
#include "tests/case_name.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameLogAndStore) {
  TempDir dir;
  // a level with shots that hit and miss, so the log and the store have something to say
  e2e::writeFile(dir / "script.txt",
                 "at 0.4 click Nothing\nat 1.2 tap 540 500\nat 2.5 tap 540 500\nat 4 press 540 500\n");
  std::string logs[2], stores[2];
  for (int run = 0; run < 2; ++run) {
    // A new data folder for each pass: with a shared one the second run would start from the store
    // the first had written, and the two could differ for that reason alone.
    TempDir data;
    // The outputs go to the outer folder under the run's number, `log0` and `log1`, so the second
    // does not overwrite the first.
    const std::string log = (dir / ("log" + std::to_string(run))).string();
    const std::string store = (dir / ("store" + std::to_string(run))).string();
    auto result = runGame({"--headless", "--quiet", "--scene", "Level1", "--frames", "900", "--seed", "7", "--input",
                           (dir / "script.txt").string(), "--data-dir", data.path().string(), "--log", log,
                           "--dump-store", store});
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    logs[run] = readFile(log);
    stores[run] = readFile(store);
  }
  // Whole texts are compared, so a clock time or one of the differing folder paths in the log
  // would fail this.
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(stores[0], stores[1]);
  // Two equal dumps could both be empty; parsing rules that out, as empty text is not JSON.
  EXPECT_TRUE(nlohmann::json::parse(stores[0]).is_object());
  // the script's click on a missing object is reported in the log
  EXPECT_NE(logs[0].find("Nothing"), std::string::npos);
}

struct BadArguments {
  std::vector<std::string> arguments;
  // Text that stderr must contain: the option, the rejected value or a word of the reason.
  const char* messagePart;
};

class HeadlessRunRefuses : public testing::TestWithParam<BadArguments> {};

TEST_P(HeadlessRunRefuses, WithANonZeroExitAndAReason) {
  TempDir data;
  std::vector<std::string> arguments{"--headless", "--quiet", "--data-dir", data.path().string()};
  // The row's arguments follow the common ones, so each row lists only what is wrong.
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  auto result = runGame(arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.stderrText.find(GetParam().messagePart), std::string::npos) << result.stderrText;
}

// A scene can be refused by name or by number, and the message must quote the number as it was
// given.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessRunRefuses,
    testing::Values(BadArguments{{"--frames", "-3"}, "--frames"}, BadArguments{{"--scene", "Level99"}, "Level99"},
                    BadArguments{{"--scene", "40"}, "'40'"}, BadArguments{{"--ads", "maybe"}, "--ads"},
                    BadArguments{{"--frames", "5", "--seconds", "1"}, "excludes"},
                    BadArguments{{"--input", "/nonexistent/script"}, "--input"}, BadArguments{{"--bogus"}, "bogus"}),
    [](const testing::TestParamInfo<HeadlessRunRefuses::ParamType>& info) {
      return test_names::caseName(info.param.arguments);
    });

TEST(HeadlessRun, AMalformedScriptLineStopsTheRunWithItsLineNumber) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt", "at 0.1 tap 1 2\n\nat 0.2 jump\n");
  auto result = runGame({"--headless", "--quiet", "--frames", "10", "--data-dir", (dir / "data").string(), "--input",
                         (dir / "script.txt").string()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.stderrText.find("script.txt:3: unknown action 'jump'"), std::string::npos) << result.stderrText;
}

TEST(HeadlessRun, ACorruptStoreIsMovedAsideAndTheGameStartsFresh) {
  TempDir data;
  // The temporary folder itself serves as the data folder here, so the game meets this file where
  // it keeps its store.
  e2e::writeFile(data / "store.sqlite", "this is not a store at all");
  // the title scene writes nothing, so the dump shows the fresh store
  auto result = runGame({"--headless", "--quiet", "--scene", "0", "--frames", "5", "--data-dir", data.path().string(),
                         "--dump-store", (data / "dump.json").string()});
  // A corrupt store is no reason to stop: the run ends normally and only reports it on stderr.
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  EXPECT_NE(result.stderrText.find("corrupt"), std::string::npos) << result.stderrText;
  EXPECT_NE(result.stderrText.find("store.sqlite.corrupt-1"), std::string::npos) << result.stderrText;
  // The old bytes must survive unchanged under the new name, so nothing of the player's file is
  // lost.
  EXPECT_EQ(readFile(data / "store.sqlite.corrupt-1"), "this is not a store at all");
  EXPECT_EQ(readFile(data / "dump.json"), "{}\n");
}

}  // namespace
