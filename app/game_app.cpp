#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/app_options.h"
#include "app/game_session.h"
#include "app/run_recording.h"
#include "engine/core/log.h"
#include "engine/services/data_dir.h"
#include "engine/services/file_identity.h"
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
  // a closed terminal: the player's progress is kept as on any other stop
  sigaction(SIGHUP, &action, nullptr);
}

// Exit codes besides 0 and a session's own.
constexpr int kExitBadArgument = 2;
constexpr int kExitDataFolderUnusable = 3;
constexpr int kExitNotSaved = 4;
constexpr int kExitOutputNotWritten = 5;
constexpr int kExitReplayRefused = 6;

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

// Checked after the file is closed: a full disk or /dev/full fails only at
// the last flush.
bool writeStoreDump(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << engine::SavedState::Dump().dump(2) << '\n';
  out.close();
  return !out.fail();
}

// The PNG library does not report a failed write at the end of the file:
// read it back and look for the signature and the closing chunk.
bool isWholePng(const std::string& path) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size < sizeof kSignature + sizeof kEnd) return false;
  std::ifstream in(path, std::ios::binary);
  char head[sizeof kSignature], tail[sizeof kEnd];
  in.read(head, sizeof head);
  in.seekg(-static_cast<std::streamoff>(sizeof tail), std::ios::end);
  in.read(tail, sizeof tail);
  return in && std::memcmp(head, kSignature, sizeof head) == 0 && std::memcmp(tail, kEnd, sizeof tail) == 0;
}

// The same file, or the same name in the same folder, however spelled
// (links, hard links, bind mounts).
bool sameFile(const std::string& a, const std::string& b) {
  return engine::sameTarget(engine::targetOf(a), engine::targetOf(b));
}

// An output file that is one of the saved progress's files would destroy
// it; one that is the input script or another output would destroy that.
bool refuseOutputs(const AppOptions& options, const std::filesystem::path& dataDir) {
  const std::pair<const char*, const std::string*> outputs[] = {{"--log", &options.logFile},
                                                                {"--dump-store", &options.dumpStoreFile},
                                                                {"--screenshot", &options.screenshotFile},
                                                                {"--soak-report", &options.soakReport},
                                                                {"--record", &options.recordFile}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const auto& [option, path] = outputs[i];
    if (path->empty()) continue;
    if (engine::isKeptFile(*path, dataDir)) {
      std::fprintf(stderr, "liftsiege: %s: '%s' is a file of the saved progress in %s; choose another file\n", option,
                   path->c_str(), dataDir.c_str());
      return true;
    }
    if (!options.inputFile.empty() && sameFile(*path, options.inputFile)) {
      std::fprintf(stderr, "liftsiege: %s: '%s' is the input script; choose another file\n", option, path->c_str());
      return true;
    }
    if (!options.replayFile.empty() && sameFile(*path, options.replayFile)) {
      std::fprintf(stderr, "liftsiege: %s: '%s' is the recording played back; choose another file\n", option,
                   path->c_str());
      return true;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!outputs[j].second->empty() && sameFile(*path, *outputs[j].second)) {
        std::fprintf(stderr, "liftsiege: %s: '%s' is also the file of %s; choose another file\n", option, path->c_str(),
                     outputs[j].first);
        return true;
      }
    }
  }
  return false;
}

// Every output file can be written before the run starts, so a long run
// does not end with its picture or report lost to a folder that is missing.
// A file that is there is opened for appending, which changes nothing; one
// that is not is made and removed again. Only regular files and names not
// taken are tried: a pipe or a device is the user's to judge.
bool outputsWritable(const AppOptions& options) {
  const std::pair<const char*, const std::string*> outputs[] = {{"--log", &options.logFile},
                                                                {"--dump-store", &options.dumpStoreFile},
                                                                {"--screenshot", &options.screenshotFile},
                                                                {"--soak-report", &options.soakReport},
                                                                {"--record", &options.recordFile}};
  for (const auto& [option, path] : outputs) {
    if (path->empty()) continue;
    struct stat found {};
    const bool existed = ::stat(path->c_str(), &found) == 0;
    if (existed && !S_ISREG(found.st_mode)) {
      if (S_ISDIR(found.st_mode)) {
        std::fprintf(stderr, "liftsiege: %s: cannot write '%s': it is a folder\n", option, path->c_str());
        return false;
      }
      continue;
    }
    // not there: made only if no name is in the way (a dangling link is left to the run)
    const int fd = ::open(path->c_str(),
                          existed ? O_WRONLY | O_APPEND | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && !existed && errno == EEXIST) continue;
    if (fd < 0) {
      std::fprintf(stderr, "liftsiege: %s: cannot write '%s': %s\n", option, path->c_str(), std::strerror(errno));
      return false;
    }
    ::close(fd);
    if (!existed) ::unlink(path->c_str());
  }
  return true;
}

// Reads the recording and checks that this game can play it; one line on
// stderr when it cannot.
bool loadPlayableReplay(const std::string& path, engine::Replay& replay) {
  if (auto error = engine::loadReplay(path, replay)) {
    std::string where;
    if (error->line > 0) where = ':' + std::to_string(error->line);
    std::fprintf(stderr, "liftsiege: --replay: %s%s: %s; nothing was played\n", path.c_str(), where.c_str(),
                 error->reason.c_str());
    return false;
  }
  if (replay.header.gameVersion != gameVersion()) {
    std::fprintf(stderr,
                 "liftsiege: --replay: %s was recorded by version %s of the game, and this is %s; it may not play "
                 "the same here, so nothing was played\n",
                 path.c_str(), replay.header.gameVersion.c_str(), gameVersion().c_str());
    return false;
  }
  if (!scenes::makeSceneTable().byName(replay.header.scene)) {
    std::fprintf(stderr,
                 "liftsiege: --replay: %s starts in a scene this game does not have ('%s'); nothing was played\n",
                 path.c_str(), replay.header.scene.c_str());
    return false;
  }
  return true;
}

// The options of the run a recording holds, with this run's own outputs and folders.
AppOptions replayOptions(AppOptions options, const engine::Replay& replay) {
  options.seed = replay.header.seed;
  options.scene = replay.header.scene;
  options.ads = replay.header.ads;
  if (replay.header.fixedStep) options.step = *replay.header.fixedStep;
  options.frames = replay.frames;
  return options;
}

}  // namespace

int runApp(const AppOptions& givenOptions) {
  // Past a file-size limit (ulimit -f) a write should fail and be reported
  // like a full disk, not kill the game with the run unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  // Nor may a reader that went away (`liftsiege ... 2>&1 | head`) kill it:
  // the echo to a closed pipe just fails.
  std::signal(SIGPIPE, SIG_IGN);
  std::filesystem::path dataDir =
      givenOptions.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(givenOptions.dataDir);
  if (refuseOutputs(givenOptions, dataDir)) return kExitBadArgument;
  if (!outputsWritable(givenOptions)) return kExitOutputNotWritten;
  // a recording that cannot be played is refused before the data folder is touched
  engine::Replay replay;
  const bool replaying = !givenOptions.replayFile.empty();
  if (replaying && !loadPlayableReplay(givenOptions.replayFile, replay)) return kExitReplayRefused;
  const AppOptions options = replaying ? replayOptions(givenOptions, replay) : givenOptions;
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
  // Another game on the same store file, or a store this game is too old
  // to read: nothing is played, and the file is left as it is.
  if (report.outcome == engine::OpenReport::Outcome::InUse) {
    std::fprintf(stderr, "liftsiege: %s Close it first, or choose another data folder with --data-dir.\n",
                 report.message.c_str());
    return kExitDataFolderUnusable;
  }
  if (report.outcome == engine::OpenReport::Outcome::Newer) {
    std::fprintf(stderr, "liftsiege: %s Play on with that version, or choose another data folder with --data-dir.\n",
                 report.message.c_str());
    return kExitDataFolderUnusable;
  }
  // A run whose progress cannot be kept would be lost whole: refuse it, as
  // for any other unusable data folder.
  if (report.outcome == engine::OpenReport::Outcome::Failed) {
    std::fprintf(stderr, "liftsiege: %s Make it writable, or choose another data folder with --data-dir.\n",
                 report.message.c_str());
    return kExitDataFolderUnusable;
  }
  if (!report.message.empty()) std::fprintf(stderr, "liftsiege: %s\n", report.message.c_str());
  // The recorded run started from its own saved progress: the replay starts
  // from the same, in an empty store, and never over a player's progress.
  if (replaying && !storeHolds(replay.header.store)) {
    if (!engine::SavedState::Entries().empty()) {
      std::fprintf(stderr,
                   "liftsiege: --replay: the data folder %s holds saved progress other than the recorded run started "
                   "from; replay into an empty data folder (--data-dir)\n",
                   dataDir.c_str());
      engine::SavedState::Close();
      return kExitDataFolderUnusable;
    }
    restoreStore(replay.header.store);
  }

  installSignalHandlers();
  int exitCode = 0;
  {
    GameSession session(options, replaying ? &replay : nullptr);
    if (!session.start(whyNot)) {
      std::fprintf(stderr, "liftsiege: %s\n", whyNot.c_str());
      exitCode = kExitBadArgument;
    } else {
      exitCode = session.run(&stopRequested);
    }
  }
  if (engine::Log::fileWriteFailed) {
    std::fprintf(stderr, "liftsiege: --log: writing '%s' failed\n", options.logFile.c_str());
    exitCode = exitCode ? exitCode : kExitOutputNotWritten;
  }
  if (exitCode == 0 && !options.screenshotFile.empty() && !isWholePng(options.screenshotFile)) {
    std::fprintf(stderr, "liftsiege: --screenshot: writing '%s' failed\n", options.screenshotFile.c_str());
    exitCode = kExitOutputNotWritten;
  }
  // The dump shows what the run leaves durable, so it is taken after the
  // session has ended and everything is saved.
  engine::SavedState::Save();
  if (!engine::SavedState::UnsavedKeys().empty()) engine::SavedState::Save();  // a busy moment may pass
  std::vector<std::string> unsaved = engine::SavedState::UnsavedKeys();
  if (!options.dumpStoreFile.empty() && !writeStoreDump(options.dumpStoreFile)) {
    std::fprintf(stderr, "liftsiege: --dump-store: writing '%s' failed\n", options.dumpStoreFile.c_str());
    exitCode = exitCode ? exitCode : kExitOutputNotWritten;
  }
  // Close tries once more; it can only add to what reached the disk, so the
  // values named below are at worst saved after all.
  engine::SavedState::Close();
  // the store's file was deleted or replaced during the run: the progress
  // is elsewhere, which the player must hear of
  if (auto lost = engine::SavedState::LostFile()) {
    std::fprintf(stderr, "liftsiege: %s\n", lost->message.c_str());
    exitCode = kExitNotSaved;
  }
  if (!unsaved.empty()) {
    std::fprintf(stderr, "liftsiege: the last save failed; not saved: %s\n", listOfKeys(unsaved).c_str());
    exitCode = kExitNotSaved;
  }
  return exitCode;
}

}  // namespace app
