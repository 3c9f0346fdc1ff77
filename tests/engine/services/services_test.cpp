/*
 * Checks the services a world hands out: each test builds its own world without echoing the log,
 * fetches its Services through Services::of, and observes the effects through the clock, the pulse
 * counter or the world's quit flag.
 */
#include "engine/services/services.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"

namespace {

using engine::Services;

TEST(ServicesTest, OneModulePerWorldWithHeadlessStandInsUntilBackendsAreInstalled) {
  engine::World world(nullptr, engine::World::Options{.echoLog = false});
  Services& services = Services::of(world);
  EXPECT_EQ(&Services::of(world), &services);

  ASSERT_NE(services.fakeClock(), nullptr);
  EXPECT_EQ(services.clock().ticks(), engine::FakeClock::kDefaultStart);
  world.step(0.5f);
  // Stepping the world drives the fake clock: 0.5 s adds exactly half of kTicksPerSecond.
  EXPECT_EQ(services.clock().ticks(), engine::FakeClock::kDefaultStart + engine::kTicksPerSecond / 2);

  services.setClock(nullptr);  // ignored
  ASSERT_NE(services.fakeClock(), nullptr);
  services.setClock(std::make_unique<engine::SystemClock>());
  EXPECT_EQ(services.fakeClock(), nullptr);
  // Real time varies between runs, so only a lower bound can be checked.
  EXPECT_GT(services.clock().ticks(), *engine::ticksFromCivil(2024, 1, 1));
}

TEST(ServicesTest, VibrationCountsEveryPulseAndPassesItToTheBackend) {
  engine::World world(nullptr, engine::World::Options{.echoLog = false});
  engine::Vibration& vibration = Services::of(world).vibration();
  vibration.pulse();
  int felt = 0;
  vibration.setBackend([&felt] { ++felt; });
  vibration.pulse();
  vibration.pulse();
  // The pulse sent before a backend existed is counted but not replayed, hence 3 against 2.
  EXPECT_EQ(vibration.pulseCount(), 3u);
  EXPECT_EQ(felt, 2);
  vibration.setBackend(nullptr);
  vibration.pulse();
  EXPECT_EQ(felt, 2);
}

TEST(ServicesTest, QuitEndsTheProgramThroughTheWorld) {
  engine::World world(nullptr, engine::World::Options{.echoLog = false});
  EXPECT_FALSE(world.quitRequested());
  Services::of(world).quit();
  EXPECT_TRUE(world.quitRequested());
}

}  // namespace
