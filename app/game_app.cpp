#include <csignal>
#include <cstdio>
#include <fstream>

#include "app/app_options.h"
#include "app/game_session.h"
#include "engine/services/data_dir.h"
#include "engine/services/instance_lock.h"
#include "engine/services/saved_state.h"
#include "platform/headless/headless_runner.h"
#include "scenes/scene_table.h"

namespace app {

namespace {

// Set from the signal handler; a signal flag has to be process-wide.
std::atomic<bool> stopRequested{false};

extern "C" void onStopSignal(int) { stopRequested.store(true); }

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool writeStoreDump(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << engine::SavedState::Dump().dump(2) << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int runApp(const AppOptions& options) {
  std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);
  std::string whyNot;
  if (!engine::ensureDataDir(dataDir, whyNot)) {
    std::fprintf(stderr, "liftsiege: %s\n", whyNot.c_str());
    return 3;
  }
  auto lock = engine::InstanceLock::acquire(dataDir, whyNot);
  if (!lock) {
    std::fprintf(stderr, "liftsiege: %s\n", whyNot.c_str());
    return 3;
  }
  engine::OpenReport report = engine::SavedState::Open(engine::storeFileIn(dataDir));
  if (!report.message.empty()) std::fprintf(stderr, "liftsiege: %s\n", report.message.c_str());

  installSignalHandlers();
  int exitCode = 0;
  {
    GameSession session(options);
    if (!session.start(whyNot)) {
      std::fprintf(stderr, "liftsiege: %s\n", whyNot.c_str());
      exitCode = 2;
    } else {
      exitCode = session.run(&stopRequested);
    }
  }
  // The dump shows what the run leaves durable, so it is taken after the
  // session has ended and everything is saved.
  engine::SavedState::Save();
  if (!options.dumpStoreFile.empty() && !writeStoreDump(options.dumpStoreFile)) {
    std::fprintf(stderr, "liftsiege: cannot write the store dump to '%s'\n", options.dumpStoreFile.c_str());
    exitCode = exitCode ? exitCode : 2;
  }
  engine::SavedState::Close();
  return exitCode;
}

}  // namespace app
