#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// Everything the command line can set.
struct AppOptions {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  double step = 1.0 / 60.0;
  /// A scene name or build index; empty starts the game's first scene.
  std::string scene;
  std::uint64_t seed = 0;
  std::string inputFile;
  std::string logFile;
  std::string dumpStoreFile;
  /// Empty: the per-user data folder.
  std::string dataDir;
  /// Empty: found beside the executable (see findAssetFolder).
  std::string assetsDir;
  /// Echo every debug-log line to stderr as well (--echo-log).
  bool echoLog = false;
  /// No echo, whatever --echo-log says; kept for the scripts that pass it.
  bool quiet = false;
  std::string ads = "ready";
  bool bot = false;
  /// The bot goes on from every won level through the game's buttons, and
  /// the run ends two seconds after the last level is won.
  bool botChain = false;
  std::string botOrder = "any";
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullscreen = false;
  std::string screenshotFile;
  /// Random play from the intro through every scene (see soak_run.h).
  bool soak = false;
  /// Empty: the soak's report goes to stderr only.
  std::string soakReport;
  /// Write the run's input down here (--record); empty: no recording.
  std::string recordFile;
  /// Play this recording back (--replay); empty: play live.
  std::string replayFile;
};

/// Frames a headless run lasts when neither --frames nor --seconds is given.
constexpr std::uint64_t kDefaultHeadlessFrames = 600;

/// Parses the command line. Returns an exit code to stop with (help shown,
/// bad argument), or nothing to go on.
std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options);

/// Runs the game as the options say; returns the process exit code.
int runApp(const AppOptions& options);

}  // namespace app
