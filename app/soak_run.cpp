#include "app/soak_run.h"

#include <unistd.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define LIFTSIEGE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIFTSIEGE_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef LIFTSIEGE_SANITIZER_ALLOCATOR
// the sanitizers' allocator interface; g++ ships the library, not its header
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/soak_player.h"
#include "app/window_backend.h"
#include "engine/core/resource_folder.h"
#include "engine/services/saved_state.h"
#include "game/enemies/player_health.h"
#include "scenes/build_index.h"

namespace app {

namespace {

// What the store holds when the soak begins, so every level and every shop
// item can be reached through the buttons alone.
constexpr int kUnlockedLevels = scenes::kLevelCount;
constexpr int kCoins = 100000;
constexpr int kEmeralds = 500;
// the gifts' and chest's emeralds, and the shops' purses
constexpr const char* kEmeraldKeys[] = {"emerald",    "emerald1",     "emerald2",    "emerald3",      "emerald4",
                                        "EmeraldRed", "EmeraldGreen", "EmeraldBlue", "EmeraldPurple", "EmeraldGold"};
constexpr int kLives = 5;

// Memory is read this often (game seconds) ...
constexpr double kSampleEverySeconds = 10.0;
// ... measured against the readings after a minute of play and after every
// scene has been seen once, when the picture and text caches are full ...
constexpr double kBaselineAfterSeconds = 60.0;
// What is judged is the heap in use, not resident memory. The heap in use
// swings by half and more with the scene on screen (a shop's pictures, a
// level's effects, and for a minute after it the cached pictures of the
// scene before), and resident memory keeps the allocator's highest mark of
// those swings: it rises by the rarest peak, not by a leak, and by how much
// depends on the allocator (the sanitizers bring their own). A leak raises
// the heap in use in every scene, so each scene is compared with itself:
// its lowest reading over this long at either end ...
constexpr double kWindowSeconds = 240.0;
// ... and the scene that grew least (a leak leaves none out) may grow by
// this much to the end.
constexpr double kMostGrowth = 1.3;
// A shorter run has seen too little to judge memory, or to have reached
// every scene (half an hour of play does, whatever the seed): it reports
// them and checks only that nothing broke.
constexpr double kMemoryJudgedAfterSeconds = 300.0;
constexpr double kScenesJudgedAfterSeconds = 1800.0;
// Drawing costs most of a frame (twenty times the rest); twice a second of
// game time still runs every drawing path on every scene and state the run
// goes through, and lets a run of ten minutes play half an hour.
constexpr std::uint64_t kDrawEvery = 30;

struct MemorySample {
  std::uint64_t frame = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  long residentKb = 0;
  long heapInUseKb = 0;
  std::string scene;
};

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// The bytes the program holds from the allocator now, whichever allocator it is.
long heapInUseKb() {
#ifdef LIFTSIEGE_SANITIZER_ALLOCATOR
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__EMSCRIPTEN__)
  // the browser's allocator keeps the older form of the same figures
  const struct mallinfo info = mallinfo();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

void prepareStore() {
  using engine::SavedState;
  if (SavedState::GetInt("a3", 1) < kUnlockedLevels) SavedState::SetInt("a3", kUnlockedLevels);
  if (SavedState::GetInt("coins", 0) < kCoins) SavedState::SetInt("coins", kCoins);
  for (const char* key : kEmeraldKeys)
    if (SavedState::GetInt(key, 0) < kEmeralds) SavedState::SetInt(key, kEmeralds);
  if (game::storedHearts() < kLives) SavedState::SetInt("playerHealth", kLives);
}

}  // namespace

int runSoak(engine::World& world, const AppOptions& options, const std::atomic<bool>* stop) {
  prepareStore();
  SoakPlayer player(options.seed);
  std::vector<MemorySample> samples;
  const auto wallStart = std::chrono::steady_clock::now();
  auto wallSeconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  };
  std::uint64_t frames = 0, progressResets = 0;
  double nextSample = 0.0;

  const std::uint64_t wanted = options.frames ? *options.frames
                               : options.seconds
                                   ? static_cast<std::uint64_t>(std::llround(*options.seconds / options.step))
                                   : kDefaultHeadlessFrames;
  engine::WindowOptions window;
  window.size = {options.windowWidth, options.windowHeight};
  window.offscreen = true;
  // the pictures the game draws, as a window run finds them
  window.picturesFolder = (engine::ResourceFolder::of(world).path() / "pictures").string();
  std::string whyNot;
  std::unique_ptr<WindowBackend> backend = openWindowBackend(window, whyNot);
  if (backend && !backend->ready()) whyNot = backend->error();
  if (!backend || !backend->ready()) {
    std::fprintf(stderr, "liftsiege: --soak: cannot draw: %s\n", whyNot.c_str());
    return 1;
  }
  engine::FrameDrawer& drawer = backend->drawer();
  bool stopped = false;
  for (std::uint64_t frame = 1; frame <= wanted; ++frame) {
    if (stop && stop->load()) {
      stopped = true;
      break;
    }
    frames = frame;
    // "Reset progress" on the level select is played too; the levels it
    // locks are opened again at once, so the run keeps reaching them
    if (engine::SavedState::GetInt("a3", 1) < kUnlockedLevels) {
      ++progressResets;
      prepareStore();
    }
    player.beforeFrame(world);
    const double now = world.time().unscaledTime;
    if (now >= nextSample) {
      samples.push_back({frame, now, wallSeconds(), residentKb(), heapInUseKb(), world.sceneName()});
      nextSample += kSampleEverySeconds;
    }
    world.step(static_cast<float>(options.step), frame % kDrawEvery == 0 ? &drawer : nullptr);
    if (world.quitRequested()) break;
  }
  const int windowCode = 0;
  samples.push_back({frames, world.time().unscaledTime, wallSeconds(), residentKb(), heapInUseKb(), world.sceneName()});

  const double gameSeconds = world.time().unscaledTime;
  const bool memoryJudged = gameSeconds >= kMemoryJudgedAfterSeconds && !stopped;
  const bool scenesJudged = gameSeconds >= kScenesJudgedAfterSeconds && !stopped;
  std::vector<std::string> failures;
  if (windowCode != 0) failures.push_back("nothing could be drawn");
  if (world.quitRequested() && frames < wanted) failures.push_back("the game quit at frame " + std::to_string(frames));

  std::ostringstream report;
  report << "soak: seed " << options.seed << ", " << frames << " frames, " << gameSeconds << " s of game time in "
         << wallSeconds() << " s\n";
  report << "input: " << player.taps() << " taps, " << player.presses() << " button presses, " << player.keys()
         << " keys, " << player.secondaryClicks() << " secondary clicks, " << player.skilledVisits()
         << " levels played by the bot, " << progressResets << " progress resets undone\n";
  report << "scenes visited:\n";
  std::vector<std::string> unvisited;
  for (const engine::SceneEntry& entry : world.scenes()->entries()) {
    auto found = player.visits().find(entry.name);
    const int count = found == player.visits().end() ? 0 : found->second;
    report << "  " << entry.buildIndex << " " << entry.name << ": " << count << "\n";
    if (count == 0) unvisited.push_back(entry.name);
  }
  if (scenesJudged && !unvisited.empty()) {
    std::string names;
    for (const std::string& name : unvisited) names += (names.empty() ? "" : ", ") + name;
    failures.push_back("scenes never reached: " + names);
  }
  report << "memory (frame, game s, wall s, resident KiB, heap in use KiB, scene):\n";
  // the pictures and texts of a scene are drawn into caches on its first
  // visit: growth until every scene has been seen once is not a leak
  const double everySceneSeenAt = player.everySceneSeenAt(world.scenes()->entries().size());
  if (everySceneSeenAt > kBaselineAfterSeconds)
    report << "every scene seen once at " << everySceneSeenAt << " s: memory is measured from then\n";
  const double baselineFrom = std::max(kBaselineAfterSeconds, everySceneSeenAt);
  const double endFrom = samples.back().gameSeconds - kWindowSeconds;
  std::map<std::string, long> baselineLeast, endLeast;
  auto lower = [](std::map<std::string, long>& least, const MemorySample& sample) {
    auto [at, fresh] = least.emplace(sample.scene, sample.heapInUseKb);
    if (!fresh) at->second = std::min(at->second, sample.heapInUseKb);
  };
  for (const MemorySample& sample : samples) {
    report << "  " << sample.frame << " " << sample.gameSeconds << " " << sample.wallSeconds << " " << sample.residentKb
           << " " << sample.heapInUseKb << " " << sample.scene << "\n";
    if (sample.gameSeconds >= baselineFrom && sample.gameSeconds < baselineFrom + kWindowSeconds)
      lower(baselineLeast, sample);
    if (sample.gameSeconds >= endFrom) lower(endLeast, sample);
  }
  std::optional<double> growth;
  std::string grewLeast;
  if (baselineFrom + kWindowSeconds <= endFrom) {
    for (const auto& [scene, least] : endLeast) {
      auto before = baselineLeast.find(scene);
      if (before == baselineLeast.end() || before->second <= 0) continue;
      const double ratio = static_cast<double>(least) / static_cast<double>(before->second);
      if (!growth || ratio < *growth) {
        growth = ratio;
        grewLeast = scene;
      }
    }
  }
  const bool baseline = growth.has_value();
  if (baseline) {
    report << "memory at the end: the least heap in use of each scene read at both ends is at least " << *growth
           << " times its least from " << baselineFrom << " s on (" << grewLeast << ")\n";
    if (memoryJudged && *growth > kMostGrowth)
      failures.push_back("the heap in use grew " + std::to_string(*growth) + " times after the first minute");
  }
  if (stopped) report << "stopped by a signal before its last frame\n";
  if (!baseline) report << "no scene read both after every scene was seen and at the end: memory is not compared\n";
  if (!scenesJudged) report << "not judged on the scenes reached: too short or stopped\n";
  if (!memoryJudged) report << "not judged on memory: too short or stopped\n";
  report << "last scene changes and presses (game s):\n";
  for (const std::string& event : player.lastEvents()) report << "  " << event << "\n";
  for (const std::string& failure : failures) report << "FAILED: " << failure << "\n";
  if (!failures.empty())
    report << "replay: liftsiege --soak --seed " << options.seed << " --frames " << wanted << "\n";
  else
    report << "passed\n";

  if (!options.soakReport.empty()) {
    std::ofstream out(options.soakReport, std::ios::trunc);
    out << report.str();
    out.close();
    if (out.fail()) {
      std::fprintf(stderr, "liftsiege: --soak-report: writing '%s' failed\n", options.soakReport.c_str());
      return 5;
    }
  }
  // with a report file, stderr gets only its first line and the verdict
  const std::string text = report.str();
  if (options.soakReport.empty()) {
    std::fputs(text.c_str(), stderr);
  } else {
    std::fputs(text.substr(0, text.find('\n') + 1).c_str(), stderr);
    for (const std::string& failure : failures) std::fprintf(stderr, "FAILED: %s\n", failure.c_str());
    std::fprintf(stderr, "%s: %s\n", failures.empty() ? "passed" : "report", options.soakReport.c_str());
  }
  if (windowCode != 0) return windowCode;
  return failures.empty() ? 0 : kExitSoakFailed;
}

}  // namespace app
