// Removing objects and components: when it happens and what it calls.

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Object;
using engine::Ref;
using engine::World;

constexpr float kDt = 0.1f;

// Frame 2 carries the whole scenario: the watcher asks for the removal in its update, then looks
// for the target in its late step and again at the end of the frame. Both looks must still find
// it, and the disable and destroy steps may come only after drawing.
TEST(Removal, DestroyTakesEffectAtTheEndOfTheFrame) {
  Record record;
  RecordingDrawer drawer(record);
  auto world = quietWorld();
  Object& doomed = world->createObject("Doomed");
  doomed.addComponent<Probe>(record, "D");
  Ref<Object> ref = doomed.ref();
  bool seenLate = false;
  bool seenAtEndOfFrame = false;
  auto& watcher = world->createObject("Watcher").addComponent<Probe>(record, "W");
  watcher.on["update"] = [&](Probe& self) {
    // The first step is frame 1, so this waits for the second, which is the one recorded after the
    // clear below.
    if (self.time().frameCount != 2) return;
    self.world().destroy(*ref.get());
    // The lambda captures nothing and takes its pointers as parameters: those are copied into the
    // coroutine frame, while captures would sit in the temporary closure, gone before the routine
    // resumes.
    self.startRoutine([](const Ref<Object>* watched, bool* seen) -> engine::Routine {
      co_await engine::EndOfFrame{};
      *seen = watched->get() != nullptr;
    }(&ref, &seenAtEndOfFrame));
  };
  watcher.on["late"] = [&](Probe& self) {
    if (self.time().frameCount == 2) seenLate = ref && self.world().find("Doomed") == ref.get();
  };
  world->step(kDt);
  record.clear();
  world->step(kDt, &drawer);

  EXPECT_TRUE(seenLate);
  EXPECT_TRUE(seenAtEndOfFrame);
  // Doomed was created before Watcher, so its D lines lead in each pass, and D.late still runs
  // although the removal was requested during W.update.
  EXPECT_EQ(record, (Record{"D.update", "W.update", "D.late", "W.late", "draw", "D.disable", "D.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(world->find("Doomed"), nullptr);
  EXPECT_EQ(world->objectCount(), 1u);
}

struct DelayCase {
  const char* name;
  float delay;
  float dt;
  float timeScale;
  // Frame numbers count from the world's first step, so removedInFrame includes these frames.
  int framesBeforeRequest;
  int removedInFrame;  // 0: still there after 100 frames
};

class DelayedRemoval : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedRemoval, HappensOnceTheDelayOfGameTimeHasPassed) {
  const DelayCase& c = GetParam();
  Record record;
  auto world = quietWorld();
  world->time().timeScale = c.timeScale;
  Object& object = world->createObject("Shell");
  object.addComponent<Probe>(record, "S");
  Ref<Object> ref = object.ref();
  for (int i = 0; i < c.framesBeforeRequest; ++i) world->step(c.dt);

  world->destroy(object, c.delay);
  int removedInFrame = 0;
  // Stops at the first frame that leaves the reference empty and gives up after 100 more; 0 then
  // stands for never removed, which the frozen case expects.
  for (int frame = c.framesBeforeRequest + 1; frame <= c.framesBeforeRequest + 100 && !removedInFrame; ++frame) {
    world->step(c.dt);
    if (!ref) removedInFrame = frame;
  }

  EXPECT_EQ(removedInFrame, c.removedInFrame);
  EXPECT_EQ(countOf(record, "S.destroy"), c.removedInFrame ? 1u : 0u);
}

// Expected frames follow from delay / (dt * timeScale), plus the frames before the request:
// HalfSpeed gains 0.05 per frame and needs 20, DoubleSpeed gains 0.2 and needs 5, RequestedLate
// needs 3 on top of 5 and so ends in frame 8.
INSTANTIATE_TEST_SUITE_P(Removal, DelayedRemoval,
                         ::testing::Values(DelayCase{"OneSecond", 1.0f, 0.1f, 1.0f, 0, 10},
                                           DelayCase{"OneSecondAt60Hz", 1.0f, 1.0f / 60.0f, 1.0f, 0, 60},
                                           DelayCase{"RequestedLate", 0.3f, 0.1f, 1.0f, 5, 8},
                                           DelayCase{"HalfSpeed", 1.0f, 0.1f, 0.5f, 0, 20},
                                           DelayCase{"DoubleSpeed", 1.0f, 0.1f, 2.0f, 0, 5},
                                           DelayCase{"FrozenTime", 1.0f, 0.1f, 0.0f, 0, 0}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST(Removal, DestroyNowRemovesTheObjectAndItsChildrenAtOnce) {
  Record record;
  auto world = quietWorld();
  Object& parent = world->createObject("Parent");
  parent.addComponent<Probe>(record, "P");
  Object& child = world->createObject("Child", &parent);
  child.addComponent<Probe>(record, "C");
  Object& grandchild = world->createObject("Grandchild", &child);
  grandchild.addComponent<Probe>(record, "G");
  world->createObject("Bystander").addComponent<Probe>(record, "B");
  Ref<Object> refs[] = {parent.ref(), child.ref(), grandchild.ref()};
  world->step(kDt);
  record.clear();

  world->destroyNow(parent);

  // Disabling goes from the parent down and is complete before the first destroy step; destroying
  // goes from the grandchild up, so a child's destroy step runs before its parent's.
  EXPECT_EQ(record, (Record{"P.disable", "C.disable", "G.disable", "G.destroy", "C.destroy", "P.destroy"}));
  for (const auto& ref : refs) EXPECT_FALSE(ref);
  EXPECT_EQ(world->objectCount(), 1u);
  record.clear();
  world->step(kDt);
  EXPECT_EQ(record, (Record{"B.update", "B.late"}));
}

TEST(Removal, SwitchOffAndDestroyStepsRunOnceEach) {
  struct Case {
    const char* name;
    std::function<void(World&, Object& parent, Object& child)> act;
    std::size_t parentDisables, parentDestroys, childDisables, childDestroys;
  };
  const Case cases[] = {
      {"destroyed twice",
       [](World& w, Object& p, Object&) {
         w.destroy(p);
         w.destroy(p);
       },
       1, 1, 1, 1},
      {"child and parent destroyed in one frame",
       [](World& w, Object& p, Object& c) {
         w.destroy(c);
         w.destroy(p);
       },
       1, 1, 1, 1},
      {"destroyed, then at once",
       [](World& w, Object& p, Object&) {
         w.destroy(p);
         w.destroyNow(p);
       },
       1, 1, 1, 1},
      {"delayed and immediate",
       [](World& w, Object& p, Object&) {
         w.destroy(p, 0.5f);
         w.destroy(p);
       },
       1, 1, 1, 1},
      {"hidden before removal",
       [](World& w, Object& p, Object&) {
         // Hiding and removing could each run the disable step; the expected count of 1 says they
         // must not both do so.
         p.setActive(false);
         w.destroy(p);
       },
       1, 1, 1, 1},
      {"child switched off before removal",
       [](World& w, Object& p, Object& c) {
         c.getComponent<Probe>()->setEnabled(false);
         w.destroy(p);
       },
       1, 1, 1, 1},
      {"only the child", [](World& w, Object&, Object& c) { w.destroy(c); }, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record record;
    auto world = quietWorld();
    Object& parent = world->createObject("Parent");
    parent.addComponent<Probe>(record, "P");
    Object& child = world->createObject("Child", &parent);
    child.addComponent<Probe>(record, "C");
    world->step(kDt);

    c.act(*world, parent, child);
    // Ten steps of 0.1f reach past the 0.5f delay, so a delayed request left over for an object
    // already removed would come due inside this loop.
    for (int i = 0; i < 10; ++i) world->step(kDt);

    EXPECT_EQ(countOf(record, "P.disable"), c.parentDisables);
    EXPECT_EQ(countOf(record, "P.destroy"), c.parentDestroys);
    EXPECT_EQ(countOf(record, "C.disable"), c.childDisables);
    EXPECT_EQ(countOf(record, "C.destroy"), c.childDestroys);
    if (c.parentDestroys) {
      EXPECT_EQ(world->objectCount(), 0u);
    }
  }
}

TEST(Removal, ObjectNeverShownIsRemovedWithoutLifecycleSteps) {
  Record record;
  auto world = quietWorld();
  Object& hidden = world->createObject("Hidden");
  // Hidden before the component is added and never shown, so the component has no start to record
  // and the removal has nothing to undo.
  hidden.setActive(false);
  hidden.addComponent<Probe>(record, "H");
  world->step(kDt);
  world->destroy(hidden);
  world->step(kDt);

  EXPECT_TRUE(record.empty());
  EXPECT_EQ(world->objectCount(), 0u);
}

TEST(Removal, DestroyingAComponentLeavesItsObjectAndSiblings) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Host");
  auto& doomed = object.addComponent<Probe>(record, "A");
  auto& sibling = object.addComponent<Probe>(record, "B");
  // Each sibling gets its own loop, to show that removing one component ends its routines and
  // leaves the other's running.
  doomed.startRoutine(everyFrame(&record, world.get(), "a"));
  sibling.startRoutine(everyFrame(&record, world.get(), "b"));
  Ref<Probe> doomedRef = doomed.refAs<Probe>();
  world->step(kDt);

  // The request falls between frames 1 and 2, so A still gets a full frame 2, including its
  // routine at a@2, before its disable and destroy steps.
  world->destroy(doomed);
  record.clear();
  world->step(kDt);
  EXPECT_EQ(record, (Record{"A.update", "B.update", "A.late", "B.late", "a@2", "b@2", "A.disable", "A.destroy"}));
  EXPECT_FALSE(doomedRef);

  record.clear();
  world->step(kDt);
  EXPECT_EQ(record, (Record{"B.update", "B.late", "b@3"}));
  EXPECT_TRUE(object.alive());
  EXPECT_EQ(object.getComponents<Probe>().size(), 1u);
  EXPECT_EQ(object.getComponent<Probe>(), &sibling);
}

TEST(Removal, RemovalStepMayAskForAnotherRemovalInTheSameFrame) {
  Record record;
  auto world = quietWorld();
  Object& first = world->createObject("First");
  auto& trigger = first.addComponent<Probe>(record, "F");
  Object& second = world->createObject("Second");
  second.addComponent<Probe>(record, "S");
  // Runs while the world is already carrying out removals. The second request must be served
  // within that same step, as the test steps only once and then expects no objects.
  trigger.on["destroy"] = [&second](Probe& self) { self.world().destroy(second); };
  world->destroy(first);
  world->step(kDt);

  EXPECT_EQ(world->objectCount(), 0u);
  EXPECT_EQ(countOf(record, "S.destroy"), 1u);
}

TEST(Removal, DestroyStepThatCreatesObjectsSurvivesSceneChangeAndShutdown) {
  // A destroy step that leaves debris behind, as an explosion does: enough
  // of it that the world's object list must grow while it is being walked.
  auto leaveDebris = [](Probe& self) {
    // The debris probes get no destroy hook of their own, so they add no further debris and the
    // count stays finite.
    for (int i = 0; i < 64; ++i) self.world().createObject("Debris").addComponent<Probe>(self.record(), "debris");
  };
  for (bool shutdown : {false, true}) {
    SCOPED_TRACE(shutdown ? "world shutdown" : "scene change");
    // Declared before the world so that it is destroyed after it: probes write to the record from
    // their destroy steps, also during shutdown.
    Record record;
    engine::SceneTable scenes;
    scenes.add(0, "Battle", [&](World& world) {
      for (int i = 0; i < 3; ++i)
        world.createObject("Enemy").addComponent<Probe>(record, "E").on["destroy"] = leaveDebris;
    });
    scenes.add(1, "Calm", [&](World& world) { world.createObject("Floor"); });
    auto world = quietWorld(&scenes);
    ASSERT_TRUE(world->loadSceneNow(0));
    world->step(kDt);

    if (shutdown) {
      world.reset();
    } else {
      world->loadScene(1);
      world->step(kDt);
      // debris made while the old scene went belongs to the old scene
      EXPECT_EQ(world->objectCount(), 1u);
      EXPECT_NE(world->find("Floor"), nullptr);
    }
    EXPECT_EQ(countOf(record, "E.destroy"), 3u);
    // Three enemies with 64 pieces each make 192, and every piece must get its own destroy step
    // although it was created during the teardown.
    EXPECT_EQ(countOf(record, "debris.destroy"), 3u * 64u);
  }
}

}  // namespace
}  // namespace core_test
