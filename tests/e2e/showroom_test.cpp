#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/shape_renderer.h"
#include "engine/services/saved_state.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/player_health.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/ammo_manager_script.h"
#include "game/weapons/gun.h"
#include "game/weapons/position_noise.h"
#include "run_binary.h"
#include "scenes/build_index.h"
#include "scenes/scene_table.h"

namespace {

using game::AmmoManagerScript;

constexpr float kFrame = 1.0f / 60.0f;
// Counted in frames: 60 steps of kFrame make one second of game time.
constexpr int kSecond = 60;

// Built on first use and then kept until the program ends, so the pointer each fixture's World is
// given to it stays valid.
const engine::SceneTable& table() {
  static const engine::SceneTable scenes = scenes::makeSceneTable();
  return scenes;
}

TEST(ShowroomTable, TheShowroomIsBuildIndex29) {
  const engine::SceneEntry* entry = table().byIndex(scenes::kShowroom);
  ASSERT_NE(entry, nullptr);
  // The literal 29 pins the number itself; comparing with kShowroom alone would still pass if the
  // constant and the table moved together.
  EXPECT_EQ(entry->buildIndex, 29);
  EXPECT_EQ(entry->name, "Showroom");
}

// The showroom as the game builds it, stepped without a backend. The stored
// hearts start at 3, so what the showroom does to them shows.
class ShowroomWorld : public ::testing::Test {
 protected:
  // The store is reached through static functions and so is not tied to one fixture; it is opened
  // afresh for each test. The hearts are written before the scene loads, so its objects find three
  // from their first frame.
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    engine::SavedState::SetInt("playerHealth", 3);
    world.log().setEchoToStderr(false);
    world.log().setCapture(true);
    ASSERT_TRUE(world.loadSceneNow("Showroom"));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Takes two frames: one with the key down and one after its release, so pressing the same key
  // again counts as a new press.
  void press(engine::Key key) {
    world.input().pressKey(key);
    step();
    world.input().releaseKey(key);
    step();
  }
  // Looks only at objects tagged "Untagged" and compares the whole name, so an object given
  // another tag is not counted.
  std::size_t count(const char* name) const {
    std::size_t n = 0;
    for (engine::Object* object : world.findAllWithTag("Untagged")) n += object->name() == name;
    return n;
  }
  // Returns null when the world has no main camera, which the viewpoint test expects after one of
  // its keys.
  engine::Object* shownCamera() {
    engine::Camera* camera = engine::Camera::main(world);
    return camera ? &camera->object() : nullptr;
  }

  engine::World world{&table(), engine::World::Options{.echoLog = false}};
};

TEST_F(ShowroomWorld, EveryStandIsAtWork) {
  // These hold the highest count seen in any frame. Beams, impacts and blasts can come and go
  // within the eight seconds, so a count taken only at the end could miss them.
  std::size_t turretBeams = 0, tripleBeams = 0, impacts = 0, blood = 0, blasts = 0;
  float wobble = 0.0f;
  for (int frame = 0; frame < 8 * kSecond; ++frame) {
    step();
    turretBeams = std::max(turretBeams, count("TurretBeam"));
    tripleBeams = std::max(tripleBeams, count("TripleBeam"));
    impacts = std::max(impacts, count("ImpactOther"));
    blood = std::max(blood, count("Blood"));
    blasts = std::max(blasts, count("Explosion"));
    // The farthest the camera gets from its resting place at (0, 0, -10), over all frames.
    wobble = std::max(wobble, glm::distance(world.find("MainView")->transform().position(), {0, 0, -10}));
  }
  EXPECT_EQ(world.sceneBuildIndex(), 29);
  // turrets: both plates pass in front
  EXPECT_GT(turretBeams, 0u);
  EXPECT_GT(tripleBeams, 0u);
  EXPECT_GT(impacts, 0u);
  EXPECT_GT(world.log().count("I've hitted : TargetPlate"), 0u);
  EXPECT_GT(world.log().count("I've hitted : SecondPlate"), 0u);
  // tinted smoke and a wobbling camera
  const glm::vec4 tint = world.find("smokeBlueish")->getComponent<engine::ParticleEffect>()->startColor();
  // Colour channels run from 0 to 1, so the red one is scaled to compare it with 77 out of 255.
  EXPECT_NEAR(tint.r * 255.0f, 77.0f, 0.01f);
  EXPECT_GT(wobble, 0.05f);
  EXPECT_LE(wobble, 0.6f);  // within half the power on x and y
  // the gun in hand has fired its magazine dry at the wall and the dummy
  EXPECT_EQ(world.find("Gun")->parent()->name(), "AttachPoint");
  EXPECT_EQ(AmmoManagerScript::CurrentBulletsInMag, 0);
  EXPECT_FALSE(AmmoManagerScript::HasBulletsInMagazin);
  // Counted after the last frame, unlike the peaks above, so at least one hole must still be there
  // at the end.
  EXPECT_GT(count("BulletHole"), 0u);
  EXPECT_GT(blood, 0u);
  // the display gun has eased to its angle
  EXPECT_NEAR(world.find("RotatingGun")->transform().eulerAngles().z, 100.0f, 0.5f);
  // enemies walked into the volume
  EXPECT_GT(blasts, 0u);
  EXPECT_LT(game::PlayerHealth::instance->playerHealth, 3);
}

TEST_F(ShowroomWorld, RReloadsTheEmptyMagazineAndTheGunRestsMeanwhile) {
  // Six seconds are enough to empty the magazine; the assertion after it makes sure the reload
  // starts from zero.
  step(6 * kSecond);
  ASSERT_EQ(AmmoManagerScript::CurrentBulletsInMag, 0);
  const engine::Object& gun = *world.find("Gun");
  press(engine::Key::R);
  EXPECT_EQ(AmmoManagerScript::CurrentAmmoCount, 90);
  // Only the two frames of the key press have passed, so the reload is still under way and the gun
  // must be off.
  EXPECT_FALSE(gun.getComponent<game::Gun>()->enabled());
  step(2 * kSecond);
  EXPECT_TRUE(gun.getComponent<game::Gun>()->enabled());
  step(kSecond);
  // firing again, one round every 0.15 s
  EXPECT_LT(AmmoManagerScript::CurrentBulletsInMag, 30);
  // One second at 0.15 s a round is six or seven rounds, which from 30 leaves about 23. The two
  // bounds accept 21 to 29, so a gun that began firing long before this last second would fail
  // here.
  EXPECT_GT(AmmoManagerScript::CurrentBulletsInMag, 20);
}

TEST_F(ShowroomWorld, TheToggleShowsTheExplosiveRounds) {
  step(kSecond);  // past the fade-in, during which the fade panel takes every click
  // Read just before the click, so the exact comparison at the end also fails if a plain round is
  // fired after the switch.
  const int plainRounds = AmmoManagerScript::CurrentBulletsInMag;
  world.input().click("BulletToggle");
  step(2);
  EXPECT_FALSE(AmmoManagerScript::bulletToggelBool);
  // Whichever of the two panels is switched off is inactive, so both are looked up with the search
  // that includes inactive objects.
  EXPECT_TRUE(world.findIncludingInactive("WeaponExplosiveAmmoUI")->activeSelf());
  EXPECT_FALSE(world.findIncludingInactive("WeaponAmmoUI")->activeSelf());
  step(2 * kSecond);
  EXPECT_EQ(AmmoManagerScript::CurrentExplosiveBulletsInMag, 0);
  // the plain magazine rests while the explosive one is used
  EXPECT_EQ(AmmoManagerScript::CurrentBulletsInMag, plainRounds);
}

TEST_F(ShowroomWorld, KeysSwitchTheViewpoints) {
  step();
  struct Case {
    engine::Key key;
    const char* view;
  };
  const Case cases[] = {{engine::Key::Digit1, "TurretView"},
                        {engine::Key::Digit3, "RangeView"},
                        {engine::Key::Space, "OrbitView"},
                        {engine::Key::Digit5, "FreeLookView"},
                        {engine::Key::Escape, "MainView"},
                        {engine::Key::Digit7, "MarksmanView"},
                        // every digit has a view: none leaves the screen black
                        {engine::Key::Digit6, "SwatchView"},
                        {engine::Key::Digit8, "TargetView"},
                        {engine::Key::Digit9, "GateView"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view ? c.view : "none");
    press(c.key);
    engine::Object* shown = shownCamera();
    if (c.view) {
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->name(), c.view);
    } else {
      EXPECT_EQ(shown, nullptr);
    }
  }
}

// The room stays clear of the title, the help lines and the panels: every box
// of it lies below the help text and above the panels' tops, the main view's
// sway (at its strongest) included.
TEST_F(ShowroomWorld, TheRoomKeepsClearOfTheTitleAndThePanels) {
  world.input().setScreenSize({540, 960});
  step(kSecond);
  const engine::Camera* camera = engine::Camera::main(world);
  ASSERT_NE(camera, nullptr);
  const float helpBottom = world.find("ShowroomKeys")->getComponent<engine::UiRect>()->screenRect().min().y;
  float panelsTop = 0.0f;
  for (const char* panel : {"WeaponAmmoUI", "BackPack", "LivesPanel", "BulletToggle"})
    if (const engine::Object* object = world.findIncludingInactive(panel))
      panelsTop = std::max(panelsTop, object->getComponent<engine::UiRect>()->screenRect().max().y);
  ASSERT_GT(helpBottom, panelsTop);
  // the sway moves the view by at most half its power each way
  const float sway = 0.5f * world.find("MainView")->getComponent<game::PositionNoise>()->power.y *
                     static_cast<float>(960) / (2.0f * camera->size());
  for (const engine::ShapeRenderer* shape : world.findComponents<engine::ShapeRenderer>()) {
    if (!shape->isDrawn() || shape->color().a <= 0.0f) continue;
    const engine::Transform& t = shape->transform();
    const glm::vec2 half = 0.5f * shape->worldSize();
    float top = -1e9f, bottom = 1e9f;
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
      const float y = camera->worldToScreen(t.position() + t.rotation() * glm::vec3(corner * half, 0.0f)).y;
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
    EXPECT_LE(top + sway, helpBottom) << shape->object().name() << " reaches into the title";
    EXPECT_GE(bottom - sway, panelsTop) << shape->object().name() << " reaches into the panels";
  }
}

TEST_F(ShowroomWorld, TheFreeLookCameraTurnsWithTheRightMouseButton) {
  press(engine::Key::Digit5);
  world.input().pressMouse(engine::MouseButton::Right);
  // Added while the right button is held, so the next step sees both together. A horizontal motion
  // of 30 in that frame turns the camera by 15 degrees about y.
  world.input().addMouseMotion({30, 0});
  step();
  world.input().releaseMouse(engine::MouseButton::Right);
  step();
  EXPECT_NEAR(world.find("FreeLookView")->transform().localEulerAngles().y, 15.0f, 1e-3f);
}

TEST_F(ShowroomWorld, TheWobbleButtonSwitchesTheWobbleOffAndOn) {
  step(kSecond);  // past the fade-in, during which the fade panel takes every click
  auto* noise = world.find("MainView")->getComponent<game::PositionNoise>();
  world.input().click("WobbleButton");
  step(2);
  EXPECT_EQ(noise->master(), 0.0f);
  const glm::vec3 held = world.find("MainView")->transform().position();
  step(kSecond);
  // Compared exactly, not within a tolerance: with the wobble off, the camera must not drift at
  // all in 60 frames.
  EXPECT_EQ(world.find("MainView")->transform().position(), held);
  world.input().click("WobbleButton");
  step(2);
  EXPECT_EQ(noise->master(), 1.0f);
}

TEST_F(ShowroomWorld, LeavingTheShowroomGivesBackTheLivesItsBlastsTook) {
  step(12 * kSecond);
  // Shows that lives were really lost in the store; without it, the final check for three would
  // pass even if no blast had hit.
  EXPECT_LT(engine::SavedState::GetInt("playerHealth"), 3);
  world.input().click("BackButton");
  step(3 * kSecond);
  EXPECT_EQ(world.sceneName(), "MainMenu");
  EXPECT_EQ(engine::SavedState::GetInt("playerHealth"), 3);
}

// The way a player gets there, and back, in the real program.
TEST(ShowroomRun, TheMainMenuButtonOpensItAndItRunsHeadless) {
  e2e::TempDir dir;
  e2e::writeFile(dir / "script.txt",
                 "at 0.6 click SettingsButton\nat 0.8 click ShowroomButton\nat 9 key 3\nat 9.5 key r\n");
  const auto result = e2e::runGame({"--headless", "--quiet", "--scene", "MainMenu", "--seconds", "12", "--input",
                                    (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log",
                                    (dir / "log").string(), "--dump-store", (dir / "store.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string log = e2e::readFile(dir / "log");
  EXPECT_NE(log.find("I've hitted : TargetPlate"), std::string::npos) << log;
  EXPECT_EQ(log.find("no active object named"), std::string::npos) << log;
  // the blasts took lives in the showroom; the store still has a fresh player's four
  const auto store = nlohmann::json::parse(e2e::readFile(dir / "store.json"));
  EXPECT_EQ(store["playerHealth"]["value"].get<int>(), 4);
}

}  // namespace
