#pragma once

// A level as the bot plays it in the game's own window run, stepped one
// frame at a time by a benchmark or a test: the same store, flags, session
// and bot as `liftsiege --headless --bot --scene NAME`, and each frame the
// screen size told to the world before the bot decides and the world steps,
// as the window's frame step does. A drawing that skipped the size would lay
// out the game's full 1080 x 1920 screen whatever the surface.

#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/level_bot.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "platform/sdl/sdl_window.h"

namespace bench {

inline constexpr float kStep = 1.0f / 60.0f;

class LevelPlay {
 public:
  explicit LevelPlay(const std::string& scene) {
    engine::SavedState::OpenInMemory();
    game::resetSharedRunFlags();
    app::AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.scene = scene;
    session_ = std::make_unique<app::GameSession>(options);
    std::string whyNot;
    session_->start(whyNot);
  }

  engine::World& world() { return session_->world(); }

  /// One frame of play. With a platform, the world sees its screen; with a
  /// drawer too, the frame is drawn.
  void frame(engine::SdlPlatform* platform = nullptr, engine::FrameDrawer* drawer = nullptr) {
    beforeStep(platform);
    step(drawer);
  }
  /// What the window does before the step: the screen, then the bot's input.
  void beforeStep(engine::SdlPlatform* platform) {
    if (platform) platform->showScreenTo(world());
    bot_.beforeFrame(world());
  }
  /// The game's own step, the drawing in it.
  void step(engine::FrameDrawer* drawer) { world().step(kStep, drawer); }

 private:
  std::unique_ptr<app::GameSession> session_;
  app::LevelBot bot_{app::BotOrder::Any};
};

}  // namespace bench
