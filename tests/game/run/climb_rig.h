#pragma once

// A level scene cut down to what the climb needs: the platform with its
// controller, the turret, the camera, the heart marker, the floor-number
// display, the cannon and (when asked for) the lift sound. Every level name
// the tests use builds the same layout; "Tower" is a scene the catalogue
// does not know.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/fx/camera_shaker.h"
#include "engine/services/saved_state.h"
#include "engine/ui/text.h"
#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "game/run/testing.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"

namespace run_test {

constexpr float kDt = 1.0f / 60.0f;
inline constexpr std::string_view kUnknownScene = "Tower";
inline constexpr const char* kLiftClip = "liftSound";

// Where the scene puts things before the first climb.
inline constexpr glm::vec3 kPlatformStart{2.0f, 0.0f, 0.5f};
inline constexpr glm::vec3 kTurretStart{2.0f, 0.8f, 0.5f};
inline constexpr glm::vec3 kCameraStart{0.25f, 1.5f, -10.0f};
inline constexpr glm::vec3 kHeartStart{-1.5f, 0.3f, 0.0f};

/// What a scene stores on its components; read when the scene is built.
struct SceneSetup {
  bool liftSound = false;
  /// `levelLimit` as the scene stores it (the catalogue replaces it in level scenes).
  int storedLimit = 100;
  /// `lastFloor` of the cannon in the unknown scene; level scenes get their top floor.
  int storedLastFloor = 47;
  /// 0: keep the controller's own `lvl1Limit`.
  int lvl1Limit = 0;
};

class ClimbRig {
 public:
  SceneSetup setup;

  ClimbRig() {
    int index = 2;
    for (const char* name : {"Level1", "Level3", "Level8", "Level11", "Level21"})
      scenes_.add(index++, name, [this](engine::World& world) { build(world); });
    scenes_.add(40, std::string(kUnknownScene), [this](engine::World& world) { build(world); });

    engine::World::Options options;
    options.echoLog = false;
    world_ = std::make_unique<engine::World>(&scenes_, options);
    world_->log().setEchoToStderr(false);
    world_->log().setCapture(true);
    engine::AudioMixer::of(*world_).clips().add({kLiftClip, "", 1.5f});
  }

  engine::World& world() { return *world_; }
  engine::Log& log() { return world_->log(); }

  ClimbRig(const ClimbRig&) = delete;
  ClimbRig& operator=(const ClimbRig&) = delete;

  void load(std::string_view scene) {
    if (!world_->loadSceneNow(scene)) throw std::runtime_error("no scene " + std::string(scene));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->step(kDt);
  }
  /// One frame in which one kill is raised.
  void kill() {
    game::MoveUpwards::killConfirmed = true;
    step();
  }
  /// One kill per frame until the controller counts `count`.
  void killTo(int count) {
    for (int guard = 0; guard < 200 && climb().currentValue < count; ++guard) kill();
    ASSERT_EQ(climb().currentValue, count);
  }

  engine::Object& object(std::string_view name) {
    engine::Object* found = world_->find(name);
    if (!found) throw std::runtime_error("no object " + std::string(name));
    return *found;
  }
  game::MoveUpwards& climb() { return *object("Platform").getComponent<game::MoveUpwards>(); }
  engine::CameraShaker& shaker() { return *object("Main Camera").getComponent<engine::CameraShaker>(); }
  engine::Animator& floorDisplay() { return *object("FloorTxt").getComponent<engine::Animator>(); }
  const std::string& floorText() { return object("FloorTxt").getComponent<engine::Text>()->text(); }
  game::Testing& liftSound() { return *object("LiftSound").getComponent<game::Testing>(); }
  glm::vec3 position(std::string_view name) { return object(name).transform().position(); }
  std::size_t liftPlays() { return engine::AudioMixer::of(*world_).playCount(kLiftClip); }

 private:
  void build(engine::World& world) {
    const game::LevelRow* row = game::findLevelRow(world.sceneName());

    engine::Object& turret = world.createObject("Turret");
    turret.transform().setPosition(kTurretStart);
    engine::Object& camera = world.createObject("Main Camera");
    camera.transform().setPosition(kCameraStart);
    engine::CameraShakerDef shake;
    shake.seed = 7;
    camera.addComponent<engine::CameraShaker>(shake);
    engine::Object& heart = world.createObject("Heart");
    heart.transform().setPosition(kHeartStart);

    engine::Object& display = world.createObject("FloorTxt");
    engine::AnimatorDef pulse;
    pulse.state("Idle");
    pulse.state("Pulse");
    pulse.transitionFromAny("Pulse").onTrigger("floorText");
    pulse.transition("Pulse", "Idle").onClipEnd();
    engine::Animator& displayAnimator = display.addComponent<engine::Animator>(pulse);
    display.addComponent<engine::Text>();

    // Only lastFloor of the cannon matters to the climb; its own per-frame
    // steps stay off so that no shot interferes.
    engine::Object& canon = world.createObject("Canon");
    canon.setTag("canon");
    auto& shoot = canon.addComponent<game::Shoot>();
    shoot.lastFloor = row ? row->topFloor : setup.storedLastFloor;
    shoot.setEnabled(false);

    engine::Object& platform = world.createObject("Platform");
    platform.transform().setPosition(kPlatformStart);
    auto& climb = platform.addComponent<game::MoveUpwards>();
    climb.turrent = turret.ref();
    climb.cam = camera.ref();
    climb.HeartPosition_Transform = heart.ref();
    climb.FloorTxt = displayAnimator.refAs<engine::Animator>();
    climb.levelLimit = setup.storedLimit;
    if (setup.lvl1Limit != 0) climb.lvlLimit[1] = setup.lvl1Limit;

    if (setup.liftSound) {
      engine::Object& speaker = world.createObject("LiftSound");
      speaker.addComponent<engine::AudioSource>();
      speaker.addComponent<game::Testing>().LiftSoundClip = kLiftClip;
    }
  }

  engine::SceneTable scenes_;
  std::unique_ptr<engine::World> world_;
};

/// Every test starts from a freshly started program with an empty store.
class FreshRun : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
  }
  void TearDown() override { game::resetSharedRunFlags(); }
};

}  // namespace run_test
