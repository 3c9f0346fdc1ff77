#pragma once

// A small level around the cannon: the canon object with its swing
// animator, line renderer and audio source, three launcher models, five
// muzzles in lanes one above the other (all facing +x), three characters,
// the outline indicator, the kill-streak banner, the effects holder, and a
// main camera with a shaker. A second shaker with the same seed and no
// camera ("ShakeTwin") lets a test replay the shakes it expects and compare
// the two frame by frame. Targets are added by the test in front of a lane.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/fx/line_renderer.h"
#include "engine/physics/collider.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/enemy_health_script.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/ripple_effect_script.h"
#include "game/weapons/shoot.h"

namespace weapons_test {

inline constexpr float kFrame = 1.0f / 60.0f;
/// A frame step that adds up to whole seconds exactly.
inline constexpr float kExactFrame = 1.0f / 64.0f;
/// The y of each muzzle's lane: gunEndPoint, gunEndPoint1 … gunEndPoint4.
inline constexpr float kLaneY[5] = {0.0f, 3.0f, 6.0f, 9.0f, 12.0f};
inline constexpr glm::vec4 kDesignedOutline{0.5f, 0.5f, 0.5f, 1.0f};

/// Clip names the scene gives the cannon and the effects holder.
namespace clip {
inline constexpr const char* laser = "laserShot";
inline constexpr const char* hitEnemy = "hitEnemy";
inline constexpr const char* hitOther = "hitOther";
inline constexpr const char* deep = "deepHit";
inline constexpr const char* electric = "electricSpark";
inline constexpr const char* spell = "spellPurple";
}  // namespace clip

struct ShakeArgs {
  float magnitude, roughness, fadeIn, fadeOut;
};

/// Starts every test from a fresh program: flags at their start values, an empty store.
inline void freshProgram() {
  game::resetSharedRunFlags();
  engine::SavedState::OpenInMemory();
}

class CannonWorld {
 public:
  explicit CannonWorld(std::string sceneName = "Level1") : sceneName_(std::move(sceneName)) {
    scenes_.add(2, sceneName_, [this](engine::World& w) { build(w); });
    world.log().setCapture(true);
    world.log().setEchoToStderr(false);
    for (const char* name : {"beamRed", "beamGreen", "beamBlue", "beamPurple", "beamGold", "impactRed", "impactGreen",
                             "impactBlue", "impactPurple", "impactGolden", "impactOther", "explosion", "skullRed",
                             "virusGreen", "electricBlue", "skullPurple", "magicGolden", "sonicBoom"})
      world.templates().add(
          name, engine::Template{name, [](engine::World&, engine::Object& root) { root.setTag("effect"); }});
    auto& clips = engine::AudioMixer::of(world).clips();
    for (const char* name : {clip::laser, clip::hitEnemy, clip::hitOther, clip::deep, clip::electric, clip::spell})
      clips.add({.name = name, .file = "", .seconds = 0.5f});
  }

  /// Builds the scene: the creation steps read the saved keys as they are now.
  void load() { world.loadSceneNow(sceneName_); }

  /// Load, then one frame so that every component has started.
  void start() {
    load();
    step();
  }

  void step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }

  game::Shoot& shoot() { return *shoot_.get(); }
  engine::Object& canon() { return shoot().object(); }
  engine::Object& object(const std::string& name) { return *world.findIncludingInactive(name); }
  engine::Animator& swing() { return *canon().getComponent<engine::Animator>(); }
  engine::Image& outline() { return *object("Outline").getComponent<engine::Image>(); }
  engine::Text& banner() { return *object("KillStreakText").getComponent<engine::Text>(); }
  engine::Animator& bannerAnimator() { return *object("KillStreakText").getComponent<engine::Animator>(); }
  engine::CameraShaker& shaker() { return *object("Main Camera").getComponent<engine::CameraShaker>(); }
  engine::CameraShaker& twin() { return *object("ShakeTwin").getComponent<engine::CameraShaker>(); }
  game::RippleEffectScript& ripple() { return *object("Ripple").getComponent<game::RippleEffectScript>(); }
  const engine::Template* effectTemplate(const char* name) { return world.templates().load(name); }
  std::uint64_t pulses() { return engine::Services::of(world).vibration().pulseCount(); }

  /// Clips played on the cannon's audio source, in order.
  std::vector<std::string> clips() const {
    std::vector<std::string> played;
    if (auto* mixer = world.module<engine::AudioMixer>())
      for (const engine::PlayRecord& record : mixer->plays())
        if (record.source == "Canon") played.emplace_back(record.clip);
    return played;
  }
  std::size_t laserShots() const {
    std::size_t n = 0;
    for (const std::string& played : clips()) n += played == clip::laser;
    return n;
  }
  std::vector<const engine::PlayRecord*> laserRecords() const {
    std::vector<const engine::PlayRecord*> records;
    for (const engine::PlayRecord& record : world.module<engine::AudioMixer>()->plays())
      if (record.clip == clip::laser) records.push_back(&record);
    return records;
  }

  /// Names of the effect copies alive now, in spawn order.
  std::vector<std::string> effects() const {
    std::vector<std::string> names;
    for (engine::Object* copy : world.findAllWithTag("effect"))
      if (!copy->removalPending()) names.push_back(copy->name());
    return names;
  }

  // ----- targets, at a distance along a muzzle's lane -----

  engine::Object& wall(int lane, float distance = 5.0f, const std::string& name = "Wall") {
    return box(name, lane, distance, {1.0f, 1.0f});
  }
  /// Tall enough to stand in front of every lane.
  engine::Object& wallAcrossAllLanes(float distance = 5.0f) {
    engine::Object& object = world.createObject("BigWall");
    object.transform().setPosition({distance + 0.5f, kLaneY[2], 0.0f});
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {1.0f, 20.0f}});
    return object;
  }
  game::EnemyHealthScript& enemy(int lane, int health = 100, float distance = 5.0f,
                                 const std::string& name = "Cactus1left") {
    engine::Object& object = box(name, lane, distance, {1.0f, 1.0f});
    object.setTag("Enemy");
    auto& script = object.addComponent<game::EnemyHealthScript>();
    script.health = health;
    return script;
  }
  /// One enemy standing in front of the three triple lanes.
  game::EnemyHealthScript& tallEnemy(int health = 100, float distance = 5.0f) {
    engine::Object& object = world.createObject("Cactus1right");
    object.transform().setPosition({distance + 0.5f, kLaneY[2], 0.0f});
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {1.0f, 8.0f}});
    object.setTag("Enemy");
    auto& script = object.addComponent<game::EnemyHealthScript>();
    script.health = health;
    return script;
  }
  /// A boss half; left or right by its name, and named as the cannon's bossLeft / bossRight.
  engine::Object& boss(int lane, bool left, int startHealth = 100, bool withAI = true) {
    engine::Object& object = box(left ? "Boss_left" : "Boss_right", lane, 5.0f, {1.0f, 1.0f});
    object.setTag("boss");
    if (withAI) {
      auto& ai = object.addComponent<game::BossAI>();
      ai.startHealth = startHealth;
      ai.bossHealth = startHealth;
      ai.shoot = shoot_;
    }
    (left ? shoot().bossLeft : shoot().bossRight) = object.ref();
    return object;
  }

  engine::World& world = world_;
  /// The scene's own lastFloor, kept when the scene is not a level of the catalogue.
  int designerLastFloor = 0;
  /// A scene that forgot to name its atomic launcher model.
  bool atomicModelMissing = false;

 private:
  engine::Object& box(const std::string& name, int lane, float distance, glm::vec2 size) {
    engine::Object& object = world.createObject(name);
    object.transform().setPosition({distance + size.x / 2.0f, kLaneY[lane], 0.0f});
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = size});
    return object;
  }

  void build(engine::World& w) {
    engine::Object& camera = w.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<engine::Camera>();
    camera.addComponent<engine::CameraShaker>(engine::CameraShakerDef{.seed = 7});
    w.createObject("ShakeTwin").addComponent<engine::CameraShaker>(engine::CameraShakerDef{.seed = 7});

    engine::Object& outline = w.createObject("Outline");
    outline.setTag("outline");
    outline.addComponent<engine::Image>(engine::ImageDef{.color = kDesignedOutline, .fillAmount = 1.0f});

    engine::Object& banner = w.createObject("KillStreakText");
    banner.addComponent<engine::Text>();
    engine::AnimatorDef bannerDef;
    bannerDef.triggerParam("displayKillStreak");
    banner.addComponent<engine::Animator>(bannerDef);

    engine::Object& rippleObject = w.createObject("Ripple");
    auto& effects = rippleObject.addComponent<game::RippleEffectScript>();
    effects.SkullExplosion_WhiteRed = w.templates().load("skullRed");
    effects.Virus_GreenDeath = w.templates().load("virusGreen");
    effects.ElectricEffect_Blue = w.templates().load("electricBlue");
    effects.SkullEffect_Purple = w.templates().load("skullPurple");
    effects.MagicHit_Golden = w.templates().load("magicGolden");
    effects.superSonic_EffectBoom = w.templates().load("sonicBoom");
    effects.deepHIT_SuperSonic = clip::deep;
    effects.electricSpark_Blue = clip::electric;
    effects.spellSound_Purple = clip::spell;

    engine::Object& canon = w.createObject("Canon");
    canon.setTag("canon");
    engine::AnimatorDef swingDef;
    swingDef.boolParam("RotateMissile");
    canon.addComponent<engine::Animator>(swingDef);
    canon.addComponent<engine::LineRenderer>(
        engine::LineRendererDef{.points = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}});
    canon.addComponent<engine::AudioSource>();
    auto& cannon = canon.addComponent<game::Shoot>();
    shoot_ = cannon.refAs<game::Shoot>();

    cannon.laserBeaaamRed = w.templates().load("beamRed");
    cannon.laserBeaaamGreen = w.templates().load("beamGreen");
    cannon.laserBeaaamBlue = w.templates().load("beamBlue");
    cannon.laserBeaaamPurple = w.templates().load("beamPurple");
    cannon.laserBeaaamGold = w.templates().load("beamGold");
    cannon.impactEffectEnemy_Red = w.templates().load("impactRed");
    cannon.impactEffectEnemy_Green = w.templates().load("impactGreen");
    cannon.impactEffectEnemy_Blue = w.templates().load("impactBlue");
    cannon.impactEffectEnemy_Purple = w.templates().load("impactPurple");
    cannon.impactEffectEnemy_Golden = w.templates().load("impactGolden");
    cannon.impactEffectOther = w.templates().load("impactOther");
    cannon.impactEffectExplosion = w.templates().load("explosion");
    cannon.lastFloor = designerLastFloor;
    cannon.laserSound = clip::laser;
    cannon.hitSoundEnemy = clip::hitEnemy;
    cannon.hitSoundOther = clip::hitOther;
    cannon.ripple = effects.refAs<game::RippleEffectScript>();

    engine::Object& atomicModel = w.createObject("AtomicLauncher");
    if (!atomicModelMissing) cannon.atomicMissileLauncher = atomicModel.ref();
    cannon.tripleThreadMissileLauncher = w.createObject("TripleLauncher").ref();
    cannon.superSonicMissileLauncher = w.createObject("SonicLauncher").ref();
    cannon.character_SoldierBoy = w.createObject("SoldierBoy").ref();
    cannon.character_Cyborg = w.createObject("Cyborg").ref();
    cannon.character_ChanLee = w.createObject("ChanLee").ref();
    cannon.killStreakText = banner.getComponent<engine::Text>()->refAs<engine::Text>();

    engine::Ref<engine::Object>* muzzles[5] = {&cannon.gunEndPoint, &cannon.gunEndPoint1, &cannon.gunEndPoint2,
                                               &cannon.gunEndPoint3, &cannon.gunEndPoint4};
    for (int lane = 0; lane < 5; ++lane) {
      engine::Object& muzzle = w.createObject(lane == 0 ? "gunEndPoint" : "gunEndPoint" + std::to_string(lane));
      muzzle.transform().setPosition({0.0f, kLaneY[lane], 0.0f});
      muzzle.transform().lookAt({1.0f, kLaneY[lane], 0.0f});
      *muzzles[lane] = muzzle.ref();
    }
  }

  // the scene table before the world that reads it, the reference after the world it points into
  std::string sceneName_;
  engine::SceneTable scenes_;
  engine::World world_{&scenes_, engine::World::Options{.echoLog = false}};
  engine::Ref<game::Shoot> shoot_;
};

/// A fresh program for every test; cannon() is the world, not yet loaded.
class CannonTest : public ::testing::Test {
 protected:
  void SetUp() override { freshProgram(); }

  /// A new program and a new world, for tables whose rows each need their own.
  CannonWorld& fresh(const std::string& sceneName = "Level1") {
    cannon_.reset();
    freshProgram();
    cannon_ = std::make_unique<CannonWorld>(sceneName);
    return *cannon_;
  }
  CannonWorld& cannon() {
    if (!cannon_) cannon_ = std::make_unique<CannonWorld>();
    return *cannon_;
  }

 private:
  std::unique_ptr<CannonWorld> cannon_;
};

}  // namespace weapons_test
