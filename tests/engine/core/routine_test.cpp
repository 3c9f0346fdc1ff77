// Timed routines: when they run, when they resume, how they end.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Object;
using engine::Routine;
using engine::RoutineId;
using engine::WaitSeconds;
using engine::World;

constexpr float kDt = 0.1f;

Routine beforeAndAfterOneFrame(Record* record) {
  record->push_back("before");
  co_await NextFrame{};
  record->push_back("after");
}

Routine withoutWaiting(Record* record, int* framesDestroyed) {
  // A local of the coroutine frame: it is constructed only when the body starts, so a refused
  // routine leaves the count at 0 while a finished one raises it to 1.
  FrameGuard guard{framesDestroyed};
  record->push_back("whole");
  co_return;
}

TEST(Routines, RunAtOnceUpToTheirFirstWait) {
  Record record;
  auto world = quietWorld();
  auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
  record.clear();

  const RoutineId id = probe.startRoutine(beforeAndAfterOneFrame(&record));
  EXPECT_NE(id, 0u);
  EXPECT_EQ(record, (Record{"before"}));
  EXPECT_EQ(world->routines().liveCount(), 1u);

  record.clear();
  world->step(kDt);
  // The component's start step is still due, so the first frame runs start, update and late before
  // the wait for the next frame resumes.
  EXPECT_EQ(record, (Record{"H.start", "H.update", "H.late", "after"}));
  EXPECT_EQ(world->routines().liveCount(), 0u);

  // one that never waits is over when startRoutine returns
  int destroyed = 0;
  record.clear();
  // 0 means there is nothing left to stop: the routine ended inside the call. A refused start
  // returns 0 as well, so the id alone does not tell the two apart.
  EXPECT_EQ(probe.startRoutine(withoutWaiting(&record, &destroyed)), 0u);
  EXPECT_EQ(record, (Record{"whole"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(world->routines().liveCount(), 0u);
}

TEST(Routines, AreRefusedOnAnInactiveObject) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Off");
  auto& probe = object.addComponent<Probe>(record, "O");
  object.setActive(false);
  record.clear();

  int destroyed = 0;
  EXPECT_EQ(probe.startRoutine(withoutWaiting(&record, &destroyed)), 0u);
  // not one line of it ran (its frame is freed, which the leak check sees)
  EXPECT_TRUE(record.empty());
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(world->routines().liveCount(), 0u);
}

struct WaitCase {
  const char* name;
  float seconds;
  float dt;
  float timeScale;
  int framesBeforeStart;
  std::uint64_t expectedFrame;
};

class WaitSecondsTiming : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitSecondsTiming, ResumesInTheFirstFrameAtOrPastTheDueTime) {
  const WaitCase& c = GetParam();
  Record record;
  auto world = quietWorld();
  world->time().timeScale = c.timeScale;
  auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
  for (int i = 0; i < c.framesBeforeStart; ++i) world->step(c.dt);
  record.clear();

  probe.startRoutine(afterSeconds(&record, world.get(), "due", c.seconds));
  // Runs at least five frames past the expected one, so a late or repeated resume would also show
  // up.
  for (std::uint64_t frame = 0; frame < c.expectedFrame + 5; ++frame) world->step(c.dt);

  Record resumed;
  for (const std::string& line : record)
    if (line.rfind("due", 0) == 0) resumed.push_back(line);
  EXPECT_EQ(resumed, (Record{"due@" + std::to_string(c.expectedFrame)}));
}

// DoubleSpeed gains 0.2 per frame: 0.4 after two is short of 0.5, 0.6 after three is past it.
// HalfSpeed gains 0.05 and needs ten. StartedLateAt60Hz waits 0.3 * 60 = 18 frames after the first
// 30, so it resumes in frame 48.
INSTANTIATE_TEST_SUITE_P(Routines, WaitSecondsTiming,
                         ::testing::Values(WaitCase{"HalfSecond", 0.5f, 0.1f, 1.0f, 0, 5},
                                           // 3 × 0.1f falls a hair short of 0.3f: the slack must absorb it
                                           WaitCase{"ThreeTenthsNeedsSlack", 0.3f, 0.1f, 1.0f, 0, 3},
                                           WaitCase{"OneSecondAt60Hz", 1.0f, 1.0f / 60.0f, 1.0f, 0, 60},
                                           WaitCase{"BetweenTwoFramesRoundsUp", 0.25f, 0.1f, 1.0f, 0, 3},
                                           WaitCase{"StartedLate", 0.5f, 0.1f, 1.0f, 7, 12},
                                           WaitCase{"StartedLateAt60Hz", 0.3f, 1.0f / 60.0f, 1.0f, 30, 48},
                                           WaitCase{"HalfSpeed", 0.5f, 0.1f, 0.5f, 0, 10},
                                           WaitCase{"DoubleSpeed", 0.5f, 0.1f, 2.0f, 0, 3}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST(Routines, NextFrameResumesInTheFollowingFrameWhereverItWasStarted) {
  Record record;
  auto world = quietWorld();
  auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
  probe.on["update"] = [&world](Probe& self) {
    if (self.time().frameCount == 2) self.startRoutine(everyFrame(&self.record(), world.get(), "fromUpdate"));
  };
  probe.on["start"] = [&world](Probe& self) {
    self.startRoutine(everyFrame(&self.record(), world.get(), "fromStart"));
  };
  world->step(kDt);
  world->step(kDt);
  probe.startRoutine(everyFrame(&record, world.get(), "betweenFrames"));
  // All three loops are running by now, started from the start step, from an update and between
  // frames. In frames 3 and 4 each must resume once, after the late steps and in the order in
  // which they were started.
  record.clear();
  world->step(kDt);
  world->step(kDt);

  EXPECT_EQ(record, (Record{"H.update", "H.late", "fromStart@3", "fromUpdate@3", "betweenFrames@3", "H.update",
                            "H.late", "fromStart@4", "fromUpdate@4", "betweenFrames@4"}));
}

// The second wait begins while the end of frame 1 is being handled. It must last until frame 2 and
// not be met by the same pass.
Routine twoEndsOfFrame(Record* record, const World* world) {
  co_await EndOfFrame{};
  record->push_back(stamp("end", *world));
  co_await EndOfFrame{};
  record->push_back(stamp("end", *world));
}

TEST(Routines, EndOfFrameResumesAfterDrawingInTheSameFrame) {
  Record record;
  RecordingDrawer drawer(record);
  auto world = quietWorld();
  // The module adds its hook names to the record, which fixes the place of each routine resume
  // among the phases of the frame.
  world->addModule(std::make_unique<RecordingModule>(record));
  auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
  probe.on["update"] = [&world](Probe& self) {
    if (self.time().frameCount == 1) self.startRoutine(twoEndsOfFrame(&self.record(), world.get()));
  };
  record.clear();

  world->step(kDt, &drawer);
  world->step(kDt, &drawer);

  // Routines waiting for the end of the frame come last, after drawing and after the module's
  // end-of-frame hook. Started in the update of frame 1, the routine already resumes for the first
  // time in frame 1.
  EXPECT_EQ(record, (Record{"input", "H.start", "physics", "H.update", "animate", "H.late", "lateHook", "draw",
                            "endOfFrameHook", "end@1", "input", "physics", "H.update", "animate", "H.late", "lateHook",
                            "draw", "endOfFrameHook", "end@2"}));
}

TEST(Routines, FrozenTimeHoldsSecondWaitsButNotFrameWaits) {
  Record record;
  auto world = quietWorld();
  auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
  probe.startRoutine(afterSeconds(&record, world.get(), "seconds", 0.1f));
  probe.startRoutine(everyFrame(&record, world.get(), "next"));
  probe.startRoutine(everyEndOfFrame(&record, world.get(), "end"));
  // Set after the waits began: the pending 0.1f wait must follow the time scale as it changes,
  // rather than a frame count fixed at its start.
  world->time().timeScale = 0.0f;
  record.clear();

  for (int i = 0; i < 50; ++i) world->step(kDt);
  EXPECT_EQ(countOf(record, "next@50"), 1u);
  EXPECT_EQ(countOf(record, "end@50"), 1u);
  for (const std::string& line : record) EXPECT_EQ(line.rfind("seconds", 0), std::string::npos) << line;
  // Exact comparison works because a frozen step adds exactly zero.
  EXPECT_EQ(world->time().time, 0.0);

  world->time().timeScale = 1.0f;
  // Frames kept counting while time stood still, so the one step that reaches 0.1 of game time is
  // frame 51.
  world->step(kDt);
  EXPECT_TRUE(has(record, "seconds@51"));
}

TEST(Routines, StopRoutineEndsOnlyThatRoutine) {
  Record record;
  int destroyed = 0;
  auto world = quietWorld();
  auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
  const RoutineId stopped = probe.startRoutine(everyFrame(&record, world.get(), "a"));
  // This routine would not resume during the test, so its frame can go only through the stop.
  const RoutineId longWait = probe.startRoutine([](int* count) -> Routine {
    FrameGuard guard{count};
    co_await WaitSeconds{100.0f};
  }(&destroyed));
  probe.startRoutine(everyFrame(&record, world.get(), "b"));
  world->step(kDt);
  probe.stopRoutine(stopped);
  probe.stopRoutine(longWait);
  record.clear();
  world->step(kDt);
  // freed with the frame, not a hundred seconds later
  EXPECT_EQ(destroyed, 1);
  world->step(kDt);

  EXPECT_EQ(record, (Record{"H.update", "H.late", "b@2", "H.update", "H.late", "b@3"}));
  EXPECT_EQ(world->routines().liveCount(), 1u);
}

TEST(Routines, StopAllRoutinesEndsThoseOfThatComponentOnly) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Host");
  auto& first = object.addComponent<Probe>(record, "F");
  auto& second = object.addComponent<Probe>(record, "S");
  first.startRoutine(everyFrame(&record, world.get(), "f1"));
  first.startRoutine(afterSeconds(&record, world.get(), "f2", 0.2f));
  second.startRoutine(everyFrame(&record, world.get(), "s"));
  // Both routines are stopped at their first wait, before any frame. The 0.2f one would be due in
  // frame 2, which is why two steps follow.
  first.stopAllRoutines();
  record.clear();
  world->step(kDt);
  world->step(kDt);

  Record routines;
  for (const std::string& line : record)
    if (line.find('@') != std::string::npos) routines.push_back(line);
  EXPECT_EQ(routines, (Record{"s@1", "s@2"}));
}

// Stops itself (by id, or all of its component's) when resumed in frame 2.
Routine stoppingItself(Record* record, const World* world, Probe* owner, const RoutineId* ownId, bool all) {
  for (;;) {
    co_await NextFrame{};
    record->push_back(stamp("self", *world));
    if (world->time().frameCount == 2) {
      // The stop does not cut the running code short: control returns here, goes round the loop
      // and ends at the co_await.
      if (all)
        owner->stopAllRoutines();
      else
        owner->stopRoutine(*ownId);
    }
  }
}

TEST(Routines, StopFromInsideTheRoutineEndsItAtItsNextWait) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "stopAllRoutines" : "stopRoutine");
    Record record;
    int destroyed = 0;
    auto world = quietWorld();
    auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
    RoutineId id = 0;
    // The routine gets the address of id because the first part of its body runs inside
    // startRoutine, before the id is assigned. It reads the value only in frame 2.
    id = probe.startRoutine(stoppingItself(&record, world.get(), &probe, &id, all));
    probe.startRoutine([](int* count) -> Routine {
      FrameGuard guard{count};
      for (;;) co_await NextFrame{};
    }(&destroyed));
    record.clear();
    for (int i = 0; i < 4; ++i) world->step(kDt);

    Record resumed;
    for (const std::string& line : record)
      if (line.rfind("self", 0) == 0) resumed.push_back(line);
    EXPECT_EQ(resumed, (Record{"self@1", "self@2"}));
    // stopAllRoutines from inside takes the component's other routines too
    EXPECT_EQ(destroyed, all ? 1 : 0);
  }
}

enum class Wait { NextFrame, Seconds, EndOfFrame };

// Waits the same way each time and runs the action after every resume.
Routine waitingLoop(Wait wait, std::function<void()> afterResume) {
  // afterResume is a by-value parameter and lives in the coroutine frame, so the caller's
  // temporary may go; what its lambda captured by reference must outlive the routine.
  for (;;) {
    switch (wait) {
      case Wait::NextFrame:
        co_await NextFrame{};
        break;
      case Wait::Seconds:
        co_await WaitSeconds{0.1f};
        break;
      case Wait::EndOfFrame:
        co_await EndOfFrame{};
        break;
    }
    afterResume();
  }
}

TEST(Routines, StopFromAnotherRoutineResumedAtTheSamePointHoldsAtOnce) {
  for (Wait wait : {Wait::NextFrame, Wait::Seconds, Wait::EndOfFrame}) {
    SCOPED_TRACE(static_cast<int>(wait));
    Record record;
    auto world = quietWorld();
    auto& probe = world->createObject("Host").addComponent<Probe>(record, "H");
    // Captured by reference and filled in after the stopper has started; the stopper first reads
    // it in frame 2.
    RoutineId victim = 0;
    probe.startRoutine(waitingLoop(wait, [&] {
      record.push_back(stamp("stopper", *world));
      // The stopper was started first and resumes first. In frame 2 the victim is already due at
      // the same point, yet it must be skipped and not just prevented from waiting again.
      if (world->time().frameCount == 2) probe.stopRoutine(victim);
    }));
    victim = probe.startRoutine(waitingLoop(wait, [&] { record.push_back(stamp("victim", *world)); }));
    record.clear();
    for (int i = 0; i < 3; ++i) world->step(kDt);

    EXPECT_TRUE(has(record, "victim@1"));
    EXPECT_FALSE(has(record, "victim@2"));
    EXPECT_FALSE(has(record, "victim@3"));
    EXPECT_TRUE(has(record, "stopper@3"));
  }
}

// own must not be used after the request: with now set, the object is already gone when control
// returns. The body still runs on to its next wait, which is why "asked" is recorded in both
// variants.
Routine removingItsObject(Record* record, World* world, Object* own, bool now, int* framesDestroyed) {
  FrameGuard guard{framesDestroyed};
  co_await NextFrame{};
  if (now)
    world->destroyNow(*own);
  else
    world->destroy(*own);
  record->push_back("asked");
  co_await NextFrame{};
  record->push_back("after");
}

TEST(Routines, EndWithTheirObject) {
  Record record;
  int destroyed = 0;
  auto world = quietWorld();
  Object& object = world->createObject("Host");
  auto& probe = object.addComponent<Probe>(record, "H");
  probe.startRoutine(everyFrame(&record, world.get(), "tick"));
  probe.startRoutine([](int* count) -> Routine {
    FrameGuard guard{count};
    co_await WaitSeconds{100.0f};
  }(&destroyed));
  world->step(kDt);
  world->destroy(object);
  record.clear();
  world->step(kDt);
  world->step(kDt);

  // still resumed in the frame of the removal (the object lives until its end), never after
  EXPECT_TRUE(has(record, "tick@2"));
  EXPECT_FALSE(has(record, "tick@3"));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(world->routines().liveCount(), 0u);
}

TEST(Routines, RoutineRemovingItsOwnObjectIsNotResumedAgain) {
  for (bool now : {false, true}) {
    SCOPED_TRACE(now ? "destroyNow" : "destroy");
    Record record;
    int destroyed = 0;
    auto world = quietWorld();
    Object& object = world->createObject("Host");
    auto& probe = object.addComponent<Probe>(record, "H");
    probe.startRoutine(removingItsObject(&record, world.get(), &object, now, &destroyed));
    for (int i = 0; i < 4; ++i) world->step(kDt);

    EXPECT_EQ(countOf(record, "asked"), 1u);
    EXPECT_FALSE(has(record, "after"));
    // Exactly 1: the frame is freed, and only once, even where the object is removed while this
    // routine is executing.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world->objectCount(), 0u);
  }
}

// The usual way the game writes routines: a member function that works on
// its component's fields after every wait.
class Glider : public engine::Component {
 public:
  explicit Glider(int* steps) : steps_(steps) {}
  // Runs in the component's first frame; the first EndOfFrame then comes in that same frame, so
  // two steps of the world give a count of 2.
  void onStart() override { startRoutine(glide()); }

 private:
  // A member coroutine keeps the this pointer in its frame, not a copy of the component.
  // Everything after the wait goes through it, so the routine may resume only while the component
  // lives.
  Routine glide() {
    for (;;) {
      co_await EndOfFrame{};
      ++*steps_;
      transform().translate({0.1f, 0.0f, 0.0f});
    }
  }
  // Points outside the component, so the count can still be read after the removal.
  int* steps_;
};

TEST(Routines, MemberRoutineNeverRunsOnARemovedComponent) {
  // Under the sanitizers a resume after the removal reads freed memory.
  struct Case {
    const char* name;
    std::function<void(World&, Object&, Glider&)> remove;
    int steps;  // a deferred removal still lets the end of its frame come
    std::size_t objectsLeft;
  };
  // All cases start from 2 steps. The three deferred removals let frame 3 reach its end and give
  // 3; destroyNow acts between frames and stays at 2. Removing only the component leaves its
  // object behind.
  const Case cases[] = {
      {"object", [](World& world, Object& object, Glider&) { world.destroy(object); }, 3, 0},
      {"object now", [](World& world, Object& object, Glider&) { world.destroyNow(object); }, 2, 0},
      {"component", [](World& world, Object&, Glider& glider) { world.destroy(glider); }, 3, 1},
      {"scene change", [](World& world, Object&, Glider&) { world.loadScene(0); }, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneTable scenes;
    scenes.add(0, "Empty", [](World&) {});
    auto world = quietWorld(&scenes);
    int steps = 0;
    Object& object = world->createObject("Glider");
    auto& glider = object.addComponent<Glider>(&steps);
    world->step(kDt);
    world->step(kDt);
    ASSERT_EQ(steps, 2);

    c.remove(*world, object, glider);
    for (int i = 0; i < 3; ++i) world->step(kDt);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(world->routines().liveCount(), 0u);
    EXPECT_EQ(world->objectCount(), c.objectsLeft);
  }
}

TEST(Routines, FiveHundredAliveAtOnceResumeOnTime) {
  constexpr int kCount = 500;
  Record record;
  int destroyed = 0;
  int resumes = 0;
  // Indexed by frame number; slot 0 stays at zero because the first step is frame 1.
  std::array<int, 6> finishedInFrame{};
  auto world = quietWorld();
  auto& probe = world->createObject("Swarm").addComponent<Probe>(record, "S");
  // routine i takes i % 4 + 1 frames, by frame waits for even i and second waits for odd i
  auto routine = [](int i, World* w, int* resumesSeen, std::array<int, 6>* finished, int* count) -> Routine {
    FrameGuard guard{count};
    // i = 0 waits one frame, i = 1 two, i = 2 three and i = 3 four. Frames 1 and 3 therefore see
    // only routines with frame waits finish, and frames 2 and 4 only those with second waits.
    const int frames = i % 4 + 1;
    for (int k = 0; k < frames; ++k) {
      if (i % 2 == 0)
        co_await NextFrame{};
      else
        co_await WaitSeconds{0.1f};
      ++*resumesSeen;
    }
    ++(*finished)[static_cast<std::size_t>(w->time().frameCount)];
  };
  for (int i = 0; i < kCount; ++i)
    ASSERT_NE(probe.startRoutine(routine(i, world.get(), &resumes, &finishedInFrame, &destroyed)), 0u);
  EXPECT_EQ(world->routines().liveCount(), static_cast<std::size_t>(kCount));

  std::size_t finishedSoFar = 0;
  for (std::size_t frame = 1; frame <= 4; ++frame) {
    world->step(kDt);
    // Each remainder of i % 4 covers 125 of the 500 routines, so 125 end in every frame and the
    // live count falls to 375, 250, 125 and 0.
    EXPECT_EQ(finishedInFrame[frame], kCount / 4) << "frame " << frame;
    finishedSoFar += static_cast<std::size_t>(finishedInFrame[frame]);
    EXPECT_EQ(world->routines().liveCount(), kCount - finishedSoFar);
  }
  EXPECT_EQ(resumes, kCount / 4 * (1 + 2 + 3 + 4));
  EXPECT_EQ(destroyed, kCount);
}

}  // namespace
}  // namespace core_test
