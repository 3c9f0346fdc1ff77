// Lifecycle steps of components and the order of one frame.

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Object;
using engine::World;

// The checks below rest on order and frame numbers, not on elapsed seconds.
constexpr float kDt = 0.1f;

// Clears the record first, so the result holds one frame only. It is returned as a copy because
// the probes go on writing to the same record, which the next call clears.
Record stepRecorded(World& world, Record& record, engine::FrameDrawer* drawer = nullptr) {
  record.clear();
  world.step(kDt, drawer);
  return record;
}

// Two passes follow the build: all components are created, then all are switched on. A creation
// step can therefore find objects that were built after its own, as P1 finds the child here.
TEST(Lifecycle, SceneLoadRunsEveryCreationStepBeforeAnySwitchOn) {
  Record record;
  bool childSeenAtCreation = false;
  engine::SceneTable scenes;
  scenes.add(0, "First", [&](World& world) {
    Object& parent = world.createObject("Parent");
    auto& first = parent.addComponent<Probe>(record, "P1");
    parent.addComponent<Probe>(record, "P2");
    Object& child = world.createObject("Child", &parent);
    child.addComponent<Probe>(record, "C");
    // components look each other up in their creation step
    first.on["create"] = [&](Probe& self) {
      Object* found = self.world().find("Child");
      childSeenAtCreation = found && found->getComponent<Probe>() != nullptr;
    };
    // Marks the end of the builder, so the record shows that no creation step ran during it.
    record.push_back("built");
  });
  auto world = quietWorld(&scenes);

  ASSERT_TRUE(world->loadSceneNow(0));

  EXPECT_EQ(record, (Record{"built", "P1.create", "P2.create", "C.create", "P1.enable", "P2.enable", "C.enable"}));
  EXPECT_TRUE(childSeenAtCreation);
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdateInCreationOrder) {
  Record record;
  engine::SceneTable scenes;
  scenes.add(0, "First", [&](World& world) {
    auto& a = world.createObject("A").addComponent<Probe>(record, "A");
    auto& b = world.createObject("B").addComponent<Probe>(record, "B");
    auto& c = world.createObject("C").addComponent<Probe>(record, "C");
    b.setEnabled(false);
    c.setEnabled(false);
    // switched on in the opposite order of their creation
    a.on["update"] = [&b, &c](Probe& self) {
      // Frames count from 1, so this acts in the first step and does nothing later.
      if (self.time().frameCount != 1) return;
      c.setEnabled(true);
      b.setEnabled(true);
    };
  });
  auto world = quietWorld(&scenes);
  ASSERT_TRUE(world->loadSceneNow(0));
  // a switched-off component is created but neither switched on nor started
  EXPECT_EQ(record, (Record{"A.create", "B.create", "C.create", "A.enable"}));

  // Switching on happens inside the call, so C comes before B here, in the order of the calls.
  // Neither is started or updated in this frame, and neither takes part in its late step.
  EXPECT_EQ(stepRecorded(*world, record), (Record{"A.start", "A.update", "C.enable", "B.enable", "A.late"}));
  // The starts that were put off run in creation order, B before C, although C was switched on
  // first.
  EXPECT_EQ(stepRecorded(*world, record),
            (Record{"B.start", "C.start", "A.update", "B.update", "C.update", "A.late", "B.late", "C.late"}));

  // Five further frames show that a start is not repeated while the updates go on.
  Record all;
  for (int i = 0; i < 5; ++i) {
    Record frame = stepRecorded(*world, record);
    all.insert(all.end(), frame.begin(), frame.end());
  }
  for (const char* start : {"A.start", "B.start", "C.start"}) EXPECT_EQ(countOf(all, start), 0u) << start;
  EXPECT_EQ(countOf(all, "C.update"), 5u);
}

// Modules, components, routines and the drawer all write to one record, so its order is the order
// of the frame.
TEST(Lifecycle, OneFrameRunsItsStepsInTheDocumentedOrder) {
  Record record;
  RecordingDrawer drawer(record);
  engine::SceneTable scenes;
  scenes.add(0, "First", [&](World& world) {
    Object& a = world.createObject("A");
    Object& b = world.createObject("B");
    auto& probeA = a.addComponent<Probe>(record, "A");
    b.addComponent<Probe>(record, "B");
    // Both routines are started in the same step but wait for different points: one for the next
    // frame, the other for the end of the current one. That is why frame 1 below has endRoutine@1
    // but no timed@1.
    probeA.on["start"] = [&world](Probe& self) {
      self.startRoutine(everyFrame(&self.record(), &world, "timed"));
      self.startRoutine(everyEndOfFrame(&self.record(), &world, "endRoutine"));
    };
    // Both calls only ask. The removal and the scene change are carried out at the end of frame 2,
    // after drawing and the end-of-frame routines.
    probeA.on["update"] = [&world, &b](Probe& self) {
      if (self.time().frameCount != 2) return;
      world.destroy(b);
      world.loadScene("Second");
    };
  });
  scenes.add(1, "Second", [&](World& world) {
    record.push_back("build Second");
    world.createObject("C").addComponent<Probe>(record, "C");
  });
  auto world = quietWorld(&scenes);
  world->addModule(std::make_unique<RecordingModule>(record));
  ASSERT_TRUE(world->loadSceneNow(0));
  // The unload notice comes even before the first scene, when there was nothing to unload, so a
  // module must be able to take it without a load before it.
  EXPECT_EQ(record, (Record{"sceneUnloaded", "A.create", "B.create", "A.enable", "B.enable", "sceneLoaded"}));

  // a routine started at scene start waiting for the next frame does not run in this one
  EXPECT_EQ(stepRecorded(*world, record, &drawer),
            (Record{"input", "A.start", "B.start", "physics", "A.update", "B.update", "animate", "A.late", "B.late",
                    "lateHook", "draw", "endOfFrameHook", "endRoutine@1"}));

  // B asked to go in A's update still updates in this frame; the removal
  // comes before the scene change, which comes last
  EXPECT_EQ(stepRecorded(*world, record, &drawer),
            (Record{"input",     "physics",   "A.update",   "B.update",  "animate",        "A.late",
                    "B.late",    "lateHook",  "timed@2",    "draw",      "endOfFrameHook", "endRoutine@2",
                    "B.disable", "B.destroy", "A.disable",  "A.destroy", "sceneUnloaded",  "build Second",
                    "C.create",  "C.enable",  "sceneLoaded"}));
  EXPECT_EQ(world->sceneName(), "Second");
  EXPECT_EQ(world->sceneBuildIndex(), 1);

  // A's routines went with it
  EXPECT_EQ(stepRecorded(*world, record, &drawer), (Record{"input", "C.start", "physics", "C.update", "animate",
                                                           "C.late", "lateHook", "draw", "endOfFrameHook"}));
  // Removing the component that started the routines also removes them from the world's list.
  EXPECT_EQ(world->routines().liveCount(), 0u);
}

// Hiding the parent before the build ends holds back the creation of its components and those of
// its child, not merely their switch-on.
TEST(Lifecycle, ComponentsOfAnInactiveObjectWaitForItsActivation) {
  Record record;
  Object* hidden = nullptr;
  engine::SceneTable scenes;
  scenes.add(0, "First", [&](World& world) {
    hidden = &world.createObject("Hidden");
    hidden->addComponent<Probe>(record, "H");
    world.createObject("HiddenChild", hidden).addComponent<Probe>(record, "HC");
    hidden->setActive(false);
    auto& shower = world.createObject("Shower").addComponent<Probe>(record, "S");
    shower.on["update"] = [&](Probe& self) {
      if (self.time().frameCount == 2) hidden->setActive(true);
    };
  });
  auto world = quietWorld(&scenes);
  ASSERT_TRUE(world->loadSceneNow(0));
  EXPECT_EQ(record, (Record{"S.create", "S.enable"}));
  EXPECT_EQ(stepRecorded(*world, record), (Record{"S.start", "S.update", "S.late"}));

  // On activation each component is created and switched on before the next one, parent first; a
  // scene load instead finishes all creations before the first switch-on. The hidden pair does not
  // update yet, because its start is still due.
  EXPECT_EQ(stepRecorded(*world, record),
            (Record{"S.update", "H.create", "H.enable", "HC.create", "HC.enable", "S.late"}));
  // H and HC run ahead of S, although they were switched on later: the order follows when the
  // components were added.
  EXPECT_EQ(stepRecorded(*world, record),
            (Record{"H.start", "HC.start", "H.update", "HC.update", "S.update", "H.late", "HC.late", "S.late"}));

  // Hiding takes effect within the call and reaches the child object too, so the record is checked
  // without a step.
  record.clear();
  hidden->setActive(false);
  EXPECT_EQ(record, (Record{"H.disable", "HC.disable"}));
  EXPECT_EQ(stepRecorded(*world, record), (Record{"S.update", "S.late"}));

  // shown again: switched on, but neither created nor started a second time
  record.clear();
  hidden->setActive(true);
  EXPECT_EQ(record, (Record{"H.enable", "HC.enable"}));
  EXPECT_EQ(stepRecorded(*world, record), (Record{"H.update", "HC.update", "S.update", "H.late", "HC.late", "S.late"}));
}

// Hiding and showing with no frame in between must not let the routine slip through: it ends when
// the object is hidden, and showing the object does not bring it back.
TEST(Lifecycle, HidingAnObjectEndsItsRoutinesEvenWhenShownAgainInTheSameFrame) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Blinker");
  auto& probe = object.addComponent<Probe>(record, "B");
  probe.startRoutine(everyFrame(&record, world.get(), "tick"));
  world->step(kDt);
  ASSERT_TRUE(has(record, "tick@1"));

  object.setActive(false);
  object.setActive(true);
  record.clear();
  for (int i = 0; i < 3; ++i) world->step(kDt);

  // Finding "tick" at position 0 means that the line begins with it, so this looks for any run of
  // the old routine, whatever its frame number.
  for (const std::string& line : record) EXPECT_EQ(line.rfind("tick", 0), std::string::npos) << line;
  EXPECT_EQ(world->routines().liveCount(), 0u);
  // a routine started after showing it again runs
  probe.startRoutine(everyFrame(&record, world.get(), "again"));
  // One step before the hiding and three after it make this frame 5, the number expected in the
  // record.
  world->step(kDt);
  EXPECT_TRUE(has(record, "again@5"));
}

// The counterpart of hiding the object: switching off just the component stops its update and late
// steps, while its routines run on.
TEST(Lifecycle, SwitchedOffComponentStopsUpdatingButKeepsItsRoutines) {
  Record record;
  auto world = quietWorld();
  auto& probe = world->createObject("P").addComponent<Probe>(record, "P");
  // A routine begun in the start step of frame 1 first runs in frame 2, so the two steps below
  // bring it to where frame 3 is next.
  probe.on["start"] = [&world](Probe& self) { self.startRoutine(everyFrame(&self.record(), world.get(), "tick")); };
  world->step(kDt);
  world->step(kDt);

  record.clear();
  probe.setEnabled(false);
  EXPECT_EQ(record, (Record{"P.disable"}));
  EXPECT_EQ(stepRecorded(*world, record), (Record{"tick@3"}));
  EXPECT_EQ(stepRecorded(*world, record), (Record{"tick@4"}));

  record.clear();
  probe.setEnabled(true);
  EXPECT_EQ(record, (Record{"P.enable"}));
  // The component has been started before, so it updates in the first frame after the switch-on.
  // The routine runs after the late step.
  EXPECT_EQ(stepRecorded(*world, record), (Record{"P.update", "P.late", "tick@5"}));
}

TEST(Lifecycle, AComponentShownAgainDuringTheUpdatesStepsInThatFrameOnlyWhenItComesLater) {
  // The frame walks only components that are switched on; one shown again
  // in the middle of the walk goes back in at its place in creation order.
  struct Case {
    std::string shower;
    std::string shown;
    Record frame;  // the frame in which it is shown: switch-ons and updates
  };
  // When the shown component comes after the one showing it, the walk still reaches it in that
  // frame. When it comes before, as with B showing A, its place has been passed: it is switched on
  // but updates only from the next frame.
  const std::vector<Case> cases = {
      {"B", "C", {"A.update", "B.update", "C.enable", "C.update"}},
      {"A", "B", {"A.update", "B.enable", "B.update", "C.update"}},
      {"B", "A", {"B.update", "A.enable", "C.update"}},
      {"C", "B", {"A.update", "C.update", "B.enable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shower + " shows " + c.shown);
    Record record;
    auto world = quietWorld();
    std::map<std::string, Probe*> probes;
    for (const char* label : {"A", "B", "C"})
      probes[label] = &world->createObject(label).addComponent<Probe>(record, label);
    world->step(kDt);
    // Hidden for two whole frames, so that it has really left the walk and must be put back in,
    // rather than simply still being there.
    probes[c.shown]->object().setActive(false);
    world->step(kDt);  // it leaves the walk at the end of this frame
    world->step(kDt);

    Object& shown = probes[c.shown]->object();
    probes[c.shower]->on["update"] = [&shown](Probe& self) {
      shown.setActive(true);
      self.on.erase("update");
    };
    // Steps one frame and keeps only updates and switch-ons, leaving the late steps out of the
    // comparison.
    auto stepsOf = [&] {
      Record steps;
      for (const std::string& line : stepRecorded(*world, record))
        if (line.ends_with(".update") || line.ends_with(".enable")) steps.push_back(line);
      return steps;
    };
    EXPECT_EQ(stepsOf(), c.frame);
    // From the following frame on, the shown component is back at its old place, whichever one
    // showed it.
    EXPECT_EQ(stepsOf(), (Record{"A.update", "B.update", "C.update"}));
  }
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Host");
  auto& host = object.addComponent<Probe>(record, "A");
  world->createObject("Later").addComponent<Probe>(record, "L");
  host.on["update"] = [](Probe& self) {
    // The new component joins the object that is being updated, in the middle of the walk over the
    // components.
    if (self.time().frameCount == 2) self.object().addComponent<Probe>(self.record(), "N");
  };
  world->step(kDt);

  // created and switched on at once, but not updated in the frame it came in
  EXPECT_EQ(stepRecorded(*world, record), (Record{"A.update", "N.create", "N.enable", "L.update", "A.late", "L.late"}));
  // N updates after L although it sits on the same object as A: the order goes by when a component
  // was added, not by object.
  EXPECT_EQ(stepRecorded(*world, record),
            (Record{"N.start", "A.update", "L.update", "N.update", "A.late", "L.late", "N.late"}));
}

TEST(Lifecycle, ComponentRemovedBeforeItsStartIsNeverStarted) {
  // Several wait for their start at once, so that the starts have an order
  // to be put in; their memory is gone by the time the starts are due.
  auto addDoomed = [](World& world, Record& record) -> Object& {
    Object& doomed = world.createObject("Doomed");
    for (const char* label : {"D1", "D2", "D3"}) doomed.addComponent<Probe>(record, label);
    return doomed;
  };
  // Makes an action that adds the three components in the first update and removes them in that
  // same update, at once or at the end of the frame. The flag is captured by value because the
  // action runs after this call has returned.
  auto removedInTheFrameItCame = [&addDoomed](bool now) {
    return [&addDoomed, now](World& world, Record& record) {
      auto& host = world.createObject("Host").addComponent<Probe>(record, "H");
      host.on["update"] = [&addDoomed, now](Probe& self) {
        // Without this check the second step would add and remove another set.
        if (self.time().frameCount != 1) return;
        Object& doomed = addDoomed(self.world(), self.record());
        if (now)
          self.world().destroyNow(doomed);
        else
          self.world().destroy(doomed);
      };
    };
  };
  struct Case {
    const char* name;
    std::function<void(World&, Record&)> act;
  };
  const Case cases[] = {
      {"added and removed in one frame", removedInTheFrameItCame(false)},
      {"added and removed at once in one frame", removedInTheFrameItCame(true)},
      {"scene replaced before the first frame",
       [](World& world, Record&) {
         // The first scene's components are created and switched on by the load, but no frame runs
         // before the second load removes them, so their starts are still due.
         world.loadSceneNow("First");
         world.loadSceneNow("Next");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record record;
    engine::SceneTable scenes;
    scenes.add(0, "First", [&](World& world) { addDoomed(world, record); });
    scenes.add(1, "Next", [&](World& world) { world.createObject("N").addComponent<Probe>(record, "N"); });
    auto world = quietWorld(&scenes);

    // Two steps are needed: in the cases that add during an update, the first adds and removes the
    // components and the second is when they would have been started.
    c.act(*world, record);
    world->step(kDt);
    world->step(kDt);

    for (const char* start : {"D1.start", "D2.start", "D3.start"}) EXPECT_FALSE(has(record, start)) << start;
    EXPECT_EQ(world->find("Doomed"), nullptr);
  }
}

// Outside a build, creation and switch-on both happen before addComponent() returns; an open build
// scope holds them back.
TEST(Lifecycle, ComponentAddedOutsideABuildIsCreatedAtOnce) {
  Record record;
  auto world = quietWorld();
  world->createObject("Loose").addComponent<Probe>(record, "L");
  EXPECT_EQ(record, (Record{"L.create", "L.enable"}));

  record.clear();
  {
    World::BuildScope build(*world);
    Object& built = world->createObject("Built");
    built.addComponent<Probe>(record, "B1");
    built.addComponent<Probe>(record, "B2");
    EXPECT_TRUE(record.empty());
  }
  // Closing the scope runs the steps in two passes, as at a scene load: both creations, then both
  // switch-ons.
  EXPECT_EQ(record, (Record{"B1.create", "B2.create", "B1.enable", "B2.enable"}));
}

}  // namespace
}  // namespace core_test
