/*
 * Tests smoke tinting, positional wobble, camera-mode switching and the free-look camera, with one
 * fixture for each on top of ShowroomTest. Objects are created and wired inside build(), and the
 * tests then advance the world frame by frame, feeding input where it is needed. Results are read
 * from the components after a step, since their work is done during frames. kSecond is the number
 * of frames in one second, so durations are given as multiples of it.
 */
#include <cmath>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/noise.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/camera_mode.h"
#include "game/weapons/color_changer.h"
#include "game/weapons/control.h"
#include "game/weapons/look_camera.h"
#include "game/weapons/position_noise.h"
#include "showroom_world.h"

namespace {

using game::CameraMode;
using showroom_test::kSecond;
using showroom_test::near;
using showroom_test::ShowroomTest;

// ----- smoke tints -----

class ColorChangerTest : public ShowroomTest {
 protected:
  void SetUp() override {
    ShowroomTest::SetUp();
    build([&] {
      blue = &world.createObject("Blue").addComponent<engine::ParticleEffect>();
      gold = &world.createObject("Gold").addComponent<engine::ParticleEffect>();
      changer = &world.createObject("Changer").addComponent<game::ColorChanger>();
      changer->smokeBlueish = blue->object().ref();
      changer->smokeGoldish = gold->object().ref();
    });
  }
  // The world owns these components. A pointer is no longer usable once its object has been
  // destroyed, as happens to blue in the last test of this group.
  engine::ParticleEffect* blue = nullptr;
  engine::ParticleEffect* gold = nullptr;
  game::ColorChanger* changer = nullptr;
};

// Rounds instead of truncating, because a channel such as 77 / 255 may come back from float
// arithmetic slightly under 77 and would be cut to 76.
int channel(float value) { return static_cast<int>(std::lround(value * 255.0f)); }

TEST_F(ColorChangerTest, TintsStayInTheirHuesAndChangeEveryFrame) {
  std::vector<int> blueGreens, goldGreens;
  for (int frame = 0; frame < 3 * kSecond; ++frame) {
    step();
    const glm::vec4 b = blue->startColor(), g = gold->startColor();
    EXPECT_EQ(channel(b.r), 77);
    EXPECT_EQ(channel(b.b), 156);
    EXPECT_EQ(channel(g.r), 166);
    EXPECT_EQ(channel(g.b), 8);
    EXPECT_EQ(b.a, 1.0f);
    EXPECT_EQ(g.a, 1.0f);
    blueGreens.push_back(channel(b.g));
    goldGreens.push_back(channel(g.g));
  }
  // Only green varies: 30 whole values for the blue smoke and 31 for the gold, while red, blue and
  // alpha stay fixed.
  for (int green : blueGreens) EXPECT_TRUE(green >= 127 && green <= 156) << green;
  for (int green : goldGreens) EXPECT_TRUE(green >= 140 && green <= 170) << green;
  // both ends of each range come up in this many draws
  EXPECT_EQ(*std::min_element(blueGreens.begin(), blueGreens.end()), 127);
  EXPECT_EQ(*std::max_element(blueGreens.begin(), blueGreens.end()), 156);
  EXPECT_EQ(*std::min_element(goldGreens.begin(), goldGreens.end()), 140);
  EXPECT_EQ(*std::max_element(goldGreens.begin(), goldGreens.end()), 170);
}

TEST_F(ColorChangerTest, OneRoutineAFrameEachLivingFourSeconds) {
  // Six seconds is longer than a routine's four, so the earliest have ended and the count has
  // settled at one routine for each frame of the last four seconds. The margin of one frame allows
  // for rounding in the summed frame times.
  step(6 * kSecond);
  const std::size_t alive = world.routines().liveCount();
  EXPECT_GE(alive, static_cast<std::size_t>(4 * kSecond - 1));
  EXPECT_LE(alive, static_cast<std::size_t>(4 * kSecond + 1));
}

TEST_F(ColorChangerTest, MissingSmokesAreSkipped) {
  world.destroyNow(blue->object());
  step();
  changer->smokeGoldish = nullptr;
  step(kSecond);
  // One step ran without the blue smoke and kSecond more without either. A routine still starts on
  // each of those frames, and none has reached four seconds, so all of them are alive.
  EXPECT_EQ(world.routines().liveCount(), static_cast<std::size_t>(kSecond + 1));
}

// ----- wobble -----

class PositionNoiseTest : public ShowroomTest {
 protected:
  // Builds a camera at local (1, 2, 3) under a rig at (10, 20, 0). The settings are made inside
  // build() because the rest position is already taken when it returns, and local decides whether
  // that is (1, 2, 3) or the world position (11, 22, 3).
  game::PositionNoise& noise(int seed = 7, bool local = false) {
    game::PositionNoise* made = nullptr;
    build([&] {
      engine::Object& parent = world.createObject("Rig");
      parent.transform().setPosition({10, 20, 0});
      engine::Object& object = world.createObject("Camera", &parent);
      object.transform().setLocalPosition({1, 2, 3});
      made = &object.addComponent<game::PositionNoise>();
      made->power = {2.0f, 4.0f, 6.0f};
      made->speed = 0.7f;
      made->seed = seed;
      made->local = local;
    });
    return *made;
  }
};

TEST_F(PositionNoiseTest, OffsetFollowsTheNoiseOnEachAxisWithinHalfThePower) {
  game::PositionNoise& wobble = noise();
  const glm::vec3 rest{11, 22, 3};
  EXPECT_EQ(wobble.restPosition, rest);
  // The bounds start inside out, so the first offset replaces both.
  glm::vec3 lowest(1e9f), highest(-1e9f);
  for (int frame = 0; frame < 20 * kSecond; ++frame) {
    step();
    const glm::vec3 offset = wobble.transform().position() - rest;
    lowest = glm::min(lowest, offset);
    highest = glm::max(highest, offset);
  }
  // Read after the last step, so the formula below describes the position of the final frame.
  const double t = world.time().time;
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    // The axes sample the same noise 50 apart so that they do not swing together: with seed 7 the
    // constant parts are 7, 57 and 107. Subtracting 0.5 centres the noise, which limits y, with a
    // power of 4, to 2 either way.
    const float k = 50.0f * static_cast<float>(axis);
    const float expected =
        wobble.power[axis] * (engine::perlinNoise(static_cast<float>(t * 0.7 + k + 7.0), 0.0f) - 0.5f);
    EXPECT_NEAR(wobble.transform().position()[axis] - rest[axis], expected, 1e-4f);
    EXPECT_GE(lowest[axis], -wobble.power[axis] / 2);
    EXPECT_LE(highest[axis], wobble.power[axis] / 2);
    // An offset stuck at zero would pass both limits above, so the swing must also cover a tenth
    // of the power.
    EXPECT_GT(highest[axis] - lowest[axis], wobble.power[axis] / 10);  // it does move
  }
}

TEST_F(PositionNoiseTest, LocalWobbleWorksInTheParentsSpace) {
  game::PositionNoise& wobble = noise(7, true);
  // The rig's (10, 20, 0) must not appear here. If it did, the wobble would be mixing world and
  // parent coordinates.
  EXPECT_EQ(wobble.restPosition, glm::vec3(1, 2, 3));
  step(kSecond);
  EXPECT_TRUE(near(wobble.transform().localPosition(), wobble.restPosition + wobble.offsetAt(world.time().time)));
}

TEST_F(PositionNoiseTest, MasterZeroLeavesTheObjectAndOneResumesAroundTheRestFromSwitchingOn) {
  game::PositionNoise& wobble = noise();
  step(kSecond);
  wobble.master(0.0f);
  // At strength zero the object stays where the last frame put it, which is in general not the
  // rest position. Resuming swings around the original rest and not around this held place.
  const glm::vec3 held = wobble.transform().position();
  step(kSecond);
  EXPECT_EQ(wobble.transform().position(), held);
  wobble.master(1.0f);
  step();
  EXPECT_TRUE(near(wobble.transform().position(), glm::vec3(11, 22, 3) + wobble.offsetAt(world.time().time)));
  // half strength halves the swing
  wobble.master(0.5f);
  step();
  const glm::vec3 full = wobble.offsetAt(world.time().time) / 0.5f;
  EXPECT_TRUE(near(wobble.transform().position() - glm::vec3(11, 22, 3), full * 0.5f));
}

TEST_F(PositionNoiseTest, SwitchingOnAgainTakesTheRestFromWhereTheObjectIsThen) {
  game::PositionNoise& wobble = noise();
  step(kSecond);
  wobble.setEnabled(false);
  // Unlike a change of master(), switching the component off and on reads the rest position again,
  // so an object moved in between wobbles around its new place.
  wobble.transform().setPosition({-5, -5, 0});
  wobble.setEnabled(true);
  EXPECT_EQ(wobble.restPosition, glm::vec3(-5, -5, 0));
}

TEST_F(PositionNoiseTest, SeedZeroIsDrawnAtCreationAnyOtherStays) {
  EXPECT_EQ(noise(42).seed, 42);
  std::vector<int> drawn;
  // Zero asks for a random seed, so each call builds another camera with its own draw.
  for (int i = 0; i < 20; ++i) drawn.push_back(noise(0).seed);
  for (int seed : drawn) EXPECT_TRUE(seed >= 0 && seed < 99999) << seed;
  std::sort(drawn.begin(), drawn.end());
  // std::unique drops only neighbouring duplicates, hence the sort. At least 16 of the 20 seeds
  // must differ, which leaves room for a few chance repeats.
  EXPECT_GT(std::unique(drawn.begin(), drawn.end()) - drawn.begin(), 15);
}

// ----- camera-mode switch -----

class CameraModeTest : public ShowroomTest {
 protected:
  // Sets up a control and four viewpoints, with only the main one active to match the mode the
  // control starts in. Listeners are added in a second loop, and the one that records
  // announcements comes last.
  void SetUp() override {
    ShowroomTest::SetUp();
    build([&] {
      control = &world.createObject("Control").addComponent<game::Control>();
      for (CameraMode::Mode mode :
           {CameraMode::Mode::main, CameraMode::Mode::cam1, CameraMode::Mode::cam3, CameraMode::Mode::cam9}) {
        engine::Object& view = world.createObject("View" + std::to_string(static_cast<int>(mode)));
        view.addComponent<CameraMode>().mode = mode;
        views.push_back(view.ref());
        view.setActive(mode == CameraMode::Mode::main);
      }
      // The event calls ChangeMode directly, so a viewpoint whose object is inactive still hears
      // the change and can show itself. The reference is tested before use because the viewpoint
      // may have been destroyed while its listener remains.
      for (const engine::Ref<engine::Object>& view : views)
        control->onModeChangeEvent.add(
            [ref = view->getComponent<CameraMode>()->refAs<CameraMode>()](CameraMode::Mode m) {
              if (ref) ref->ChangeMode(m);
            });
      control->onModeChangeEvent.add([this](CameraMode::Mode m) { announced.push_back(m); });
    });
  }

  // Returns the modes of all active viewpoints in creation order. Comparing the whole list catches
  // two showing at once as well as none.
  std::vector<int> shown() const {
    std::vector<int> modes;
    for (const engine::Ref<engine::Object>& view : views)
      if (view->activeSelf()) modes.push_back(static_cast<int>(view->getComponent<CameraMode>()->mode));
    return modes;
  }

  // All keys go down before a single step, so the control sees them in the same frame. The second
  // step lets it see them released, which makes a later press count as new.
  void hold(std::initializer_list<engine::Key> keys) {
    for (engine::Key key : keys) world.input().pressKey(key);
    step();
    for (engine::Key key : keys) world.input().releaseKey(key);
    step();
  }

  game::Control* control = nullptr;
  std::vector<engine::Ref<engine::Object>> views;
  std::vector<CameraMode::Mode> announced;
};

TEST_F(CameraModeTest, KeysSelectModesAndExactlyOneViewpointShows) {
  using M = CameraMode::Mode;
  struct Case {
    engine::Key key;
    M mode;
    std::vector<int> shown;
  };
  // The rows run on one control, so each starts from the mode before it. Escape comes after Digit9
  // because main is the starting mode and choosing it first would change nothing. A mode without a
  // viewpoint hides them all.
  const Case cases[] = {
      {engine::Key::Digit3, M::cam3, {3}},
      {engine::Key::Digit1, M::cam1, {1}},
      {engine::Key::Digit9, M::cam9, {9}},
      {engine::Key::Escape, M::main, {0}},
      // no viewpoint stands for these
      {engine::Key::Space, M::orbit, {}},
      {engine::Key::Digit5, M::cam5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    hold({c.key});
    EXPECT_EQ(control->mode(), c.mode);
    EXPECT_EQ(shown(), c.shown);
  }
}

TEST_F(CameraModeTest, TheEventFiresOnlyOnAChange) {
  // The control is already in main, so setting it again must stay silent.
  control->mode(CameraMode::Mode::main);
  EXPECT_TRUE(announced.empty());
  hold({engine::Key::Digit1});
  // a key held over many frames announces once
  world.input().pressKey(engine::Key::Digit3);
  step(10);
  world.input().releaseKey(engine::Key::Digit3);
  step();
  EXPECT_EQ(announced, (std::vector<CameraMode::Mode>{CameraMode::Mode::cam1, CameraMode::Mode::cam3}));
}

TEST_F(CameraModeTest, SeveralKeysInOneFrameChangeInOrderAndTheLastWins) {
  // The order of handling is fixed and does not follow the order of pressing. Escape is handled
  // before Space, while the mode is still main, and so announces nothing. Space, Digit1 and Digit9
  // then each make a change, and the intermediate ones are announced too.
  hold({engine::Key::Digit9, engine::Key::Space, engine::Key::Escape, engine::Key::Digit1});
  EXPECT_EQ(announced,
            (std::vector<CameraMode::Mode>{CameraMode::Mode::orbit, CameraMode::Mode::cam1, CameraMode::Mode::cam9}));
  EXPECT_EQ(shown(), std::vector<int>{9});
}

TEST_F(CameraModeTest, AnOrbitViewpointShowsForSpace) {
  // Adds the viewpoint that the fixture leaves out, inactive and with its own listener. It also
  // joins views, because shown() looks nowhere else. The -1 expected below is the numeric value of
  // the orbit mode.
  build([&] {
    engine::Object& orbit = world.createObject("Orbit");
    orbit.addComponent<CameraMode>().mode = CameraMode::Mode::orbit;
    orbit.setActive(false);
    control->onModeChangeEvent.add(
        [ref = orbit.getComponent<CameraMode>()->refAs<CameraMode>()](CameraMode::Mode m) { ref->ChangeMode(m); });
    views.push_back(orbit.ref());
  });
  hold({engine::Key::Space});
  EXPECT_EQ(shown(), std::vector<int>{-1});
}

// ----- free look -----

class LookCameraTest : public ShowroomTest {
 protected:
  // The optional body is added before the camera component, so it is there when the component
  // starts. The step lets that start happen before a test sends any input.
  game::LookCamera& camera(bool body = false) {
    game::LookCamera* made = nullptr;
    build([&] {
      engine::Object& object = world.createObject("Look");
      if (body) object.addComponent<engine::Rigidbody>();
      made = &object.addComponent<game::LookCamera>();
    });
    step();
    return *made;
  }
  // Press and motion fall in the same frame, so the whole distance counts as one drag. The closing
  // step shows the camera the released button before the next call.
  void drag(glm::vec2 pixels, bool rightHeld = true) {
    if (rightHeld) world.input().pressMouse(engine::MouseButton::Right);
    world.input().addMouseMotion(pixels);
    step();
    if (rightHeld) world.input().releaseMouse(engine::MouseButton::Right);
    step();
  }
};

TEST_F(LookCameraTest, TheMouseTurnsTheCameraOnlyWhileTheRightButtonIsHeld) {
  game::LookCamera& look = camera();
  drag({40, 0}, false);
  EXPECT_EQ(look.transform().localEulerAngles(), glm::vec3(0));
  drag({40, 0});  // 40 px × 0.1 × 5 = 20 degrees of yaw
  EXPECT_NEAR(look.transform().localEulerAngles().y, 20.0f, 1e-3f);
  drag({0, 20});  // 10 degrees of pitch, upwards
  EXPECT_NEAR(look.pitch, 10.0f, 1e-4f);
  // An upward pitch is a negative turn about x, and Euler angles are reported from 0 to 360, so 10
  // degrees up reads as 350. The yaw of 20 from the previous drag must be kept.
  EXPECT_NEAR(look.transform().localEulerAngles().x, 350.0f, 1e-2f);
  EXPECT_NEAR(look.transform().localEulerAngles().y, 20.0f, 1e-2f);
  EXPECT_NEAR(look.transform().localEulerAngles().z, 0.0f, 1e-2f);
}

TEST_F(LookCameraTest, PitchStopsShortOfStraightUpAndDown) {
  game::LookCamera& look = camera();
  struct Case {
    float pixels;
    float pitch;
  };
  // The rows build on each other at half a degree per pixel. After two drags against the upper
  // stop, -20 pixels gives 89.5 - 10 = 79.5 at once, so the excess beyond the stop is not stored
  // up. At the lower stop, 2 pixels likewise lead back to -88.5.
  const Case cases[] = {{10000, 89.5f}, {100, 89.5f}, {-20, 79.5f}, {-100000, -89.5f}, {-1, -89.5f}, {2, -88.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    drag({0, c.pixels});
    EXPECT_NEAR(look.pitch, c.pitch, 1e-3f);
  }
}

TEST_F(LookCameraTest, UKeyLiftsTheCameraToTheLookout) {
  game::LookCamera& look = camera();
  world.input().pressKey(engine::Key::U);
  step();
  // The key sets an absolute place and does not add to the height, so the comparison can be exact.
  EXPECT_EQ(look.transform().localPosition(), glm::vec3(0, 3500, 0));
}

TEST_F(LookCameraTest, ABodyOnTheCameraHasItsRotationFrozen) {
  game::LookCamera& look = camera(true);
  // With its rotation frozen, the body cannot be turned by physics, which would otherwise compete
  // with the angles set from the mouse.
  EXPECT_TRUE(look.object().getComponent<engine::Rigidbody>()->freezeRotation());
}

}  // namespace
