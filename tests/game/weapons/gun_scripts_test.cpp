/*
 * Runs the gun scripts in a small built world and checks them by stepping frames: ammunition and
 * reloading, the gun's turn and mount, bullets, and an explosion volume. Each fixture creates its
 * objects inside build(), wires the script's references there, and lets later steps bring the
 * scripts to life. Ammunition counts are statics of AmmoManagerScript, so tests write them
 * directly and step once for the manager to react. Bullets and enemies are followed through their
 * traces: objects tagged "effect", lost references, health values and shake counts.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/input.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/enemy_health_script.h"
#include "game/enemies/player_health.h"
#include "game/weapons/ammo_manager_script.h"
#include "game/weapons/attach_weapon.h"
#include "game/weapons/bullet_script.h"
#include "game/weapons/explosion_script.h"
#include "game/weapons/gun.h"
#include "game/weapons/rotate_gun.h"
#include "showroom_world.h"

namespace {

using game::AmmoManagerScript;
using showroom_test::kSecond;
using showroom_test::kStep;
using showroom_test::near;
using showroom_test::ShowroomTest;

// ----- ammunition -----

class AmmoTest : public ShowroomTest {
 protected:
  // The base SetUp comes first because the clip and the objects go into the world it prepares. The
  // toggle starts on, which means normal ammunition; switching it off selects the explosive kind.
  void SetUp() override {
    ShowroomTest::SetUp();
    engine::AudioMixer::of(world).clips().add({.name = "reload", .file = "", .seconds = 0.3f});
    build([&] {
      engine::Object& player = world.createObject("Player");
      gun = &world.createObject("Gun", &world.createObject("Hand", &player)).addComponent<game::Gun>();
      engine::Object& canvas = world.createObject("Canvas");
      canvas.addComponent<engine::Canvas>();
      toggle = &engine::createUiObject(world, "Toggle", &canvas)
                    .addComponent<engine::Toggle>(engine::ToggleDef{.isOn = true});
      engine::Object& manager = world.createObject("Ammo");
      manager.addComponent<engine::AudioSource>();
      ammo = &manager.addComponent<AmmoManagerScript>();
      ammo->player = player.ref();
      ammo->bulletToggel = toggle->refAs<engine::Toggle>();
      ammo->reloadAmmoClip = "reload";
      ammo->WeaponAmmoUI = world.createObject("NormalPanel", &canvas).ref();
      ammo->WeaponExplosiveAmmoUI = world.createObject("ExplosivePanel", &canvas).ref();
      for (const char* name : {"Mag", "Reserve", "ExMag", "ExReserve", "Total", "ExTotal"})
        world.createObject(name, &canvas).addComponent<engine::Text>();
      // The manager holds the magazine and reserve labels as objects but the two totals as Text
      // components, hence the two ways of wiring them.
      ammo->bulletsInMagazin = world.findIncludingInactive("Mag")->ref();
      ammo->allAmmo = world.findIncludingInactive("Reserve")->ref();
      ammo->ExplosivebulletsInMagazin = world.findIncludingInactive("ExMag")->ref();
      ammo->allExplosiveAmmo = world.findIncludingInactive("ExReserve")->ref();
      ammo->AmountOfAmmoTxT = text("Total").refAs<engine::Text>();
      ammo->AmountOfExplosiveAmmoText = text("ExTotal").refAs<engine::Text>();
    });
  }

  // Inactive objects are included because the manager hides one of the two panels; a search of
  // active objects alone could not find it.
  engine::Text& text(const char* name) { return *world.findIncludingInactive(name)->getComponent<engine::Text>(); }
  bool shown(const char* name) { return world.findIncludingInactive(name)->activeSelf(); }
  std::size_t reloadClips() const {
    // Adds 1 for each matching record over the whole life of the world. A test that reloads more
    // than once has to subtract an earlier reading.
    std::size_t n = 0;
    for (const engine::PlayRecord& record : world.module<engine::AudioMixer>()->plays()) n += record.clip == "reload";
    return n;
  }
  // R is down for the given number of frames, and one more frame follows so that the release is
  // seen before the next press. A call therefore takes frames + 1 steps.
  void holdR(int frames = 1) {
    world.input().pressKey(engine::Key::R);
    step(frames);
    world.input().releaseKey(engine::Key::R);
    step();
  }
  void explosive() {
    // Takes effect only when the manager next runs, so the step belongs to the switch.
    toggle->setIsOn(false);
    step();
  }

  game::Gun* gun = nullptr;
  engine::Toggle* toggle = nullptr;
  AmmoManagerScript* ammo = nullptr;
};

TEST_F(AmmoTest, StartingCountsShowOneHundredFiftyAndFifteenAndNoReloadStarts) {
  step(kSecond);
  // The magazine is full at this point, so R must do nothing: no clip plays and the gun stays on.
  // The totals add magazine and reserve, 30 + 120 = 150 and 5 + 10 = 15.
  holdR();
  EXPECT_EQ(text("Total").text(), "150");
  EXPECT_EQ(text("ExTotal").text(), "15");
  EXPECT_EQ(text("Mag").text(), "30");
  EXPECT_EQ(text("Reserve").text(), "120");
  EXPECT_TRUE(shown("NormalPanel"));
  EXPECT_FALSE(shown("ExplosivePanel"));
  EXPECT_EQ(reloadClips(), 0u);
  EXPECT_TRUE(gun->enabled());
  explosive();
  EXPECT_FALSE(shown("NormalPanel"));
  EXPECT_TRUE(shown("ExplosivePanel"));
  EXPECT_EQ(text("ExMag").text(), "5");
  EXPECT_EQ(text("ExReserve").text(), "10");
  EXPECT_FALSE(AmmoManagerScript::bulletToggelBool);
}

TEST_F(AmmoTest, AnEmptyMagazineReloadsOnlyWhileRIsHeldAndNeverTakesMoreThanTheReserve) {
  struct Case {
    const char* label;
    bool explosive;
    int reserve;
    int magazineAfter, reserveAfter;
  };
  // A reload moves the smaller of a full magazine and the reserve. With 30 to fill, a reserve of
  // 120 leaves 90, while a reserve of 12 gives a magazine of 12 and leaves 0.
  const Case cases[] = {
      {"normal, full reserve", false, 120, 30, 90},
      {"normal, reserve below a magazine", false, 12, 12, 0},
      {"normal, reserve of one", false, 1, 1, 0},
      {"explosive, full reserve", true, 10, 5, 5},
      {"explosive, reserve below a magazine", true, 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.explosive) explosive();
    step();
    // These are references to the manager's statics: writing through them changes its state, and
    // reading them after a step shows what it did.
    int& magazine =
        c.explosive ? AmmoManagerScript::CurrentExplosiveBulletsInMag : AmmoManagerScript::CurrentBulletsInMag;
    int& reserve = c.explosive ? AmmoManagerScript::CurrentExplosiveAmmoCount : AmmoManagerScript::CurrentAmmoCount;
    const bool& loaded =
        c.explosive ? AmmoManagerScript::HasExplosiveBulletsInMagazin : AmmoManagerScript::HasBulletsInMagazin;
    magazine = 0;
    reserve = c.reserve;
    step(kSecond);  // no R: it stays empty
    EXPECT_FALSE(loaded);
    EXPECT_EQ(magazine, 0);
    // The first frame fills the magazine, so it is no longer empty in the other nine. A second
    // transfer would show up as a reserve smaller than expected.
    holdR(10);  // held for several frames: one reload
    EXPECT_TRUE(loaded);
    EXPECT_EQ(magazine, c.magazineAfter);
    EXPECT_EQ(reserve, c.reserveAfter);
    // Waits until the gun is back on, then returns to normal ammunition, so that the next case
    // does not start in the middle of a reload.
    step(2 * kSecond);
    toggle->setIsOn(true);
    step();
  }
}

TEST_F(AmmoTest, AnEmptyReserveCannotReload) {
  step();
  AmmoManagerScript::CurrentBulletsInMag = 0;
  AmmoManagerScript::CurrentAmmoCount = 0;
  holdR();
  EXPECT_FALSE(AmmoManagerScript::HasBulletsInMagazin);
  EXPECT_EQ(AmmoManagerScript::CurrentBulletsInMag, 0);
  EXPECT_EQ(reloadClips(), 0u);
}

TEST_F(AmmoTest, AReloadSwitchesTheGunOffWhileItsClipsPlay) {
  struct Case {
    bool explosive;
    int framesOff;
    std::size_t clips;
  };
  // The normal reload blocks the gun for two seconds with one clip; the explosive one takes one
  // second and plays three.
  for (const Case& c : {Case{false, 2 * kSecond, 1}, Case{true, kSecond, 3}}) {
    SCOPED_TRACE(c.explosive);
    if (c.explosive) explosive();
    step();
    (c.explosive ? AmmoManagerScript::CurrentExplosiveBulletsInMag : AmmoManagerScript::CurrentBulletsInMag) = 0;
    step();
    const std::size_t clipsBefore = reloadClips();
    world.input().pressKey(engine::Key::R);
    step();
    world.input().releaseKey(engine::Key::R);
    EXPECT_FALSE(gun->enabled());
    // The frame with the key press was the first one off, so framesOff - 1 more complete the wait
    // and the single step after them must switch the gun on. This pins the length to the exact
    // frame.
    step(c.framesOff - 1);
    EXPECT_FALSE(gun->enabled());
    step();
    EXPECT_TRUE(gun->enabled());
    EXPECT_EQ(reloadClips() - clipsBefore, c.clips);
  }
}

TEST_F(AmmoTest, MagazinesAndReservesAreCappedEachForItsOwnKind) {
  step();
  // The limits are 30 and 5 for the magazines and 999 for a reserve. Only the kind now selected is
  // cut, so the 9 explosive rounds stay until explosive() selects them.
  AmmoManagerScript::CurrentBulletsInMag = 45;
  AmmoManagerScript::CurrentAmmoCount = 1000;
  AmmoManagerScript::CurrentExplosiveBulletsInMag = 9;
  step();
  EXPECT_EQ(AmmoManagerScript::CurrentBulletsInMag, 30);
  EXPECT_EQ(AmmoManagerScript::CurrentAmmoCount, 999);
  EXPECT_EQ(AmmoManagerScript::CurrentExplosiveBulletsInMag, 9);  // not shown: not cut
  AmmoManagerScript::CurrentBulletsInMag = 45;
  AmmoManagerScript::CurrentExplosiveAmmoCount = 5000;
  explosive();
  EXPECT_EQ(AmmoManagerScript::CurrentExplosiveBulletsInMag, 5);
  EXPECT_EQ(AmmoManagerScript::CurrentExplosiveAmmoCount, 999);
  EXPECT_EQ(AmmoManagerScript::CurrentBulletsInMag, 45);  // the normal magazine is left alone
}

// ----- gun mount and turn -----

TEST_F(ShowroomTest, RotateGunEasesTowardsOneHundredDegreesAboutZ) {
  game::RotateGun* turn = nullptr;
  build([&] { turn = &world.createObject("Gun").addComponent<game::RotateGun>(); });
  auto angle = [&] { return turn->transform().eulerAngles().z; };
  step();
  // The gun starts at 0 and covers a share dt × 2 of the remaining way. At 1/64 s a frame that is
  // 100 × 2 / 64 = 3.125 degrees in the first step.
  EXPECT_NEAR(angle(), 100.0f * kStep * 2.0f, 1e-3f);  // one blend of dt × speed
  float previous = angle();
  for (int second = 0; second < 3; ++second) {
    step(kSecond);
    EXPECT_GT(angle(), previous);
    previous = angle();
  }
  // Each blend takes a share of what is left, so the angle nears 100 ever more slowly without
  // passing it. That is why the loop asks for growth each second and this line allows half a
  // degree.
  EXPECT_NEAR(angle(), 100.0f, 0.5f);
  // one routine a frame, each alive for a second
  EXPECT_NEAR(static_cast<double>(world.routines().liveCount()), kSecond, 1.0);
}

TEST_F(ShowroomTest, AttachWeaponPutsTheWeaponOnTheAttachPointAtSceneStart) {
  engine::Object* point = nullptr;
  engine::Object* weapon = nullptr;
  build([&] {
    point = &world.createObject("Hand");
    point->transform().setPosition({3, 4, 0});
    point->transform().setEulerAngles({0, 0, 30});
    weapon = &world.createObject("Rifle");
    weapon->transform().setPosition({-8, 1, 0});
    auto& mount = world.createObject("Mount").addComponent<game::AttachWeapon>();
    mount.attachPoint = point->ref();
    mount.Weapon = weapon->ref();
  });
  step();
  EXPECT_EQ(weapon->parent(), point);
  EXPECT_TRUE(near(weapon->transform().position(), {3, 4, 0}));
  EXPECT_NEAR(weapon->transform().eulerAngles().z, 30.0f, 1e-3f);
  // Moving only the hand shows that the weapon is really its child. The move runs along the
  // world's x axis in spite of the 30 degree turn, from (3, 4, 0) to (4, 4, 0).
  point->transform().translate({1, 0, 0});
  EXPECT_TRUE(near(weapon->transform().position(), {4, 4, 0}));
}

// ----- bullets -----

class BulletTest : public ShowroomTest {
 protected:
  // The bullet destroys its own object, so the returned reference is good only until then. Tests
  // keep a Ref to the object, which turns false once the object is gone.
  game::BulletScript& bullet(glm::vec3 at = {0, 0, 0}) {
    game::BulletScript* made = nullptr;
    build([&] {
      engine::Object& object = muzzle("Bullet", at);
      made = &object.addComponent<game::BulletScript>();
      made->decalHitWall = blueprint("decal");
      made->bloodEffect = blueprint("blood");
      made->floatInfrontOfWall = 0.1f;
    });
    return *made;
  }
};

TEST_F(BulletTest, WhatABulletLeavesDependsOnTheTagItMeets) {
  struct Case {
    const char* tag;
    const char* effect;  // nullptr: nothing left behind
    glm::vec3 at;
  };
  // The target's near face is at x = 4.5. A decal is pulled back by floatInfrontOfWall, 4.5 - 0.1
  // = 4.4, whereas blood sits on the face itself. An enemy stops the bullet but gets no effect
  // from it.
  const Case cases[] = {
      {"LevelPart", "decal", {4.4f, 0, 0}},  // 0.1 in front of the wall
      {"Dummie", "blood", {4.5f, 0, 0}},
      {"Enemy", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    engine::Object& target = box("Target", {5, 0, 0}, c.tag);
    engine::Ref<engine::Object> shot = bullet().object().ref();
    step();
    EXPECT_FALSE(shot) << "removed the frame its ray met something";
    const std::vector<engine::Object*> left = world.findAllWithTag("effect");
    if (c.effect) {
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0]->name(), c.effect);
      EXPECT_TRUE(near(left[0]->transform().position(), c.at));
      // The effect looks back along the shot, out of the surface that was hit.
      EXPECT_TRUE(near(left[0]->transform().forward(), {-1, 0, 0}));
      step(10 * kSecond);
      EXPECT_EQ(world.findAllWithTag("effect").size(), 1u) << "decals and blood stay";
      // Effects do not expire, so this one has to go by hand or the next case would find it as
      // well.
      world.destroyNow(*left[0]);
    } else {
      EXPECT_TRUE(left.empty());
    }
    world.destroyNow(target);
  }
}

TEST_F(BulletTest, WithoutADecalTemplateNothingIsLeftNotEvenBlood) {
  box("Dummy", {5, 0, 0}, "Dummie");
  game::BulletScript& shot = bullet();
  // The decal template is checked before the tag matters, so clearing it suppresses blood too,
  // although bloodEffect is still set. The bullet is removed all the same.
  shot.decalHitWall = nullptr;
  engine::Ref<engine::Object> ref = shot.object().ref();
  step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(world.findAllWithTag("effect").empty());
}

TEST_F(BulletTest, ABulletThatMeetsNothingGoesAfterATenthOfASecond) {
  // Two boxes the ray must not report: one behind the bullet, and one straight ahead whose layer 4
  // is masked out by bit 4 of ignoreLayer.
  box("Behind", {-5, 0, 0}, "LevelPart");
  engine::Object& ignored = box("Glass", {5, 0, 0}, "LevelPart");
  ignored.setLayer(4);
  game::BulletScript& shot = bullet();
  shot.ignoreLayer = 1u << 4;
  engine::Ref<engine::Object> ref = shot.object().ref();
  // its first frame is at 1/64 s; 0.1 s later it is gone
  step(7);  // 0.109 s
  EXPECT_TRUE(ref);
  // The bullet is due to go at 1/64 + 0.1 ≈ 0.116 s. Seven frames reach 0.109 s, so it still
  // exists; the eighth reaches 0.125 s and removes it.
  step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(world.findAllWithTag("effect").empty());
}

// ----- explosion volume -----

class ExplosionTest : public ShowroomTest {
 protected:
  // The volume covers x from -1 to 1 and y from 9 to 11, well away from the hero at (-4, 1) and
  // from the origin where walkers are made. The closing step starts the scripts before a test adds
  // bodies.
  void SetUp() override {
    ShowroomTest::SetUp();
    build([&] {
      engine::Object& player = world.createObject("Hero");
      player.setTag("Player");
      player.transform().setPosition({-4, 1, 0});
      hearts = &player.addComponent<game::PlayerHealth>();
      engine::Object& camera = world.createObject("Camera");
      camera.setTag("MainCamera");
      camera.addComponent<engine::Camera>();
      shaker = &camera.addComponent<engine::CameraShaker>();
      engine::Object& volume = world.createObject("Volume");
      volume.transform().setPosition({0, 10, 0});
      volume.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {2, 2}, .isTrigger = true});
      volume.addComponent<game::ExplosionScript>().explosion = blueprint("blast");
    });
    step();
  }

  // Without gravity the body stays where the test puts it. Leaving out the behaviour gives the
  // same collider, body and health but no EnemyAttck, which is the one difference the second test
  // relies on.
  engine::Object& walker(const std::string& name, bool behaviour = true) {
    engine::World::BuildScope scope(world);
    engine::Object& enemy = world.createObject(name);
    enemy.transform().setPosition({0, 0, 0});
    enemy.addComponent<engine::BoxCollider>();
    enemy.addComponent<engine::Rigidbody>(engine::RigidbodyDef{.gravityScale = 0});
    enemy.addComponent<game::EnemyHealthScript>();
    if (behaviour) enemy.addComponent<game::EnemyAttck>();
    return enemy;
  }

  game::PlayerHealth* hearts = nullptr;
  engine::CameraShaker* shaker = nullptr;
};

TEST_F(ExplosionTest, EachEnemyWalkingInCostsALifeAndBlowsUp) {
  engine::Object& first = walker("First");
  engine::Object& second = walker("Second");
  // One frame outside the volume before the move, so that the trigger sees each body enter instead
  // of finding it inside from the start.
  step();
  first.transform().setPosition({0, 10, 0});
  second.transform().setPosition({0.5f, 10, 0});
  step();
  // Two lives lost out of 4, one for each enemy, although both enter in the same frame.
  EXPECT_EQ(hearts->playerHealth, 2);
  for (engine::Object* enemy : {&first, &second}) {
    EXPECT_FALSE(enemy->getComponent<game::EnemyAttck>()->enabled());
    EXPECT_EQ(enemy->getComponent<game::EnemyHealthScript>()->health, 0);
  }
  const std::vector<engine::Object*> blasts = world.findAllWithTag("effect");
  ASSERT_EQ(blasts.size(), 2u);
  for (const engine::Object* blast : blasts) {
    // Both blasts appear at the hero's position and unrotated, not where the enemies entered.
    EXPECT_TRUE(near(blast->transform().position(), {-4, 1, 0}));
    EXPECT_EQ(blast->transform().rotation(), glm::quat(1, 0, 0, 0));
  }
  EXPECT_EQ(shaker->shakeCount(), 2u);
  step(10 * kSecond);
  EXPECT_EQ(world.findAllWithTag("effect").size(), 2u) << "the explosions stay";
}

TEST_F(ExplosionTest, BodiesThatAreNoEnemyAreIgnored) {
  // The crate carries an EnemyHealthScript, so health alone does not make a body an enemy. Without
  // EnemyAttck it keeps its 100 and costs no life.
  engine::Object& crate = walker("Crate", false);
  step();
  crate.transform().setPosition({0, 10, 0});
  step();
  EXPECT_EQ(hearts->playerHealth, 4);
  EXPECT_EQ(crate.getComponent<game::EnemyHealthScript>()->health, 100);
  EXPECT_TRUE(world.findAllWithTag("effect").empty());
  EXPECT_EQ(shaker->shakeCount(), 0u);
}

}  // namespace
