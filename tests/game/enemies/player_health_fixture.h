#pragma once

// A hand-built level corner for the heart owner and the game-over flow: the
// player with its hearts, the floating damage text, a fade panel with the
// scene navigation, and a clock whose step is a power of two so that waits
// land on exact frames.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_def.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/text.h"
#include "game/enemies/player_health.h"
#include "game/menus/go_play.h"
#include "game/state/shared_run_flags.h"

namespace player_health_test {

inline constexpr float kDt = 1.0f / 32.0f;
inline constexpr int kSecond = 32;

/// An animator that only counts the triggers set on it.
inline engine::AnimatorDef countingAnimator() {
  engine::AnimatorDef def;
  def.state("Idle");
  return def;
}

class PlayerHealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setEchoToStderr(false);
    world.log().setCapture(true);
  }

  struct Player {
    game::PlayerHealth* health = nullptr;
    std::array<engine::Object*, 4> hearts{};
    engine::Object* floating = nullptr;
    engine::Object* spot = nullptr;
    engine::Text* count = nullptr;
  };

  /// The player as a level scene makes it: the designer values are in place
  /// before the creation step runs (which reads the store).
  Player player(bool withIcons = true) {
    engine::World::BuildScope build(world);
    Player made;
    engine::Object& object = world.createObject("Player");
    object.setTag("Player");
    auto& health = object.addComponent<game::PlayerHealth>();
    if (withIcons) {
      for (std::size_t i = 0; i < 4; ++i) {
        made.hearts[i] = &world.createObject("Heart" + std::to_string(i + 1));
        health.hearts.push_back(made.hearts[i]->ref());
      }
    }
    engine::Object& count = world.createObject("LiveCount");
    made.count = &count.addComponent<engine::Text>();
    health.liveCountText = made.count->refAs<engine::Text>();
    made.floating = &world.createObject("LoseLifePoint");
    made.floating->addComponent<engine::Text>();
    made.floating->addComponent<engine::Animator>(countingAnimator());
    health.loseLifePoint = made.floating->ref();
    made.spot = &world.createObject("BrokenHeartSpot");
    made.spot->transform().setPosition({2.5f, -1, 0});
    health.location_broken_heart = made.spot->ref();
    health.VFX_BROKEN_HEART = &brokenHeart;
    made.health = &health;
    return made;
  }

  /// A fade panel whose fade-out never ends, so requests can be read off it.
  game::GoPlay& fadePanel() {
    engine::World::BuildScope build(world);
    engine::Object& panel = world.createObject("FadePanel");
    auto& animator = panel.addComponent<engine::Animator>(countingAnimator());
    auto& fader = panel.addComponent<game::GoPlay>();
    fader.anime = animator.refAs<engine::Animator>();
    return fader;
  }

  static int triggers(const engine::Object& object, const char* name) {
    const auto* animator = object.getComponent<engine::Animator>();
    return animator ? animator->triggerSetCount(name) : -1;
  }

  static std::string shownPattern(const std::array<engine::Object*, 4>& hearts) {
    std::string pattern;
    for (const engine::Object* heart : hearts) pattern += heart->activeSelf() ? 'X' : '.';
    return pattern;
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }

  engine::Template brokenHeart{"BrokenHeart", nullptr};
  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
};

}  // namespace player_health_test
