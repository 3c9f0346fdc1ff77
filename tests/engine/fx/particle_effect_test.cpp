// Particle effects: emission, lifetimes, colours, motion and repeatable runs.

#include "engine/fx/particle_effect.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/engine/fx/fx_test_world.h"

namespace fx_test {
namespace {

using engine::Object;
using engine::ParticleEffect;
using engine::ParticleEffectDef;
using engine::World;

// The object is placed before the component is added, because an effect that plays on awake has
// already emitted its burst when addComponent returns. Placed later, the first particles would
// start at the origin.
ParticleEffect& addEffect(World& world, const ParticleEffectDef& def, glm::vec3 at = {0, 0, 0}) {
  Object& object = world.createObject("Effect");
  object.transform().setPosition(at);
  return object.addComponent<ParticleEffect>(def);
}

std::vector<glm::vec3> positionsOf(const ParticleEffect& effect) {
  std::vector<glm::vec3> positions;
  for (const auto& p : effect.particles()) positions.push_back(p.position);
  return positions;
}

TEST(ParticleEffect, BurstsOnPlayUpToItsCapWithoutGrowingItsStorage) {
  const struct {
    int burst, cap;
    std::size_t expected;
  } cases[] = {{20, 128, 20}, {300, 50, 50}, {0, 16, 0}, {5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.burst << " of " << c.cap);
    auto world = quietWorld();
    ParticleEffectDef def;
    def.burstCount = c.burst;
    def.maxParticles = c.cap;
    def.looping = true;
    def.duration = 0.25f;
    def.lifetime = 0.6f;
    auto& effect = addEffect(*world, def);
    EXPECT_EQ(effect.particles().size(), c.expected);

    // The buffer's address is compared again after two seconds. A burst comes every 0.25 s and
    // lives 0.6 s, so up to three overlap, and 300 per burst would soon outgrow an uncapped list.
    // A changed address would mean that the storage was reallocated during play.
    const auto* storage = effect.particles().data();
    stepFrames(*world, 120);
    EXPECT_LE(effect.particles().size(), static_cast<std::size_t>(c.cap));
    if (c.expected > 0) {
      EXPECT_EQ(effect.particles().data(), storage);
    }
  }
}

TEST(ParticleEffect, PlayStopAndIsPlaying) {
  auto world = quietWorld();
  ParticleEffectDef def;
  def.playOnAwake = false;
  def.looping = true;
  def.burstCount = 0;
  def.emissionRate = 30.0f;
  def.lifetime = 0.5f;
  auto& effect = addEffect(*world, def);
  stepFrames(*world, 5);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.particles().empty());

  effect.play();
  EXPECT_TRUE(effect.isPlaying());
  stepFrames(*world, 60);  // 30 per second, each living half a second
  EXPECT_NEAR(static_cast<double>(effect.particles().size()), 15.0, 1.0);

  effect.stop();
  EXPECT_FALSE(effect.isEmitting());
  EXPECT_TRUE(effect.isPlaying());  // the live ones play out
  const std::size_t left = effect.particles().size();
  world->step(kDt);
  EXPECT_LE(effect.particles().size(), left);
  for (const auto& p : effect.particles()) EXPECT_LT(p.color.a, 1.0f);  // fading

  // With the step above this makes 31 frames, just over the half second (30 frames) that the
  // youngest particle can live after the stop.
  stepFrames(*world, 30);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.particles().empty());

  // playing again starts a new cycle
  effect.play();
  world->step(kDt);
  EXPECT_TRUE(effect.isEmitting());
}

TEST(ParticleEffect, ParticlesDieWhenTheirLifetimeIsOver) {
  auto world = quietWorld();
  ParticleEffectDef def;
  def.burstCount = 10;
  def.lifetime = 0.5f;
  def.duration = 0.2f;
  auto& effect = addEffect(*world, def);
  // 29 frames are 0.483 s, one frame short of the 0.5 s lifetime, so the full burst is still
  // there. Alpha falls linearly with age, which leaves 1/30 on this last visible frame.
  stepFrames(*world, 29);
  EXPECT_EQ(effect.particles().size(), 10u);
  for (const auto& p : effect.particles()) {
    EXPECT_NEAR(p.age, 29 * kDt, 1e-5f);
    EXPECT_NEAR(p.color.a, 1.0f - 29.0f / 30.0f, 1e-4f);
  }
  world->step(kDt);
  EXPECT_TRUE(effect.particles().empty());
  EXPECT_FALSE(effect.isPlaying());
}

TEST(ParticleEffect, LoopingBurstsAgainAtEveryCycle) {
  auto world = quietWorld();
  ParticleEffectDef def;
  def.looping = true;
  def.duration = 0.5f;
  def.burstCount = 4;
  // A lifetime far beyond the test keeps the particles alive, so the count is four times the
  // number of bursts: one at the start, one at frame 30 and one at frame 60.
  def.lifetime = 10.0f;
  auto& effect = addEffect(*world, def);
  EXPECT_EQ(effect.particles().size(), 4u);
  stepFrames(*world, 29);
  EXPECT_EQ(effect.particles().size(), 4u);
  world->step(kDt);
  EXPECT_EQ(effect.particles().size(), 8u);
  stepFrames(*world, 30);
  EXPECT_EQ(effect.particles().size(), 12u);

  // a one-shot effect stops emitting when its cycle ends
  def.looping = false;
  auto& once = addEffect(*world, def);
  stepFrames(*world, 60);
  EXPECT_EQ(once.particles().size(), 4u);
  EXPECT_FALSE(once.isEmitting());
}

TEST(ParticleEffect, StartColourGoesToParticlesEmittedAfterIt) {
  auto world = quietWorld();
  ParticleEffectDef def;
  def.looping = true;
  def.duration = 0.5f;
  def.burstCount = 3;
  def.lifetime = 2.0f;
  // Without fading a particle keeps its exact start colour, so the loop below can compare colours
  // with ==. The 2 s lifetime keeps the first burst alive beside the second.
  def.fadeOut = false;
  def.startColor = {1, 0, 0, 1};
  auto& effect = addEffect(*world, def);
  const glm::vec4 green{77 / 255.0f, 140 / 255.0f, 156 / 255.0f, 1.0f};
  stepFrames(*world, 10);
  effect.setStartColor(green);
  EXPECT_EQ(effect.startColor(), green);
  stepFrames(*world, 20);  // the next cycle's burst

  ASSERT_EQ(effect.particles().size(), 6u);
  int red = 0, recoloured = 0;
  for (const auto& p : effect.particles()) {
    if (p.color == glm::vec4(1, 0, 0, 1)) ++red;
    if (p.color == green) ++recoloured;
  }
  EXPECT_EQ(red, 3);
  EXPECT_EQ(recoloured, 3);
}

TEST(ParticleEffect, FliesAlongItsFacingWithinItsSpreadAndFallsWithGravity) {
  const struct {
    const char* name;
    glm::vec3 euler;  // degrees
    glm::vec2 direction;
  } cases[] = {
      {"unturned: upwards", {0, 0, 0}, {0, 1}},
      {"facing +x", {0, 90, 0}, {1, 0}},
      {"facing -x", {0, -90, 0}, {-1, 0}},
      {"facing -y", {90, 0, 0}, {0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto world = quietWorld();
    ParticleEffectDef def;
    def.burstCount = 8;
    def.spreadAngle = 0.0f;
    def.startSpeed = 3.0f;
    def.lifetime = 2.0f;
    auto& effect = addEffect(*world, def, {1, 2, 4});
    effect.object().transform().setEulerAngles(c.euler);
    // The burst on awake was emitted before the turn and flies upwards. It is cleared, and the
    // effect stopped and played again, so that the particles checked below were emitted with the
    // new facing.
    effect.clear();
    effect.stop();
    effect.play();
    stepFrames(*world, 30);
    for (const auto& p : effect.particles()) {
      // Speed 3 for half a second carries a particle 1.5 units from its start at (1, 2). The z
      // stays exactly 4, since the flight is kept in the plane.
      EXPECT_NEAR(p.position.x, 1.0f + c.direction.x * 1.5f, 1e-3f);
      EXPECT_NEAR(p.position.y, 2.0f + c.direction.y * 1.5f, 1e-3f);
      EXPECT_EQ(p.position.z, 4.0f);
    }
  }

  auto world = quietWorld();
  ParticleEffectDef def;
  def.burstCount = 50;
  def.spreadAngle = 90.0f;
  def.startSpeed = 2.0f;
  def.lifetime = 2.0f;
  auto& fan = addEffect(*world, def);
  stepFrames(*world, 30);
  for (const auto& p : fan.particles()) {
    // within 45 degrees either side of straight up
    EXPECT_GE(p.position.y, std::abs(p.position.x) - 1e-4f);
    EXPECT_NEAR(glm::length(p.position), 1.0f, 1e-3f);
  }

  def.spreadAngle = 0.0f;
  def.gravity = 9.81f;
  auto& falling = addEffect(*world, def);
  stepFrames(*world, 60);
  for (const auto& p : falling.particles()) {
    // After one second the speed is about 2 - 9.81 = -7.81, below the limit of -7. Integrating
    // frame by frame can differ from the exact throw by about 9.81 / 120 = 0.08, which the margin
    // of 0.1 admits.
    EXPECT_LT(p.velocity.y, 2.0f - 9.0f);
    EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 9.81f, 0.1f);  // one second of throw
  }
}

TEST(ParticleEffect, SameSeedGivesTheSameParticles) {
  auto run = [](std::uint64_t seed) {
    // Each run has a world of its own, so that a repeat starts from the same state, and the
    // positions are compared exactly, not within a margin.
    auto world = quietWorld();
    ParticleEffectDef def;
    def.looping = true;
    def.emissionRate = 40.0f;
    def.burstCount = 10;
    def.gravity = 2.0f;
    def.seed = seed;
    auto& effect = addEffect(*world, def, {0, 3, 0});
    stepFrames(*world, 45);
    return positionsOf(effect);
  };
  const auto first = run(42);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, run(42));
  EXPECT_NE(first, run(43));
  // without a seed of its own, the same scene still repeats
  EXPECT_EQ(run(0), run(0));
}

TEST(ParticleEffect, FrozenTimeHoldsItsParticles) {
  auto world = quietWorld();
  ParticleEffectDef def;
  def.looping = true;
  def.emissionRate = 20.0f;
  auto& effect = addEffect(*world, def);
  stepFrames(*world, 20);
  const auto before = positionsOf(effect);
  // With a time scale of zero the frames go on but no time passes. Equal lists also mean that no
  // particle was born or died, as a change in count would show.
  world->time().timeScale = 0.0f;
  stepFrames(*world, 30);
  EXPECT_EQ(positionsOf(effect), before);
}

TEST(ParticleEffect, HidingItsObjectClearsItAndShowingPlaysItAgain) {
  auto world = quietWorld();
  ParticleEffectDef def;
  def.burstCount = 6;
  auto& effect = addEffect(*world, def);
  world->step(kDt);
  effect.object().setActive(false);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.particles().empty());
  stepFrames(*world, 3);
  // Activation restarts a play-on-awake effect at once: the burst of six is there before the next
  // step.
  effect.object().setActive(true);
  EXPECT_EQ(effect.particles().size(), 6u);
}

}  // namespace
}  // namespace fx_test
