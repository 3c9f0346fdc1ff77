// A run written down with --record and played back with --replay reaches the
// same log and the same saved progress; a recording that cannot be played is
// refused before anything is written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

constexpr int kExitReplayRefused = 6;

struct Outcome {
  std::string log, store;
};

/// Runs the game with a log and a store dump of its own, named `name` in `dir`.
Outcome runNamed(const TempDir& dir, const std::string& name, std::vector<std::string> arguments,
                 std::vector<std::string> environment = {}, std::vector<std::string> before = {}) {
  std::vector<std::string> argv = before;
  argv.push_back(LIFTSIEGE_BINARY);
  argv.insert(argv.end(), {"--quiet", "--log", (dir / (name + ".log")).string(), "--dump-store",
                           (dir / (name + ".json")).string()});
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto result = e2e::runProgram(argv, environment);
  EXPECT_EQ(result.exitCode, 0) << name << ": " << result.stderrText;
  return {readFile(dir / (name + ".log")), readFile(dir / (name + ".json"))};
}

/// Every row of the store in the data folder, read by a connection of the test's own.
std::vector<std::string> storeRows(const std::filesystem::path& dataDir) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir / "store.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries ORDER BY key", -1, &query, nullptr) == SQLITE_OK)
      while (sqlite3_step(query) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 3; ++column) {
          const auto* text = sqlite3_column_text(query, column);
          row += std::string(text ? reinterpret_cast<const char*>(text) : "") + "|";
        }
        rows.push_back(row);
      }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return rows;
}

void expectSameRun(const Outcome& recorded, const Outcome& replayed) {
  ASSERT_FALSE(recorded.log.empty());
  EXPECT_EQ(replayed.log, recorded.log) << "the logs differ";
  EXPECT_EQ(replayed.store, recorded.store) << "the stores differ";
}

struct RecordedRun {
  const char* name;
  std::vector<std::string> arguments;
  std::string script;  // empty: none
};

class HeadlessReplay : public testing::TestWithParam<RecordedRun> {};

TEST_P(HeadlessReplay, ReachesTheSameLogAndStore) {
  const RecordedRun& run = GetParam();
  TempDir dir;
  std::vector<std::string> arguments = run.arguments;
  if (!run.script.empty()) {
    e2e::writeFile(dir / "script.txt", run.script);
    arguments.insert(arguments.end(), {"--input", (dir / "script.txt").string()});
  }
  arguments.insert(arguments.end(), {"--headless", "--record", (dir / "run.replay").string(), "--data-dir",
                                     (dir / "recorded").string()});
  const Outcome recorded = runNamed(dir, "recorded", arguments);
  // replayed into a folder of its own, without the script, the bot or the seed
  const Outcome replayed =
      runNamed(dir, "replayed",
               {"--headless", "--replay", (dir / "run.replay").string(), "--data-dir", (dir / "other").string()});
  expectSameRun(recorded, replayed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessReplay,
    testing::Values(
        // the bot's fingers, and the run it ends two seconds after the win
        RecordedRun{"BotWinsLevel1", {"--scene", "Level1", "--bot", "--seed", "7", "--frames", "1500"}, ""},
        // named clicks through the menus, keys, a held and moved finger, a quit
        RecordedRun{"ScriptThroughTheMenus",
                    {"--scene", "MainMenu", "--seed", "11", "--frames", "2000", "--dt", "0.02"},
                    "at 1 click LevelsButton\n"
                    "at 3 mouse 300 700\n"
                    "at 4 click Level1Button\n"
                    "at 7 press 540 400\n"
                    "at 7.5 move 560 420\n"
                    "at 8 release\n"
                    "at 9 key p\n"
                    "at 10 key escape\n"
                    "at 11 tap 540 400\n"
                    "at 20 quit\n"},
        // the rewarded video skipped by its mode, on the won screen
        RecordedRun{"SkippedVideos", {"--scene", "Level1", "--bot", "--ads", "skip", "--frames", "1500"}, ""}),
    [](const testing::TestParamInfo<RecordedRun>& info) { return std::string(info.param.name); });

TEST(Replay, StartsFromTheRecordedProgressWhateverItsOwnFolderHolds) {
  TempDir dir;
  // progress made first: a won level, coins, stars
  runNamed(dir, "earlier",
           {"--headless", "--scene", "Level1", "--bot", "--frames", "1500", "--data-dir", (dir / "played").string()});
  const Outcome recorded = runNamed(dir, "recorded",
                                    {"--headless", "--scene", "LevelSelect", "--frames", "600", "--record",
                                     (dir / "run.replay").string(), "--data-dir", (dir / "played").string()});
  ASSERT_NE(readFile(dir / "run.replay").find("\nstore "), std::string::npos) << "the progress is in the recording";
  const Outcome replayed =
      runNamed(dir, "replayed",
               {"--headless", "--replay", (dir / "run.replay").string(), "--data-dir", (dir / "fresh").string()});
  expectSameRun(recorded, replayed);

  // a folder that already holds other progress is not played over
  runNamed(dir, "other", {"--headless", "--scene", "Level2", "--bot", "--data-dir", (dir / "other").string()});
  const std::vector<std::string> otherBefore = storeRows(dir / "other");
  ASSERT_FALSE(otherBefore.empty());
  const auto refused = runGame(
      {"--headless", "--quiet", "--replay", (dir / "run.replay").string(), "--data-dir", (dir / "other").string()});
  EXPECT_EQ(refused.exitCode, 3) << refused.stderrText;
  EXPECT_NE(refused.stderrText.find("holds saved progress other than the recorded run started from"), std::string::npos)
      << refused.stderrText;
  EXPECT_EQ(storeRows(dir / "other"), otherBefore) << "the refused replay left the store as it was";
}

struct BadRecording {
  const char* name;
  std::string from, to;  // in a good recording, the first `from` becomes `to`
  const char* message;
  bool cutAfter = false;  // the file ends after `to`
};

void PrintTo(const BadRecording& bad, std::ostream* out) { *out << bad.name; }

class RefusedReplay : public testing::TestWithParam<BadRecording> {};

TEST_P(RefusedReplay, IsRefusedInOneLineAndWritesNothing) {
  const BadRecording& bad = GetParam();
  TempDir dir;
  runNamed(dir, "recorded",
           {"--headless", "--scene", "Level1", "--bot", "--frames", "300", "--record", (dir / "run.replay").string(),
            "--data-dir", (dir / "recorded").string()});
  std::string text = readFile(dir / "run.replay");
  const std::size_t at = text.find(bad.from);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, bad.from.size(), bad.to);
  if (bad.cutAfter) text.resize(at + bad.to.size());
  e2e::writeFile(dir / "bad.replay", text);

  auto result = runGame({"--headless", "--quiet", "--replay", (dir / "bad.replay").string(), "--log",
                         (dir / "replayed.log").string(), "--data-dir", (dir / "replayed").string()});
  EXPECT_EQ(result.exitCode, kExitReplayRefused) << result.stderrText;
  EXPECT_NE(result.stderrText.find(bad.message), std::string::npos) << result.stderrText;
  EXPECT_EQ(std::count(result.stderrText.begin(), result.stderrText.end(), '\n'), 1) << result.stderrText;
  EXPECT_FALSE(std::filesystem::exists(dir / "replayed")) << "the data folder was not touched";
  EXPECT_FALSE(std::filesystem::exists(dir / "replayed.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedReplay,
    testing::Values(BadRecording{"AnotherVersion", "version \"", "version \"9.", "was recorded by version 9."},
                    BadRecording{"BadHeader", "liftsiege-replay 1", "liftsiege-replay 0", "bad.replay:1: not a replay"},
                    BadRecording{"BadLine", "\nf ", "\nf jump ", "unknown event 'jump'"},
                    BadRecording{"CutInTheClosingLine", "\nend ", "\nen", "unknown line 'en'", true},
                    BadRecording{"CutBetweenFrames", "\nf ", "\n", "cut short", true},
                    BadRecording{"UnknownScene", "scene \"Level1\"", "scene \"Level99\"", "'Level99'"}),
    [](const testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

TEST(Replay, TakesNoOptionThatWouldChangeTheRun) {
  TempDir dir;
  e2e::writeFile(dir / "any.replay", "liftsiege-replay 1\n");
  for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
           {"--seed", "3"}, {"--scene", "Level2"}, {"--bot"}, {"--frames", "10"}, {"--ads", "fail"}}) {
    std::vector<std::string> arguments{
        "--headless", "--quiet", "--replay", (dir / "any.replay").string(), "--data-dir", (dir / "data").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto result = runGame(arguments);
    EXPECT_EQ(result.exitCode, 2) << extra[0] << ": " << result.stderrText;
    EXPECT_NE(result.stderrText.find("--replay"), std::string::npos) << result.stderrText;
  }
  // the recording is an input: no output may overwrite it
  auto result = runGame({"--headless", "--quiet", "--replay", (dir / "any.replay").string(), "--log",
                         (dir / "any.replay").string(), "--data-dir", (dir / "data").string()});
  EXPECT_EQ(result.exitCode, 2) << result.stderrText;
  EXPECT_EQ(readFile(dir / "any.replay"), "liftsiege-replay 1\n");
}

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(WindowReplay, RealMouseClicksInAWindowPlayBackHeadlessAndInTheWindow) {
  if (!have("xvfb-run") || !have("xdotool"))
    GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup installs both)";
  TempDir dir;
  const std::string recording = (dir / "window.replay").string();
  // a real X window: not the dummy driver the other tests run with
  // The X server's pointer clicks the game's window three times, each once
  // the game has played a hundred-odd frames more (it writes every frame of
  // a window's run to the recording as it goes), then the run is stopped as
  // a desktop would stop it. The waits count the game's frames, not seconds,
  // and give up only after minutes.
  e2e::writeFile(dir / "clicks.sh", R"sh(
recording="$1"; shift
"$@" &
pid=$!
frames() { n=$(grep -c '^f ' "$recording" 2>/dev/null); echo "${n:-0}"; }
# until the game has played this many frames; not past its end, nor minutes
waitFor() { i=0; while kill -0 $pid 2>/dev/null && [ "$(frames)" -lt "$1" ] && [ $i -lt 3000 ]; do sleep 0.1; i=$((i+1)); done; }
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Lift Siege$' | head -n 1)
for n in 1 2 3; do
  waitFor $((n * 150))
  xdotool mousemove --window "$window" 270 700 click 1
done
waitFor 600
kill -TERM $pid
wait $pid
)sh");
  const Outcome recorded =
      runNamed(dir, "window",
               {"--scene", "Level1", "--seed", "5", "--record", recording, "--data-dir", (dir / "window").string()},
               // X11's own libraries leave allocations behind that are not ours to free
               {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
               {"env", "-u", "SDL_VIDEODRIVER", "xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", "sh",
                (dir / "clicks.sh").string(), recording});
  const std::string text = readFile(recording);
  ASSERT_NE(text.find("\nstep measured\n"), std::string::npos) << text.substr(0, 300);
  ASSERT_NE(text.find("\nclock device\n"), std::string::npos);
  std::size_t clicks = 0;
  for (std::size_t at = text.find(" mousedown left "); at != std::string::npos;
       at = text.find(" mousedown left ", at + 1))
    ++clicks;
  EXPECT_EQ(clicks, 3u) << "every click reached the game";
  const auto store = nlohmann::json::parse(recorded.store);
  ASSERT_TRUE(store.contains("totalMisses")) << "the clicks fired: " << recorded.store;

  const Outcome headless =
      runNamed(dir, "headless", {"--headless", "--replay", recording, "--data-dir", (dir / "headless").string()});
  expectSameRun(recorded, headless);
  // in a window of another size the game still sees the recorded screen
  const Outcome window = runNamed(
      dir, "windowAgain", {"--replay", recording, "--window", "360x640", "--data-dir", (dir / "again").string()},
      {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
      {"env", "-u", "SDL_VIDEODRIVER", "xvfb-run", "-a", "-s", "-screen 0 1080x1920x24"});
  expectSameRun(recorded, window);
}

}  // namespace
