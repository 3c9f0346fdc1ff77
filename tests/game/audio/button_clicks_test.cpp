// Every button of every scene sounds when pressed. The walk finds the
// buttons itself: it presses each one it sees on a fresh copy of the scene,
// and the buttons a press brings up (panels, dialogs) are walked the same
// way, so a button added later is checked without being named here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Long enough for a scene's fade-in and a panel's opening to end; the won
// and game-over screens bring their buttons in after a few seconds.
constexpr int kSettleFrames = 90;
constexpr int kEndScreenFrames = 300;
// A click sounds in its frame or, through a request flag, in the next one;
// the won screen's cards sound half a second after they are tapped.
constexpr int kSoundFrames = 3;
constexpr int kCardSoundFrames = 40;
// Panels within panels go no deeper than this in any scene.
constexpr std::size_t kMaxDepth = 3;

using Path = std::vector<std::string>;

/// What the scene is walked in: as it starts, won (the won state is raised
/// again every frame, as the level does), or lost (no hearts left).
enum class State { Fresh, Won, Lost };

class ButtonClicks : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::SavedState::Close();
    game::resetSharedRunFlags();
  }

  /// A fresh world in the scene with the path's buttons pressed; false when
  /// a press on the way left the scene.
  bool reach(engine::World& world, const std::string& scene, const Path& path) {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    if (state_ == State::Lost) engine::SavedState::SetInt("playerHealth", 0);
    world.loadSceneNow(scene);
    run(world, state_ == State::Fresh ? kSettleFrames : kEndScreenFrames);
    for (const std::string& name : path) {
      world.input().click(name);
      run(world, kSettleFrames);
      if (world.sceneName() != scene) return false;
    }
    return true;
  }

  void run(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (state_ == State::Won) game::MoveUpwards::levelCompleted = true;
      world.step(kDt);
    }
  }

  /// One-shots started from the frame given on.
  static std::vector<std::string> oneShotsSince(const engine::World& world, std::uint64_t frame) {
    std::vector<std::string> clips;
    if (const auto* mixer = world.module<engine::AudioMixer>())
      for (const engine::PlayRecord& play : mixer->plays())
        if (play.frame >= frame && play.oneShot) clips.emplace_back(play.clip);
    return clips;
  }

  /// The buttons a finger on their centre presses now: a button under an
  /// open panel is not one.
  static std::vector<std::string> buttonsShown(engine::World& world) {
    std::vector<std::string> names;
    const engine::UiSystem& ui = engine::UiSystem::of(world);
    for (engine::Button* button : world.findComponents<engine::Button>()) {
      const auto* rect = button->object().getComponent<engine::UiRect>();
      if (!button->interactable() || !rect) continue;
      if (ui.clickTargetAt(rect->screenRect().center()) == &button->object()) names.push_back(button->object().name());
    }
    return names;
  }

  /// Presses every button reachable in the scene; returns the names pressed.
  std::set<std::string> walk(const std::string& scene, State state) {
    state_ = state;
    const int soundFrames = state == State::Won ? kCardSoundFrames : kSoundFrames;
    std::set<std::string> pressed;
    std::deque<Path> paths{{}};
    while (!paths.empty()) {
      const Path path = paths.front();
      paths.pop_front();
      std::vector<std::string> shown;
      std::size_t ambient = 0;
      {
        engine::SceneTable table = scenes::makeSceneTable();
        engine::World world{&table, engine::World::Options{.echoLog = false}};
        if (!reach(world, scene, path)) continue;
        shown = buttonsShown(world);
        // what sounds in the same frames without a press
        const std::uint64_t from = world.time().frameCount;
        run(world, soundFrames);
        ambient = oneShotsSince(world, from).size();
      }
      for (const std::string& name : shown) {
        if (!pressed.insert(name).second) continue;
        engine::SceneTable table = scenes::makeSceneTable();
        engine::World world{&table, engine::World::Options{.echoLog = false}};
        if (!reach(world, scene, path)) continue;
        const std::uint64_t from = world.time().frameCount;
        world.input().click(name);
        run(world, soundFrames);
        const std::vector<std::string> heard = oneShotsSince(world, from);
        EXPECT_GT(heard.size(), ambient) << scene << ": " << name << " plays no sound"
                                         << (path.empty() ? "" : " (reached by " + path.back() + ")");
        if (world.sceneName() != scene || path.size() >= kMaxDepth) continue;
        run(world, kSettleFrames);
        if (world.sceneName() != scene) continue;
        // a press that brought up new buttons: walk them from here
        for (const std::string& next : buttonsShown(world))
          if (!pressed.count(next) && std::find(shown.begin(), shown.end(), next) == shown.end()) {
            Path deeper = path;
            deeper.push_back(name);
            paths.push_back(deeper);
            break;
          }
      }
    }
    return pressed;
  }

  State state_ = State::Fresh;
};

TEST_F(ButtonClicks, EveryButtonOfEveryScenePlaysASound) {
  struct Case {
    const char* scene;
    State state;
    /// A few buttons the walk must reach, so a scene that failed to build
    /// or a walk that stopped early does not pass for a quiet success.
    std::vector<std::string> mustPress;
  };
  const Case cases[] = {
      {"BeforeIntro", State::Fresh, {"PlayButton", "InfoButton"}},
      {"MainMenu", State::Fresh, {"SettingsButton", "SoundButton", "StatsButton", "StatsCloseButton", "ExitNoButton"}},
      {"Level1", State::Fresh, {"PauseButton", "ResumeButton", "PauseMainMenuButton", "PauseShopButton"}},
      {"Level1", State::Won, {"ChestCard", "ExtraLifeCard"}},
      {"Level1", State::Lost, {"StartOverButton", "MainMenuButton", "MoreLivesButton", "MoreLivesCloseButton"}},
      {"LevelSelect", State::Fresh, {"Level1Button", "ChallangesButton", "CloseChallangesButton"}},
      {"LaserShop", State::Fresh, {"BackButton"}},
      {"WeaponShop", State::Fresh, {"BackButton"}},
      {"CharacterShop", State::Fresh, {"BackButton"}},
      {"Items", State::Fresh, {"BackButton", "SellModeButton"}},
      {"MainShop", State::Fresh, {"LaserShopButton"}},
      {"Showroom", State::Fresh, {"BackButton", "WobbleButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::set<std::string> pressed = walk(c.scene, c.state);
    for (const std::string& name : c.mustPress) EXPECT_TRUE(pressed.count(name)) << name << " was never reached";
    std::printf("%s: %zu buttons pressed\n", c.scene, pressed.size());
  }
}

}  // namespace
