// The one file that includes CLI11 (it is slow to compile).
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_options.h"
#include "platform/headless/input_script.h"

namespace app {

namespace {

// The same value as runApp's code for a bad argument, so a script sees one code whichever of the
// two refuses it.
constexpr int kExitBadArgument = 2;

// The numbers are read here rather than by CLI11, which takes "nan",
// "1e30" and numbers past the type's range, and names ranges with
// hundreds of digits. Numbers are plain decimals: digits, at most one
// point, no sign, no exponent.

bool parseWhole(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  // Reading stops at the first character that is no digit, so the end pointer must be checked too:
  // "600x" gives 600 but leaves the x, and is refused. A number past 64 bits comes back as an
  // error, not wrapped round.
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseDecimal(std::string_view text, double& out) {
  // The first character decides here because from_chars itself would take "-1", "inf" and "nan".
  if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) return false;
  // The fixed format knows no exponent: "1e3" stops after the 1, and the end check below refuses
  // the rest.
  auto result = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

bool parseWindowSize(std::string_view text, int& width, int& height) {
  // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
  // height, which parseWhole refuses.
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  std::uint64_t w = 0, h = 0;
  if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) return false;
  // The limits are tested on the 64-bit values, before the casts: a huge number could otherwise
  // turn into an acceptable int. Width and height are written only when both pass.
  if (w < 90 || h < 160 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The result is always false, so a check can print its message and fail in one return statement.
bool refuse(const char* message) {
  std::fprintf(stderr, "liftsiege: %s\n", message);
  return false;
}

/// The numbers as given; an option not given stays empty (and an empty
/// text given is refused).
struct NumberTexts {
  std::optional<std::string> frames, seconds, step, seed, window;
};

// Checks and converts the numbers. False after one line on stderr.
bool convertNumbers(const NumberTexts& given, AppOptions& options) {
  // The step comes first because the check of --seconds below divides by options.step; in another
  // order it would use the default step instead of the given one.
  if (const auto& step = given.step) {
    double dt = 0;
    if (!parseDecimal(*step, dt) || dt < engine::kShortestStep || dt > engine::kLongestStep)
      return refuse("--dt: expected a step in seconds from 0.0001 to 1");
    options.step = dt;
  }
  if (const auto& frames = given.frames) {
    std::uint64_t n = 0;
    // The limits in these messages are typed out, so a change to the engine's constants needs the
    // texts changed as well.
    if (!parseWhole(*frames, n) || n < 1 || n > engine::kLongestRunFrames)
      return refuse("--frames: expected a whole number from 1 to 10000000");
    options.frames = n;
  }
  if (const auto& seconds = given.seconds) {
    double s = 0;
    if (!parseDecimal(*seconds, s)) return refuse("--seconds: expected a plain decimal number of seconds, such as 2.5");
    // at least one frame: a shorter run would round to none
    if (s < options.step || s / options.step > static_cast<double>(engine::kLongestRunFrames))
      return refuse("--seconds: expected one --dt to 10000000 of them (1/60 to 166666 at the default --dt)");
    // Kept as seconds; runHeadless later rounds seconds / step to a frame count, so 2.5 at the
    // default step of 1/60 gives 150 frames.
    options.seconds = s;
  }
  if (const auto& seed = given.seed) {
    // The whole unsigned 64-bit range is allowed, so parseWhole's own overflow check is the only
    // limit needed.
    if (!parseWhole(*seed, options.seed))
      return refuse("--seed: expected a whole number from 0 to 18446744073709551615");
  }
  if (const auto& window = given.window) {
    if (!parseWindowSize(*window, options.windowWidth, options.windowHeight))
      return refuse("--window: expected WIDTHxHEIGHT from 90x160 to 16384x16384, such as 540x960");
  }
  return true;
}

}  // namespace

// Works in three stages: declare the options, let CLI11 parse them, then check what it cannot,
// namely empty names, number ranges and combinations. CLI11 writes the flags and names straight
// into options, so these may be partly filled when an exit code is returned.
std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options) {
  CLI::App cli{"Lift Siege: fire the swinging launcher, climb the tower."};
  cli.set_version_flag("--version", "liftsiege " LIFTSIEGE_VERSION);

  // Bound as text so that CLI11 does no number conversion; convertNumbers reads them after the
  // parse. They must live until then, since CLI11 holds references to them.
  std::string frames, seconds, step, seed, window;

  cli.add_flag("--headless", options.headless, "Run without a window: fixed step, scripted input, no sound device");
  auto* framesOption =
      cli.add_option("--frames", frames, "Frames to run, 1 to 10000000 (default: 600 headless, a window until closed)");
  auto* secondsOption =
      cli.add_option("--seconds", seconds, "Game seconds to run, up to 10000000 frames (headless and soak runs only)");
  // Both set the length of the run, so giving the two together is a parse error; runHeadless would
  // otherwise let --frames win without a word.
  framesOption->excludes(secondsOption);
  auto* stepOption = cli.add_option(
      "--dt", step, "Fixed frame step in seconds, 0.0001 to 1 (headless, soak and screenshot runs only)");
  auto* sceneOption = cli.add_option("--scene", options.scene, "Scene to start in, by name or build index");
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--input", options.inputFile, "Input script, for a headless or a window run (see the README)")
      ->check(CLI::ExistingFile);
  auto* logOption = cli.add_option("--log", options.logFile, "Write the debug log to this file");
  auto* dumpOption = cli.add_option("--dump-store", options.dumpStoreFile,
                                    "At exit, write every stored key with its kind and value as JSON");
  auto* dataDirOption =
      cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the per-user data folder)");
  auto* assetsOption =
      cli.add_option("--assets", options.assetsDir,
                     "Folder of the game's sounds and data (default: ../share/liftsiege beside the executable)");
  cli.add_flag("--echo-log", options.echoLog, "Echo the debug log to stderr");
  cli.add_flag("--quiet", options.quiet, "Never echo the debug log to stderr (the default; overrides --echo-log)");
  cli.add_option("--ads", options.ads, "Stand-in rewarded video: ready, not-ready, fail or skip")
      ->check(CLI::IsMember({"ready", "not-ready", "fail", "skip"}));
  auto* botFlag = cli.add_flag("--bot", options.bot, "Let the bot play the level");
  auto* botChainFlag =
      cli.add_flag("--bot-chain", options.botChain,
                   "Let the bot play on from level to level through the game's buttons until the last level is won");
  auto* botOrderOption =
      cli.add_option("--bot-order", options.botOrder, "Bot's kill order: any, boss-first or enemies-first")
          ->check(CLI::IsMember({"any", "boss-first", "enemies-first"}));
  auto* windowOption = cli.add_option("--window", window, "Window size WxH (default 540x960)");
  cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  cli.add_flag("--soak", options.soak,
               "Play at random through every scene, drawn into memory, and report (frames: --frames or --seconds)");
  auto* soakReportOption = cli.add_option("--soak-report", options.soakReport, "Write the soak's report to this file");
  auto* screenshotOption =
      cli.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame (needs --frames)");

  auto* recordOption =
      cli.add_option("--record", options.recordFile, "Write the run's input, steps and start to this file");
  // Options not in the list below, such as --headless, --window and --log, can still be given with
  // --replay: they choose this run's own display and outputs.
  auto* replayOption =
      cli.add_option("--replay", options.replayFile, "Play back a run written by --record")->check(CLI::ExistingFile);
  // the recording says how the run starts and what drives it
  for (CLI::Option* given :
       {cli.get_option("--input"), botFlag, botChainFlag, botOrderOption, sceneOption, seedOption, framesOption,
        secondsOption, stepOption, cli.get_option("--ads"), screenshotOption, recordOption})
    replayOption->excludes(given);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version are "errors" that exit 0
    if (error.get_exit_code() == 0) return cli.exit(error);
    // CLI11's message may span several lines; line breaks become spaces so that the error stays
    // one line on stderr.
    std::string what = error.what();
    for (char& c : what) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "liftsiege: %s\n", what.c_str());
    return kExitBadArgument;
  }
  // An empty name would silently mean the default (the first scene, the
  // per-user folder) or a file that cannot be made.
  for (const CLI::Option* option : {sceneOption, dataDirOption, assetsOption, logOption, dumpOption, screenshotOption,
                                    soakReportOption, recordOption}) {
    // The count tells an option given as "" from one not given, as both leave an empty string.
    // --input and --replay need no place in the list: an empty name already fails their
    // ExistingFile check.
    if (option->count() > 0 && option->as<std::string>().empty()) {
      std::fprintf(stderr, "liftsiege: %s: expected a name, not an empty text\n", option->get_name().c_str());
      return kExitBadArgument;
    }
  }
  // botOrder holds "any" by default, so only the count shows whether the user asked for an order.
  if (botOrderOption->count() > 0 && botFlag->count() == 0 && botChainFlag->count() == 0) {
    std::fprintf(stderr, "liftsiege: --bot-order: only with --bot or --bot-chain\n");
    return kExitBadArgument;
  }
  NumberTexts given;
  // Turns "not given" into nullopt and keeps a given empty text, which the number parsers then
  // refuse: --frames "" is an error, not the default length.
  auto text = [](const CLI::Option* option, const std::string& value) {
    return option->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
  };
  given.frames = text(framesOption, frames);
  given.seconds = text(secondsOption, seconds);
  given.step = text(stepOption, step);
  given.seed = text(seedOption, seed);
  given.window = text(windowOption, window);
  if (!convertNumbers(given, options)) return kExitBadArgument;
  // The soak makes its own input, so anything else that would drive the run is refused, as are the
  // picture and the recording. This comes before headless is set below, which the later checks
  // rely on.
  if (options.soak && (options.bot || options.botChain || !options.screenshotFile.empty() ||
                       !options.inputFile.empty() || !options.recordFile.empty())) {
    std::fprintf(
        stderr, "liftsiege: --soak: plays by itself; not with --bot, --bot-chain, --input, --screenshot or --record\n");
    return kExitBadArgument;
  }
  // the soak repeats from its seed as a headless run does: the stand-in
  // clock, links only recorded, no window or sound device
  if (options.soak) options.headless = true;
  // A window played in real time measures its steps and runs until it is
  // closed (or for --frames N); it has no use for these.
  if (!options.headless && secondsOption->count() > 0) {
    std::fprintf(stderr, "liftsiege: --seconds: only with --headless or --soak; a window run lasts --frames N\n");
    return kExitBadArgument;
  }
  // The soak counts as headless by now, so one test covers both. A screenshot run is let through
  // because windowOptions gives it fixed steps of this length even in a window.
  if (!options.headless && stepOption->count() > 0 && options.screenshotFile.empty()) {
    std::fprintf(stderr,
                 "liftsiege: --dt: only with --headless, --soak or --screenshot; a window in real time measures its "
                 "steps\n");
    return kExitBadArgument;
  }
  // An empty report name was refused above, so a non-empty one is enough to show that the option
  // was given.
  if (!options.soakReport.empty() && !options.soak) {
    std::fprintf(stderr, "liftsiege: --soak-report: only with --soak\n");
    return kExitBadArgument;
  }
  // Must follow convertNumbers, which fills options.frames. --seconds will not do in its place,
  // even headless: a picture run goes through windowOptions, which takes its length from frames
  // alone.
  if (!options.screenshotFile.empty() && !options.frames) {
    std::fprintf(stderr, "liftsiege: --screenshot needs --frames N (the frame to capture)\n");
    return kExitBadArgument;
  }
  // Nothing to stop for: the numbers are converted and the combinations checked, so the caller can
  // go on to runApp.
  return std::nullopt;
}

}  // namespace app
