/*
 * Registers one build function under all 21 level names, so load() makes the same objects
 * whichever level a test asks for. Tests then set the static run values, advance frames with run()
 * or runWon(), and read results through lookups by object name. The lookups search again on each
 * call and throw when something is absent, so they keep working after another load and a misspelt
 * name fails the test at once. Static flags and the saved store are renewed in SetUp, before the
 * world exists.
 */
#pragma once

// A hand-built corner of a level for the won sequence: the score texts, the
// won screen's animators, cards and stars, the player's hearts, the cannon's
// fire control and a fade panel. It is loaded as "Level3" unless a test
// names another level, so the stars writer finds its level by the scene's name; a clock whose step is a power
// of two makes the waits land on exact frames.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/fx/particle_effect.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/player_health.h"
#include "game/items/error_message_text.h"
#include "game/menus/go_play.h"
#include "game/results/level_records.h"
#include "game/results/score_manager.h"
#include "game/results/stars.h"
#include "game/results/win_level.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"

namespace results_test {

inline constexpr float kDt = 1.0f / 32.0f;
// Must stay the inverse of kDt. Adding 1/32 thirty-two times gives exactly 1.0 in a float, so a
// wait of 4 s is 128 frames with no rounding drift.
inline constexpr int kSecond = 32;
// litStars compares with exact equality, so this has to match the colour the award sets in every
// channel, on the same 0 to 255 scale.
inline constexpr glm::vec4 kAwarded{255.0f, 255.0f, 0.0f, 255.0f};

/// An animator that only counts the triggers set on it.
inline engine::AnimatorDef countingAnimator() {
  engine::AnimatorDef def;
  // One state without transitions is enough, because the tests read trigger counts and not poses.
  def.state("Idle");
  return def;
}

class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics last for the whole process, so values from the previous test would otherwise reach
    // this one.
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    // the same corner under every level's name, build index level + 1
    for (int level = 1; level <= 21; ++level)
      scenes_.add(level + 1, "Level" + std::to_string(level), [this](engine::World& world) { build(world); });
    // Level 21 takes index 22, so this scene follows at 23. It builds nothing, which lets a test
    // leave a level without starting another.
    scenes_.add(23, "LevelSelect", [](engine::World&) {});
    world_ = std::make_unique<engine::World>(&scenes_, engine::World::Options{.echoLog = false});
    world_->log().setEchoToStderr(false);
    // Captured lines are what the tests search with contains(); clearing them between cases is up
    // to the test.
    world_->log().setCapture(true);
  }

  engine::World& world() { return *world_; }
  void load(std::string_view scene = "Level3") {
    if (!world_->loadSceneNow(scene)) throw std::runtime_error("no scene " + std::string(scene));
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world_->step(kDt);
  }
  /// `frames` frames of the won state.
  void runWon(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Raised again before every frame, so the won state holds even if something lowers the flag
      // during a step. It stays raised after the last frame: a test that goes on to an unwon level
      // lowers it itself.
      game::MoveUpwards::levelCompleted = true;
      world_->step(kDt);
    }
  }

  engine::Object& object(std::string_view name) {
    // Inactive objects are included because tests also look at what has been switched off, such as
    // CoinsText once the bonus is shown.
    engine::Object* found = world_->findIncludingInactive(name);
    if (!found) throw std::runtime_error("no object " + std::string(name));
    return *found;
  }
  template <typename T>
  T& component(std::string_view name) {
    T* found = object(name).getComponent<T>();
    if (!found) throw std::runtime_error("no component on " + std::string(name));
    return *found;
  }
  const std::string& text(std::string_view name) { return component<engine::Text>(name).text(); }
  int triggers(std::string_view name, const char* trigger) {
    return component<engine::Animator>(name).triggerSetCount(trigger);
  }
  // The count belongs to the world's mixer and not to a scene, so tests that load several times
  // take a reading first and compare the difference.
  std::size_t plays(const char* clip) { return engine::AudioMixer::of(*world_).playCount(clip); }

  game::ScoreManager& score() { return component<game::ScoreManager>("Results"); }
  game::WinLevel& win() { return component<game::WinLevel>("Results"); }
  game::Stars& stars() { return component<game::Stars>("Stars"); }
  game::LevelRecords& records() { return component<game::LevelRecords>("Results"); }
  int litStars() {
    int lit = 0;
    // Each comparison adds 0 or 1, so the result runs from 0 to 3.
    for (const char* name : {"Star1", "Star2", "Star3"}) lit += component<engine::Image>(name).color() == kAwarded;
    return lit;
  }

 private:
  // Components that others refer to are made first: the health, the fire control and the fader
  // exist before WinLevel takes its references to them.
  void build(engine::World& world) {
    auto textObject = [&](const char* name) -> engine::Ref<engine::Text> {
      return world.createObject(name).addComponent<engine::Text>().refAs<engine::Text>();
    };
    auto animated = [&](const char* name) -> engine::Ref<engine::Animator> {
      return world.createObject(name).addComponent<engine::Animator>(countingAnimator()).refAs<engine::Animator>();
    };
    // Gives the object both an animator and a button but returns only the button; the animator is
    // fetched by name further down.
    auto card = [&](const char* name) -> engine::Ref<engine::Button> {
      engine::Object& object = world.createObject(name);
      object.addComponent<engine::Animator>(countingAnimator());
      return object.addComponent<engine::Button>().refAs<engine::Button>();
    };

    engine::Object& player = world.createObject("Player");
    player.setTag("Player");
    auto& health = player.addComponent<game::PlayerHealth>();
    engine::Object& canon = world.createObject("Canon");
    auto& shoot = canon.addComponent<game::Shoot>();
    engine::Object& music = world.createObject("Music");
    music.setTag("BGMusic");
    music.addComponent<engine::AudioSource>();
    engine::Object& panel = world.createObject("FadePanel");
    auto& fader = panel.addComponent<game::GoPlay>();
    fader.anime = panel.addComponent<engine::Animator>(countingAnimator()).refAs<engine::Animator>();

    // the won sequence steps before the score, as in the level scenes
    engine::Object& results = world.createObject("Results");
    results.addComponent<engine::AudioSource>();
    auto& winLevel = results.addComponent<game::WinLevel>();
    winLevel.fader = fader.refAs<game::GoPlay>();
    winLevel.fadeLevelCompleted = animated("Fade");
    winLevel.LevelCompleteUI = animated("WonScreen");
    winLevel.Shooting = shoot.refAs<game::Shoot>();
    // Each pair carries a pointer to the field, so the loop fills WinLevel's own references. The
    // effects are built with playOnAwake off, so loading the scene does not start them.
    for (auto [name, effect] : {std::pair{"FireWorks1", &winLevel.fireWorks1}, {"FireWorks2", &winLevel.fireWorks2}})
      *effect = world.createObject(name)
                    .addComponent<engine::ParticleEffect>(engine::ParticleEffectDef{.playOnAwake = false})
                    .refAs<engine::ParticleEffect>();
    winLevel.winLevelSound = "winLevelSound";
    winLevel.chest = card("ChestCard");
    winLevel.extraLife = card("ExtraLifeCard");
    // This lookup goes through world_ and not the parameter. It works because scenes are built on
    // load, after SetUp has assigned world_, and because the card was created just above.
    winLevel.openChestAnime = component<engine::Animator>("ChestCard").refAs<engine::Animator>();
    winLevel.extraLifeAnime = component<engine::Animator>("ExtraLifeCard").refAs<engine::Animator>();
    winLevel.health = health.refAs<game::PlayerHealth>();
    engine::Object& message = world.createObject("MessageLine");
    message.addComponent<engine::Text>();
    winLevel.messageLine = message.addComponent<game::ErrorMessageText>().refAs<game::ErrorMessageText>();
    results.addComponent<game::LevelRecords>();
    // The click handlers outlive this function, so they hold a copy of the reference and not its
    // local variables.
    auto winRef = winLevel.refAs<game::WinLevel>();
    winLevel.chest->onClick.add([winRef] { winRef->PlayAnimationOpenChest(); });
    winLevel.extraLife->onClick.add([winRef] { winRef->ExtraLifeYeeaBoy(); });

    // Added after WinLevel so that the trigger raised there is handled in the same frame; the
    // checks made after runWon(1) depend on this order.
    auto& scoreManager = results.addComponent<game::ScoreManager>();
    scoreManager.scoreText = textObject("ScoreText");
    scoreManager.scoreTextWin = textObject("WinScoreText");
    scoreManager.coinsText = textObject("CoinsText");
    scoreManager.bonusText = textObject("BonusText");
    scoreManager.numOfCoinsWithBonus = textObject("CoinsWithBonus");
    scoreManager.animeBonus = animated("Bonus");

    engine::Object& row = world.createObject("Stars");
    row.addComponent<engine::AudioSource>();
    row.addComponent<engine::Animator>(countingAnimator());
    auto& starAward = row.addComponent<game::Stars>();
    // Pointers to the three fields let one loop fill them. Slot i gets the object named i + 1, and
    // litStars looks the stars up by those names.
    std::array<engine::Ref<engine::Image>*, 3> slots{&starAward.star1, &starAward.star2, &starAward.star3};
    for (int i = 0; i < 3; ++i)
      *slots[static_cast<std::size_t>(i)] =
          world.createObject("Star" + std::to_string(i + 1)).addComponent<engine::Image>().refAs<engine::Image>();
    starAward._getStar = "_getStar";
  }

  // Declared before world_, which keeps a pointer to it: members are destroyed in reverse order,
  // so the world goes first.
  engine::SceneTable scenes_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace results_test
