#pragma once

// The level's score and streak displays as the level builder makes them,
// on a scene with only a camera, a canvas and a number of enemies. Every
// scene name below builds the same; "Tower" is no level of the catalogue.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/results/in_game_challanges.h"
#include "game/results/manager.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/streak_masterr.h"
#include "scenes/level/level_score_hud.h"

namespace results_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ScoreHudWorld : public testing::Test {
 protected:
  ScoreHudWorld() {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    int index = 2;
    for (const char* name : {"Level1", "Level2", "Level4", "Level6", "Level7", "Tower"})
      scenes_.add(index++, name, [this](engine::World& w) { build(w); });
    world.log().setCapture(true);
  }

  /// Loads the scene and runs its first frame, so every component has started.
  void start(const std::string& scene = "Level1") {
    world.loadSceneNow(scene);
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  game::Manager& manager() { return *world.findComponent<game::Manager>(); }
  game::StreakMasterr& meter() { return *world.findComponent<game::StreakMasterr>(); }
  game::inGameChallanges& challanges() { return *world.findComponent<game::inGameChallanges>(); }
  engine::Object& object(const std::string& name) { return *world.findIncludingInactive(name); }
  engine::Text& text(const std::string& name) { return *object(name).getComponent<engine::Text>(); }
  engine::Animator& animator(const std::string& name) { return *object(name).getComponent<engine::Animator>(); }

  /// Objects tagged "Enemy" in the next scene built.
  int enemies = 6;

 private:
  void build(engine::World& w) {
    engine::Object& camera = w.createObject("Main Camera");
    camera.transform().setPosition({0, 5, -10});
    engine::Object& canvas = w.createObject("LevelCanvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < enemies; ++i) w.createObject("Cactus" + std::to_string(i)).setTag("Enemy");
    scenes::level::buildLevelScoreHud(w, canvas, camera);
  }

  engine::SceneTable scenes_;

 public:
  engine::World world{&scenes_, engine::World::Options{.echoLog = false}};
};

}  // namespace results_test
