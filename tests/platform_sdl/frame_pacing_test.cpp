/*
 * Drives the frame clock and the quit key's hold timer with invented readings, so no test waits on
 * real time. One object lives through all steps of a test and carries state from one to the next,
 * so the order of the steps is part of what is checked.
 */
#include "platform/sdl/frame_pacing.h"

#include <gtest/gtest.h>

namespace {

using engine::EscapeHold;
using engine::FrameClock;

TEST(FrameClock, MeasuresTheStepAndCapsStalls) {
  FrameClock clock(1.0 / 20.0, 1.0 / 60.0);
  const std::uint64_t hz = 1000;
  EXPECT_DOUBLE_EQ(clock.step(5000, hz), 1.0 / 60.0) << "nothing to measure on the first frame";
  EXPECT_DOUBLE_EQ(clock.step(5016, hz), 0.016);
  EXPECT_DOUBLE_EQ(clock.step(7016, hz), 0.05) << "a two-second stall counts as 1/20 s";
  EXPECT_DOUBLE_EQ(clock.step(7016, hz), 0.0);
  EXPECT_DOUBLE_EQ(clock.step(10, hz), 1.0 / 60.0) << "a counter that went back starts over";
}

TEST(EscapeHold, QuitsOnlyAfterAFullSecondOnTheMainMenu) {
  struct Step {
    bool held;
    bool onMenu;
    double seconds;
    bool quits;
  };
  // The last run adds up to 0.6 + 0.4 = 1.0, so reaching the limit exactly is enough to quit,
  // while the first run stops at 0.9.
  const Step steps[] = {
      {true, true, 0.5, false}, {true, true, 0.4, false},  {false, true, 0.1, false},  // let go: starts over
      {true, true, 0.6, false}, {true, false, 0.6, false},                             // another scene
      {true, true, 0.6, false}, {true, true, 0.4, true},
  };
  EscapeHold hold(1.0);
  for (const Step& step : steps) EXPECT_EQ(hold.update(step.held, step.onMenu, step.seconds), step.quits);
}

}  // namespace
