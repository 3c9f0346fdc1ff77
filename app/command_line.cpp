// The one file that includes CLI11 (it is slow to compile).
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/app_options.h"

namespace app {

namespace {

bool parseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 90 || h < 160 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options) {
  CLI::App cli{"Lift Siege: fire the swinging launcher, climb the tower."};
  cli.set_version_flag("--version", "liftsiege 0.1");

  std::uint64_t frames = 0;
  double seconds = 0;
  std::string window;

  cli.add_flag("--headless", options.headless, "Run without a window: fixed step, scripted input, no sound device");
  auto* framesOption = cli.add_option("--frames", frames, "Frames to run (headless; with --screenshot also windowed)")
                           ->check(CLI::PositiveNumber);
  auto* secondsOption =
      cli.add_option("--seconds", seconds, "Game seconds to run (headless)")->check(CLI::PositiveNumber);
  framesOption->excludes(secondsOption);
  cli.add_option("--dt", options.step, "Fixed frame step in seconds (headless)")->check(CLI::Range(1e-4, 1.0));
  cli.add_option("--scene", options.scene, "Scene to start in, by name or build index");
  cli.add_option("--seed", options.seed, "Seed of the random numbers");
  cli.add_option("--input", options.inputFile, "Input script (headless; see the README)")->check(CLI::ExistingFile);
  cli.add_option("--log", options.logFile, "Write the debug log to this file");
  cli.add_option("--dump-store", options.dumpStoreFile,
                 "At exit, write every stored key with its kind and value as JSON");
  cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the per-user data folder)");
  cli.add_option("--assets", options.assetsDir,
                 "Folder of the game's sounds and data (default: ../share/liftsiege beside the executable)");
  cli.add_flag("--echo-log", options.echoLog, "Echo the debug log to stderr");
  cli.add_flag("--quiet", options.quiet, "Never echo the debug log to stderr (the default; overrides --echo-log)");
  cli.add_option("--ads", options.ads, "Stand-in rewarded video: ready, not-ready, fail or skip")
      ->check(CLI::IsMember({"ready", "not-ready", "fail", "skip"}));
  cli.add_flag("--bot", options.bot, "Let the bot play the level");
  cli.add_flag("--bot-chain", options.botChain,
               "Let the bot play on from level to level through the game's buttons until the last level is won");
  cli.add_option("--bot-order", options.botOrder, "Bot's kill order: any, boss-first or enemies-first")
      ->check(CLI::IsMember({"any", "boss-first", "enemies-first"}));
  auto* windowOption = cli.add_option("--window", window, "Window size WxH (default 540x960)");
  cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  cli.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame (needs --frames)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return cli.exit(error);
  }
  if (*framesOption) options.frames = frames;
  if (*secondsOption) options.seconds = seconds;
  if (*windowOption && !parseWindowSize(window, options.windowWidth, options.windowHeight)) {
    std::fprintf(stderr, "--window: expected WIDTHxHEIGHT such as 540x960, got '%s'\n", window.c_str());
    return 2;
  }
  if (!options.screenshotFile.empty() && !options.frames) {
    std::fprintf(stderr, "--screenshot needs --frames N (the frame to capture)\n");
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
