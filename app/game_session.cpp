#include "app/game_session.h"

#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/asset_folder.h"
#include "app/soak_run.h"
#include "app/window_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/resource_folder.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/run/move_upwards.h"
#include "platform/headless/headless_runner.h"
#include "scenes/scene_table.h"

namespace app {

namespace {

// The game opens on the intro, first in the build order.
constexpr int kFirstScene = 0;

/// Headroom under the whole mix: every sound file peaks near full scale, and
/// a shot's launch, hit and points overlap, as do a climb's lift and arrival
/// cues. Measured on the busiest stretch of Level21 (tests/e2e/mix_test.cpp).
constexpr float kMasterGain = 0.45f;

// No window could be opened, as the window's own run says when it cannot.
constexpr int kExitNoWindow = 1;
// An output file could not be written whole (as the app's other outputs).
constexpr int kExitOutputNotWritten = 5;

// Named by bench/start_cpu: the file that receives the CPU milliseconds the
// process has used when its last headless frame ends, so that a start can be
// told apart from the way out. Unset, as for every player, nothing is written.
constexpr const char* kCpuAfterFramesFile = "LIFTSIEGE_CPU_AFTER_FRAMES";

void reportCpuAfterFrames() {
  const char* path = std::getenv(kCpuAfterFramesFile);
  if (!path) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  if (std::FILE* out = std::fopen(path, "w")) {
    std::fprintf(out, "%.3f\n", ms(usage.ru_utime) + ms(usage.ru_stime));
    std::fclose(out);
  }
}

}  // namespace

GameSession::GameSession(const AppOptions& options, const engine::Replay* replay)
    : options_(options), scenes_(scenes::makeSceneTable()) {
  if (replay) replayer_ = std::make_unique<RunReplayer>(*replay);
  engine::World::Options worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.echoLog = options.echoLog && !options.quiet;
  world_ = std::make_unique<engine::World>(&scenes_, worldOptions);
  const AssetFolder assets = findAssetFolder(options.assetsDir);
  // the debug log is not on the terminal, so a silent game says why there
  engine::AudioMixer& mixer = engine::AudioMixer::of(*world_);
  mixer.setMasterGain(kMasterGain);
  if (!mixer.loadClips(assets.path / "sounds")) {
    if (const std::string& why = mixer.clips().refusal(); !why.empty())
      std::fprintf(stderr, "liftsiege: no sounds: sounds/clips.json in the asset folder '%s' (%s) %s: refused\n",
                   assets.path.string().c_str(), assets.how.c_str(), why.c_str());
    else
      std::fprintf(stderr, "liftsiege: no sounds: cannot read sounds/clips.json in the asset folder '%s' (%s)\n",
                   assets.path.string().c_str(), assets.how.c_str());
  }
  // the item screens read their item data from the same folder
  engine::ResourceFolder::of(*world_).setPath(assets.path);
  engine::Services& services = engine::Services::of(*world_);
  if (auto mode = engine::adModeFromName(options.ads)) services.rewardedVideo().setMode(*mode);
  // A headless run keeps the stand-in clock, which follows game time, so it
  // repeats exactly; a window shows the real local time.
  if (!options.headless) services.setClock(std::make_unique<engine::SystemClock>());
  // a window hands links to the desktop's opener; a headless run, and a
  // replay, only record them
  if (!options.headless && !replayer_) services.links().setLauncher(engine::makeSystemLauncher());
}

GameSession::~GameSession() { world_->log().flush(); }

bool GameSession::resolveScene(const std::string& text, int& buildIndex, std::string& whyNot) const {
  if (text.empty()) {
    buildIndex = kFirstScene;
    return true;
  }
  int index = 0;
  auto parsed = std::from_chars(text.data(), text.data() + text.size(), index);
  const engine::SceneEntry* entry = nullptr;
  if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size())
    entry = scenes_.byIndex(index);
  else
    entry = scenes_.byName(text);
  if (!entry) {
    whyNot = "--scene: no scene named or numbered '" + text + "'";
    return false;
  }
  buildIndex = entry->buildIndex;
  return true;
}

bool GameSession::start(std::string& whyNot) {
  if (!options_.inputFile.empty()) {
    if (auto error = engine::InputScript::load(options_.inputFile, script_)) {
      whyNot = options_.inputFile + ":" + std::to_string(error->line) + ": " + error->reason;
      return false;
    }
  }
  if (!options_.logFile.empty() && !world_->log().openFile(options_.logFile)) {
    whyNot = "--log: cannot write '" + options_.logFile + "'";
    return false;
  }
  int buildIndex = 0;
  if (!resolveScene(options_.scene, buildIndex, whyNot)) return false;
  if (options_.bot || options_.botChain) {
    BotOrder order = BotOrder::Any;
    if (!parseBotOrder(options_.botOrder, order)) {
      whyNot = "--bot-order: expected any, boss-first or enemies-first";
      return false;
    }
    bot_ = std::make_unique<LevelBot>(order, options_.botChain);
  }
  if (!options_.recordFile.empty()) {
    recorder_ = std::make_unique<RunRecorder>();
    if (!recorder_->open(options_.recordFile)) {
      whyNot = "--record: cannot write '" + options_.recordFile + "'";
      return false;
    }
    recorder_->attach(*world_, recordingHeader(buildIndex));
  }
  if (replayer_) replayer_->attach(*world_);
  world_->loadSceneNow(buildIndex);
  return true;
}

engine::ReplayHeader GameSession::recordingHeader(int buildIndex) const {
  engine::ReplayHeader header;
  header.gameVersion = gameVersion();
  header.seed = options_.seed;
  header.scene = scenes_.byIndex(buildIndex)->name;
  header.ads = options_.ads;
  // a headless run and a screenshot take fixed steps; a window in real time measures them
  const bool fixed = options_.headless || !options_.screenshotFile.empty();
  if (fixed) header.fixedStep = options_.step;
  header.deviceClock = !options_.headless;
  if (bot_) header.bot = (options_.botChain ? "chain " : "") + options_.botOrder;
  // the run starts from the saved progress as it is now: a replay starts
  // from the same, whatever its own data folder holds
  header.store = recordStore();
  return header;
}

int GameSession::run(const std::atomic<bool>* stop) {
  if (options_.soak) return runSoak(*world_, options_, stop);
  // a headless run that asks for a picture draws, into memory
  int exitCode = options_.headless && options_.screenshotFile.empty() ? runHeadless(stop) : runWindow(stop);
  if (recorder_ && !recorder_->finish()) {
    std::fprintf(stderr, "liftsiege: --record: writing '%s' failed\n", options_.recordFile.c_str());
    exitCode = exitCode ? exitCode : kExitOutputNotWritten;
  }
  return exitCode;
}

int GameSession::runWindow(const std::atomic<bool>* stop) {
  const engine::WindowOptions window = windowOptions();
  // a recording of no frames plays nothing
  if (replayer_ && window.frames == 0) return 0;
  std::string whyNot;
  std::unique_ptr<WindowBackend> backend = openWindowBackend(window, whyNot);
  if (!backend) {
    std::fprintf(stderr, "liftsiege: cannot open a window: %s\n", whyNot.c_str());
    return kExitNoWindow;
  }
  return backend->run(*world_, stop);
}

engine::WindowOptions GameSession::windowOptions() {
  engine::WindowOptions window;
  window.size = {options_.windowWidth, options_.windowHeight};
  window.fullscreen = options_.fullscreen;
  window.offscreen = options_.headless;
  // the pictures live in the asset folder beside the sounds
  window.picturesFolder = (engine::ResourceFolder::of(*world_).path() / "pictures").string();
  if (options_.frames) window.frames = *options_.frames;
  window.screenshotFile = options_.screenshotFile;
  // a picture of frame N must be the same on every run: fixed steps then
  if (options_.headless || !options_.screenshotFile.empty()) window.fixedStep = options_.step;
  // sent to the background, as a phone game is, the game keeps what it has
  window.onBackground = [] { engine::SavedState::Save(); };
  // fixed steps place the script's moments exactly as a headless run does;
  // a paced window places them on the game time its measured steps add up to
  player_ =
      std::make_unique<engine::ScriptPlayer>(window.fixedStep > 0.0 ? engine::ScriptPlayer(script_, window.fixedStep)
                                                                    : engine::ScriptPlayer::followingGameTime(script_));
  window.beforeFrame = [this](engine::World& world, std::uint64_t frame, double step) {
    if (!player_->feed(frame, step, world.input())) return false;
    if (bot_) bot_->beforeFrame(world);
    if (replayer_) replayer_->beforeFrame(world, frame);
    if (recorder_) recorder_->beforeFrame(world, step);
    return true;
  };
  if (replayer_) {
    // the recorded steps and input, and nothing from the window's own
    window.fixedStep = 0.0;
    window.stepOf = [this](std::uint64_t frame) { return replayer_->stepOf(frame); };
    window.windowInput = false;
    window.frames = replayer_->frames();
  }
  return window;
}

int GameSession::runHeadless(const std::atomic<bool>* stop) {
  engine::HeadlessRunOptions run;
  run.step = options_.step;
  if (options_.frames)
    run.frames = *options_.frames;
  else if (options_.seconds)
    run.frames = static_cast<std::uint64_t>(std::llround(*options_.seconds / options_.step));
  else
    run.frames = kDefaultHeadlessFrames;
  if (replayer_) {
    run.frames = replayer_->frames();
    run.stepOf = [this](std::uint64_t frame) { return replayer_->stepOf(frame); };
  }
  engine::HeadlessRunner::BeforeFrame beforeFrame = [this, &run](engine::World& world, std::uint64_t frame) {
    if (bot_) botBeforeFrame(world);
    if (replayer_) replayer_->beforeFrame(world, frame);
    if (recorder_) recorder_->beforeFrame(world, run.step);
  };
  engine::HeadlessRunner::run(*world_, script_, run, stop, beforeFrame);
  reportCpuAfterFrames();
  return 0;
}

void GameSession::botBeforeFrame(engine::World& world) {
  bot_->beforeFrame(world);
  // the bot's run is over a little after the level is won (a new scene,
  // say the next level, starts the count again); a chained run goes on
  // until the last level is won
  const bool won = options_.botChain ? bot_->wonTheLastLevel() : game::MoveUpwards::levelCompleted;
  framesSinceWin_ = won ? framesSinceWin_ + 1 : 0;
  // with a script, the script (or --frames, --seconds) says when the run ends
  if (framesSinceWin_ > kBotFramesAfterWin && options_.inputFile.empty()) world.requestQuit();
}

}  // namespace app
