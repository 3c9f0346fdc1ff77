// The camera-shake facility: fades, adding up, rest position, frozen time, cap.

#include "engine/fx/camera_shaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "tests/engine/fx/fx_test_world.h"

namespace fx_test {
namespace {

using engine::CameraShaker;
using engine::CameraShakerDef;
using engine::Object;
using engine::World;

// A quiet world with one shaking camera. The world owns the object and its component, so the two
// raw pointers are valid only as long as the rig lives.
struct Rig {
  std::unique_ptr<World> world = quietWorld();
  Object* camera = nullptr;
  CameraShaker* shaker = nullptr;

  explicit Rig(glm::vec3 at = {0.25f, 3.0f, -10.0f}, std::uint64_t seed = 7) {
    camera = &world->createObject("Main Camera");
    camera->transform().setLocalPosition(at);
    CameraShakerDef def;
    def.seed = seed;
    shaker = &camera->addComponent<CameraShaker>(def);
  }
  glm::vec3 position() const { return camera->transform().localPosition(); }
  // Compared exactly and axis by axis: a camera that came back only nearly to rest could creep
  // away over many shakes, and a failure names the axis.
  void expectExactlyAtRest() const {
    const glm::vec3 at = position();
    const glm::vec3 rest = shaker->restPosition();
    EXPECT_EQ(at.x, rest.x);
    EXPECT_EQ(at.y, rest.y);
    EXPECT_EQ(at.z, rest.z);
  }
};

float lengthSquared(glm::vec3 v) { return glm::dot(v, v); }

// The shakes the game fires (launchers, hits, misses, explosions).
struct ShakeCase {
  // The order follows the arguments of shakeOnce, and the rows below rely on it because they are
  // filled in by position.
  float magnitude, roughness, fadeIn, fadeOut;
};
const ShakeCase kGameShakes[] = {
    {4, 4, 0.1f, 1.0f}, {3, 3, 0.1f, 1.0f},  {1, 1, 0.08f, 2.0f}, {5, 5, 0.15f, 1.3f}, {6, 6, 0.1f, 1.2f},
    {4, 4, 0.2f, 0.5f}, {2, 2, 0.13f, 0.5f}, {1, 1, 0.1f, 0.5f},  {1, 1, 0.05f, 1.2f},
};

TEST(CameraShake, EndsOnTheFrameItsFadesAddUpToAndLeavesTheCameraExactlyAtRest) {
  for (const ShakeCase& c : kGameShakes) {
    SCOPED_TRACE(testing::Message() << c.magnitude << "/" << c.roughness << "/" << c.fadeIn << "/" << c.fadeOut);
    Rig rig;
    const glm::vec3 rest = rig.shaker->restPosition();
    const glm::quat restTurn = rig.camera->transform().localRotation();
    // the first frame on which fade-in + fade-out have passed
    const int frames = static_cast<int>(std::ceil((c.fadeIn + c.fadeOut) / kDt - 1e-3f));

    rig.shaker->shakeOnce(c.magnitude, c.roughness, c.fadeIn, c.fadeOut);
    float peak = 0.0f;
    // Stops one frame short, so that the shake must still be there on the last of these frames and
    // gone after the single step below.
    for (int frame = 1; frame < frames; ++frame) {
      rig.world->step(kDt);
      ASSERT_EQ(rig.shaker->shakeCount(), 1u) << "frame " << frame;
      const glm::vec3 off = rig.position() - rest;
      peak = std::max({peak, std::abs(off.x), std::abs(off.y)});
      // The shake moves the picture sideways and up or down, never in depth.
      EXPECT_EQ(off.z, 0.0f);
    }
    // a jolt that shows, within the swing its magnitude allows
    EXPECT_GT(peak, 0.1f * 0.15f * c.magnitude);
    // For magnitude 4 the largest offset on either axis must lie above 0.06 and at most at 0.6.
    EXPECT_LE(peak, 0.15f * c.magnitude);

    rig.world->step(kDt);
    // The shake is dropped and the camera put back within the same step, with no extra frame
    // needed to settle.
    EXPECT_EQ(rig.shaker->shakeCount(), 0u);
    rig.expectExactlyAtRest();
    EXPECT_EQ(rig.shaker->restPosition(), rest);
    EXPECT_EQ(rig.shaker->rotationOffset(), 0.0f);
    EXPECT_NEAR(std::abs(glm::dot(rig.camera->transform().localRotation(), restTurn)), 1.0f, 1e-6f);
  }
}

TEST(CameraShake, WithoutShakesTheCameraStaysExactlyAtRestEveryFrame) {
  // 3.1 has no exact float form, so adding and taking off an offset every frame could let it
  // drift. The exact comparison over 120 frames would show that.
  Rig rig({-0.0f, 3.1f, -10.0f});
  const glm::quat turn = rig.camera->transform().localRotation();
  for (int frame = 0; frame < 120; ++frame) {
    rig.world->step(kDt);
    rig.expectExactlyAtRest();
    EXPECT_EQ(rig.shaker->shakeCount(), 0u);
    EXPECT_EQ(rig.camera->transform().localRotation(), turn);
  }
  // a script that places the camera itself moves the rest position with it
  rig.camera->transform().setLocalPosition({1.5f, 7.25f, -10.0f});
  // The shaker notices the new place during the step and takes it over as the rest position,
  // instead of pulling the camera back.
  rig.world->step(kDt);
  EXPECT_EQ(rig.shaker->restPosition(), glm::vec3(1.5f, 7.25f, -10.0f));
  rig.expectExactlyAtRest();
}

TEST(CameraShake, NoMagnitudeMeansNoMotion) {
  // Zero, negative and not a number are all treated as no shake. A NaN that reached the position
  // would fail the check below, because it is not equal even to itself.
  for (float magnitude : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(magnitude);
    Rig rig;
    rig.shaker->shakeOnce(magnitude, 4.0f, 0.1f, 1.0f);
    // Longer than the 66 frames a valid shake with these fades would last.
    for (int frame = 0; frame < 70; ++frame) {
      rig.world->step(kDt);
      rig.expectExactlyAtRest();
    }
    EXPECT_EQ(rig.shaker->shakeCount(), 0u);
  }
}

TEST(CameraShake, StrengthRisesOverTheFadeInAndFallsOverTheFadeOut) {
  // Roughness 0 holds the noise still, so the offset is the strength times a constant.
  Rig rig;
  const glm::vec3 rest = rig.shaker->restPosition();
  rig.shaker->shakeOnce(4.0f, 0.0f, 0.5f, 1.0f);
  std::vector<float> offsets;
  // Ends at frame 89, the last with the shake alive: 0.5 + 1.0 seconds are 90 frames.
  for (int frame = 1; frame < 90; ++frame) {
    rig.world->step(kDt);
    offsets.push_back(rig.position().x - rest.x);
  }
  const float full = offsets[29];  // 0.5 s: the end of the fade-in
  // The offsets are divided by this value, so it must not be close to zero.
  ASSERT_GT(std::abs(full), 1e-3f);
  // On the way up the strength is frame / 30, so frame 15 gives 0.5. On the way down it is 1 -
  // (frame - 30) / 60, so frame 45 gives 0.75 and frame 89 gives 1 / 60.
  const struct {
    int frame;
    float strength;
  } samples[] = {{1, 1.0f / 30}, {15, 0.5f}, {30, 1.0f}, {45, 0.75f}, {60, 0.5f}, {89, 1.0f / 60}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.frame);
    // Frames count from 1 and the list from 0. Dividing by the full offset removes the unknown
    // constant of the noise.
    EXPECT_NEAR(offsets[static_cast<std::size_t>(s.frame - 1)] / full, s.strength, 1e-3f);
  }
}

TEST(CameraShake, ShakesAtOnceAddUpAndTheLastToEndEndsTheMotion) {
  // Energy of the motion over the whole run, alone and together.
  auto energy = [](bool shortOne, bool longOne, std::uint64_t seed, int* lastMovingFrame) {
    Rig rig({0.0f, 3.0f, -10.0f}, seed);
    if (shortOne) rig.shaker->shakeOnce(2.0f, 2.0f, 0.1f, 0.5f);
    if (longOne) rig.shaker->shakeOnce(2.0f, 2.0f, 0.1f, 1.0f);
    float sum = 0.0f;
    for (int frame = 1; frame <= 90; ++frame) {
      rig.world->step(kDt);
      const float moved = lengthSquared(rig.position() - rig.shaker->restPosition());
      // Squares are summed because they cannot cancel between frames, whichever way the camera
      // swings.
      sum += moved;
      // A live shake counts even if its offset happens to be zero on that frame, so the result
      // does not depend on the noise.
      if (moved > 0.0f || rig.shaker->shakeCount() > 0) *lastMovingFrame = frame;
      // By frame 40 the short shake, 36 frames long, is over while the long one goes on to frame
      // 66.
      if (shortOne && longOne && frame == 40) {
        EXPECT_EQ(rig.shaker->shakeCount(), 1u);
      }
    }
    rig.expectExactlyAtRest();
    return sum;
  };
  // Two noises may cancel for a moment or even for one whole run, so compare
  // the motion summed over many seeds.
  float alone1 = 0.0f, alone2 = 0.0f, both = 0.0f;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    int endShort = 0, endLong = 0, endBoth = 0;
    alone1 += energy(true, false, seed, &endShort);
    alone2 += energy(false, true, seed, &endLong);
    both += energy(true, true, seed, &endBoth);
    // The frame on which a shake ends is already at rest, so the last moving one is 36 - 1 = 35,
    // or 66 - 1 = 65 for the long shake. Together they last as long as the longer one.
    ASSERT_EQ(endShort, 35);
    ASSERT_EQ(endLong, 65);
    ASSERT_EQ(endBoth, 65);
  }
  // independent motions: the energies add
  EXPECT_NEAR(both, alone1 + alone2, 0.25f * (alone1 + alone2));
  // Rules out that a second shake replaces the first or that only the stronger one counts, since
  // the total would then stay near the larger of the two.
  EXPECT_GT(both, 1.25f * std::max(alone1, alone2));
}

// The glide moves the rest position while the shake is running. The two must stay apart: neither
// may the shake leak into the rest, nor the glide be taken for a shake.
TEST(CameraShake, FollowsItsRestPositionWhileTheClimbGlidesIt) {
  Rig rig({0.25f, 1.0f, -10.0f});
  auto& glide = rig.camera->addComponent<RestGlide>();
  rig.shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  glide.begin(*rig.shaker, {0.25f, 3.0f, -10.0f}, 1.8f);

  float lastRestY = rig.shaker->restPosition().y;
  for (int frame = 1; frame <= 120; ++frame) {
    rig.world->step(kDt);
    const glm::vec3 rest = rig.shaker->restPosition();
    // The rest only climbs. A shake mixed into it would make it dip on some frame.
    EXPECT_GE(rest.y, lastRestY);
    lastRestY = rest.y;
    // the camera is always the rest position plus the shake, wherever the rest is now
    const glm::vec3 expected = rest + rig.shaker->positionOffset();
    EXPECT_NEAR(rig.position().x, expected.x, 1e-5f);
    EXPECT_NEAR(rig.position().y, expected.y, 1e-5f);
    // The same limit as for a still camera, 0.15 * 4 = 0.6, measured from the moving rest.
    EXPECT_LE(std::abs(rig.position().y - rest.y), 0.6f);
  }
  EXPECT_EQ(rig.shaker->shakeCount(), 0u);
  // After 120 frames the shake and the glide are both over, and the rest has landed exactly on its
  // target.
  EXPECT_EQ(rig.shaker->restPosition(), glm::vec3(0.25f, 3.0f, -10.0f));
  rig.expectExactlyAtRest();
}

TEST(CameraShake, SettingTheRestMovesTheCameraAtOnceWithTheShakeOnTop) {
  Rig rig;
  rig.shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  stepFrames(*rig.world, 10);
  const glm::vec3 offset = rig.position() - rig.shaker->restPosition();
  ASSERT_GT(lengthSquared(offset), 0.0f);

  rig.shaker->setRestPosition({5.0f, 20.0f, -10.0f});
  // No step in between: the new rest takes effect within the call and the current offset is kept.
  EXPECT_NEAR(rig.position().x, 5.0f + offset.x, 1e-5f);
  EXPECT_NEAR(rig.position().y, 20.0f + offset.y, 1e-5f);

  // a script nudging the shaken camera moves the rest by the same amount
  rig.camera->transform().setLocalPosition(rig.position() + glm::vec3(1.0f, 0.0f, 0.0f));
  rig.world->step(kDt);
  // Only the nudge of 1 is added to the rest, 5 + 1 = 6. The shake already in the camera's place
  // is left out, which is why y stays at 20.
  EXPECT_NEAR(rig.shaker->restPosition().x, 6.0f, 1e-5f);
  EXPECT_NEAR(rig.shaker->restPosition().y, 20.0f, 1e-5f);
}

TEST(CameraShake, FrozenTimeHoldsTheShakeWhereItIs) {
  Rig rig;
  rig.shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  stepFrames(*rig.world, 20);
  const glm::vec3 held = rig.position();
  ASSERT_NE(held, rig.shaker->restPosition());

  // Steps still run with the full kDt, but scaled time stands still and the shake ages by scaled
  // time.
  rig.world->time().timeScale = 0.0f;
  for (int frame = 0; frame < 100; ++frame) {
    rig.world->step(kDt);
    // Held exactly, so the noise must not move on either.
    EXPECT_EQ(rig.position(), held);
  }
  EXPECT_EQ(rig.shaker->shakeCount(), 1u);

  rig.world->time().timeScale = 1.0f;
  stepFrames(*rig.world, 46);  // the 66 frames of the shake, 20 of them before the freeze
  EXPECT_EQ(rig.shaker->shakeCount(), 0u);
  rig.expectExactlyAtRest();
}

TEST(CameraShake, BeyondTheCapTheOldestShakesGo) {
  Rig rig;
  constexpr int kLong = 6;
  for (int i = 0; i < kLong; ++i) rig.shaker->shakeOnce(1.0f, 1.0f, 0.1f, 100.0f);
  // As many short shakes as the cap allows, so that each long one has to make room.
  for (std::size_t i = 0; i < CameraShaker::kMaxShakes; ++i) rig.shaker->shakeOnce(1.0f, 1.0f, 0.1f, 0.4f);
  EXPECT_EQ(rig.shaker->shakeCount(), CameraShaker::kMaxShakes);

  // had a long one survived, the camera would still be shaking
  stepFrames(*rig.world, 30);
  EXPECT_EQ(rig.shaker->shakeCount(), 0u);
  rig.expectExactlyAtRest();
}

TEST(CameraShake, SwitchedOffItDropsItsShakesAndTakesNoNewOnes) {
  Rig rig;
  rig.shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  stepFrames(*rig.world, 10);
  ASSERT_NE(rig.position(), rig.shaker->restPosition());

  // Takes effect without a step: the shakes are dropped and the camera is back at rest when the
  // call returns.
  rig.shaker->setEnabled(false);
  EXPECT_EQ(rig.shaker->shakeCount(), 0u);
  rig.expectExactlyAtRest();
  // Thrown away, not saved up for later. This is why the count after switching on again is 1 and
  // not 2.
  rig.shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  stepFrames(*rig.world, 10);
  EXPECT_EQ(rig.shaker->shakeCount(), 0u);
  rig.expectExactlyAtRest();

  rig.shaker->setEnabled(true);
  rig.shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  rig.world->step(kDt);
  EXPECT_EQ(rig.shaker->shakeCount(), 1u);
}

TEST(CameraShake, SameSeedSameMotion) {
  auto run = [](std::uint64_t seed) {
    Rig rig({0.0f, 0.0f, -10.0f}, seed);
    rig.shaker->shakeOnce(5.0f, 5.0f, 0.15f, 1.3f);
    std::vector<glm::vec3> path;
    // The shake lasts 87 frames, so all 40 places are recorded while it is still alive.
    for (int frame = 0; frame < 40; ++frame) {
      rig.world->step(kDt);
      path.push_back(rig.position());
    }
    return path;
  };
  // Exact equality over the whole path: with the same seed and steps, nothing else may influence
  // the motion.
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

}  // namespace
}  // namespace fx_test
