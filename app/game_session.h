#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/level_bot.h"
#include "app/run_recording.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "platform/headless/input_script.h"
#include "platform/sdl/sdl_window.h"

namespace app {

/// One run of the game: the world with its scenes, started in the scene the
/// options name and driven headless or in a window. Tests drive it too.
class GameSession {
 public:
  /// With a replay, the run plays it back (the options then come from it).
  explicit GameSession(const AppOptions& options, const engine::Replay* replay = nullptr);
  ~GameSession();

  /// Loads the input script and the first scene. Returns false with the
  /// reason when an option or the script is bad.
  bool start(std::string& whyNot);
  /// Runs until the frames are done, the game quits or stop turns true.
  /// Returns the exit code.
  int run(const std::atomic<bool>* stop);

  engine::World& world() { return *world_; }
  /// The window of this run, with the input script, the bot, the replay and
  /// the recording hooked into its frames: runWindow's, or a host's that
  /// calls back once a frame (a browser).
  engine::WindowOptions windowOptions();

 private:
  bool resolveScene(const std::string& text, int& buildIndex, std::string& whyNot) const;
  int runHeadless(const std::atomic<bool>* stop);
  int runWindow(const std::atomic<bool>* stop);
  /// The bot's play of a headless frame, and the end of its run after the win.
  void botBeforeFrame(engine::World& world);
  /// The header of the recording this run makes.
  engine::ReplayHeader recordingHeader(int buildIndex) const;

  AppOptions options_;
  engine::SceneTable scenes_;
  std::unique_ptr<engine::World> world_;
  engine::InputScript script_;
  /// Plays script_ into a window's frames; made with the window's options.
  std::unique_ptr<engine::ScriptPlayer> player_;
  std::unique_ptr<LevelBot> bot_;
  std::unique_ptr<RunRecorder> recorder_;
  std::unique_ptr<RunReplayer> replayer_;
  /// Frames a bot's run goes on after the win, so the won state is in the log.
  static constexpr int kBotFramesAfterWin = 120;
  int framesSinceWin_ = 0;
};

}  // namespace app
