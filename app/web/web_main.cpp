// The browser game: the desktop's session and window, stepped by the
// browser's animation frames instead of a loop of its own, with the store in
// a folder the page keeps in IndexedDB (index.html mounts and syncs it).

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/game_session.h"
#include "app/run_recording.h"
#include "engine/services/data_dir.h"
#include "engine/services/saved_state.h"
#include "platform/sdl/sdl_window.h"

namespace {

// The folder the page mounts on IndexedDB before the game starts.
constexpr const char* kBrowserDataDir = "/liftsiege-data";
// The assets and the font are packed into the download at these paths.
constexpr const char* kBrowserAssetsDir = "/assets";

// Exit codes as on the desktop.
constexpr int kExitBadArgument = 2;
constexpr int kExitDataFolderUnusable = 3;
constexpr int kExitReplayRefused = 6;

/// A line the player should see: on the page, and in the browser's console.
void tellPage(const std::string& line) {
  std::fprintf(stderr, "liftsiege: %s\n", line.c_str());
  EM_ASM(
      {
        if (Module.liftsiegeMessage) Module.liftsiegeMessage(UTF8ToString($0));
      },
      line.c_str());
}

/// The store file as last handed to IndexedDB: its change time and size.
struct FileStamp {
  long long modified = -1;
  long long size = -1;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  return {static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
          static_cast<long long>(info.st_size)};
}

class BrowserRun {
 public:
  BrowserRun(const app::AppOptions& options, std::filesystem::path storeFile, std::optional<engine::Replay> replay)
      : replay_(std::move(replay)),
        session_(options, replay_ ? &*replay_ : nullptr),
        storeFile_(std::move(storeFile)) {}

  bool start(std::string& whyNot) {
    if (!session_.start(whyNot)) return false;
    platform_ = std::make_unique<engine::SdlPlatform>(session_.windowOptions());
    if (!platform_->ready()) {
      whyNot = platform_->error();
      return false;
    }
    return true;
  }

  /// One animation frame of the browser.
  void frame() {
    std::optional<int> exitCode = platform_->runOneFrame(session_.world());
    passSavesOn();
    const int scene = session_.world().sceneBuildIndex();
    if (scene != shownScene_) {
      shownScene_ = scene;
      EM_ASM(
          {
            if (Module.liftsiegeScene) Module.liftsiegeScene($0);
          },
          scene);
    }
    if (exitCode) end(*exitCode);
  }

  /// The page is being hidden or closed: every value reaches the file now,
  /// and the file IndexedDB, since no further frame may come.
  void saveNow() {
    engine::SavedState::Save();
    passSavesOn();
  }

 private:
  /// Each save the store made since the last frame goes on to IndexedDB.
  void passSavesOn() {
    const FileStamp now = stampOf(storeFile_);
    if (now == synced_) return;
    synced_ = now;
    EM_ASM({
      if (Module.liftsiegeSyncStore) Module.liftsiegeSyncStore();
    });
  }

  void end(int exitCode) {
    emscripten_cancel_main_loop();
    session_.world().log().flush();
    engine::SavedState::Save();
    const std::vector<std::string> unsaved = engine::SavedState::UnsavedKeys();
    // what the run left in the store, as the desktop's --dump-store shows it
    const std::string dump = engine::SavedState::Dump().dump();
    engine::SavedState::Close();
    passSavesOn();
    if (!unsaved.empty()) tellPage("the last save failed; " + std::to_string(unsaved.size()) + " values not saved");
    EM_ASM(
        {
          if (Module.liftsiegeEnded) Module.liftsiegeEnded($0, UTF8ToString($1));
        },
        exitCode, dump.c_str());
  }

  /// Played back by the session, which holds on to it.
  std::optional<engine::Replay> replay_;
  app::GameSession session_;
  std::filesystem::path storeFile_;
  std::unique_ptr<engine::SdlPlatform> platform_;
  FileStamp synced_;
  int shownScene_ = -1;
};

// The one run of the page: the browser calls back into it for every frame
// and when the page is hidden, long after main has returned.
BrowserRun* theRun = nullptr;

void frameCallback(void* run) { static_cast<BrowserRun*>(run)->frame(); }

// The recording's saved progress goes into the store before its run starts,
// as on the desktop; false (told to the page) when it cannot play here.
bool prepareReplay(const std::string& path, engine::Replay& replay) {
  if (auto error = engine::loadReplay(path, replay)) {
    tellPage("--replay: " + path + ": " + error->reason + "; nothing was played");
    return false;
  }
  if (replay.header.gameVersion != app::gameVersion()) {
    tellPage("--replay: recorded by version " + replay.header.gameVersion + ", this is " + app::gameVersion() +
             "; nothing was played");
    return false;
  }
  if (!app::storeHolds(replay.header.store)) {
    if (!engine::SavedState::Entries().empty()) {
      tellPage("--replay: this browser holds saved progress other than the recorded run started from");
      return false;
    }
    app::restoreStore(replay.header.store);
  }
  return true;
}

// A headless run in the page, start to end within one call: the game's
// logic alone, timed by the browser's clock, for comparing with the desktop.
int runHeadlessTimed(const app::AppOptions& options) {
  app::GameSession session(options);
  std::string whyNot;
  if (!session.start(whyNot)) {
    tellPage(whyNot);
    return kExitBadArgument;
  }
  const double startedAt = emscripten_get_now();
  const int exitCode = session.run(nullptr);
  const double milliseconds = emscripten_get_now() - startedAt;
  const std::uint64_t frames = session.world().time().frameCount;
  EM_ASM(
      {
        if (Module.liftsiegeTimed) Module.liftsiegeTimed($0, $1);
      },
      milliseconds, static_cast<double>(frames));
  engine::SavedState::Save();
  EM_ASM({
    if (Module.liftsiegeSyncStore) Module.liftsiegeSyncStore();
  });
  EM_ASM(
      {
        if (Module.liftsiegeEnded) Module.liftsiegeEnded($0, "");
      },
      exitCode);
  return 0;
}

int startGame(int argc, char** argv) {
  app::AppOptions options;
  if (auto exitCode = app::parseCommandLine(argc, argv, options)) return *exitCode;
  if (options.dataDir.empty()) options.dataDir = kBrowserDataDir;
  if (options.assetsDir.empty()) options.assetsDir = kBrowserAssetsDir;
  const std::filesystem::path dataDir = options.dataDir;
  std::string whyNot;
  if (!engine::ensureDataDir(dataDir, whyNot)) {
    tellPage(whyNot);
    return kExitDataFolderUnusable;
  }
  const std::filesystem::path storeFile = engine::storeFileIn(dataDir);
  engine::OpenReport report = engine::SavedState::Open(storeFile);
  if (report.outcome == engine::OpenReport::Outcome::Failed) {
    tellPage(report.message);
    return kExitDataFolderUnusable;
  }
  if (!report.message.empty()) tellPage(report.message);
  std::optional<engine::Replay> replay;
  if (!options.replayFile.empty()) {
    if (!prepareReplay(options.replayFile, replay.emplace())) return kExitReplayRefused;
    options.seed = replay->header.seed;
    options.scene = replay->header.scene;
    options.ads = replay->header.ads;
    if (replay->header.fixedStep) options.step = *replay->header.fixedStep;
    options.frames = replay->frames;
  }
  if (options.headless) return runHeadlessTimed(options);
  auto* run = new BrowserRun(options, storeFile, std::move(replay));
  if (!run->start(whyNot)) {
    tellPage(whyNot);
    delete run;
    return kExitBadArgument;
  }
  theRun = run;
  // 0 frames a second: the browser's animation frames
  emscripten_set_main_loop_arg(frameCallback, run, 0, false);
  return 0;
}

}  // namespace

extern "C" {
/// Called by the page when it is hidden or closed.
EMSCRIPTEN_KEEPALIVE void liftsiege_save_now() {
  if (theRun) theRun->saveNow();
}
/// The store as the desktop's --dump-store writes it, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* liftsiege_dump_store() {
  static std::string text;
  text = engine::SavedState::Dump().dump();
  return text.c_str();
}
}

int main(int argc, char** argv) {
  const int exitCode = startGame(argc, argv);
  if (exitCode != 0)
    EM_ASM(
        {
          if (Module.liftsiegeEnded) Module.liftsiegeEnded($0);
        },
        exitCode);
  // the run goes on in the browser's frames; main returns so the page stays responsive
  return exitCode;
}
