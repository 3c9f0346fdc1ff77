#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

// Exit codes besides 0 and a session's own.
constexpr int kExitDataFolderUnusable = 3;
constexpr int kExitNotSaved = 4;

// Keys for a one-line message: control bytes escaped, a long list cut short.
std::string listOfKeys(const std::vector<std::string>& keys) {
  constexpr std::size_t kMostKeysNamed = 20;
  std::string out;
  for (std::size_t i = 0; i < keys.size() && i < kMostKeysNamed; ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (char c : keys[i]) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
      } else {
        out += c;
      }
    }
    out += '"';
  }
  if (keys.size() > kMostKeysNamed) out += " and " + std::to_string(keys.size() - kMostKeysNamed) + " more";
  return out;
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
    return kExitDataFolderUnusable;
  }
  auto lock = engine::InstanceLock::acquire(dataDir, whyNot);
  if (!lock) {
    std::fprintf(stderr, "liftsiege: %s\n", whyNot.c_str());
    return kExitDataFolderUnusable;
  }
  engine::OpenReport report = engine::SavedState::Open(engine::storeFileIn(dataDir));
  // A run whose progress cannot be kept would be lost whole: refuse it, as
  // for any other unusable data folder.
  if (report.outcome == engine::OpenReport::Outcome::Failed) {
    std::fprintf(stderr, "liftsiege: %s Make it writable, or choose another data folder with --data-dir.\n",
                 report.message.c_str());
    return kExitDataFolderUnusable;
  }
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
  std::vector<std::string> unsaved = engine::SavedState::UnsavedKeys();
  if (!options.dumpStoreFile.empty() && !writeStoreDump(options.dumpStoreFile)) {
    std::fprintf(stderr, "liftsiege: cannot write the store dump to '%s'\n", options.dumpStoreFile.c_str());
    exitCode = exitCode ? exitCode : 2;
  }
  engine::SavedState::Close();  // one more try
  if (!unsaved.empty()) {
    std::fprintf(stderr, "liftsiege: the last save failed; not saved: %s\n", listOfKeys(unsaved).c_str());
    exitCode = kExitNotSaved;
  }
  return exitCode;
}

}  // namespace app
