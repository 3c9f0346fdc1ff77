// Stored references read empty once their target is gone, however they were
// copied, and never dangle (the sanitizer build checks the latter).

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Component;
using engine::Object;
using engine::Ref;
using engine::World;

// Ten steps make about one second of game time, so the 0.2f delay below comes due around the
// second step.
constexpr float kDt = 0.1f;

/// Every way the game stores a reference to one object and its component.
struct HeldRefs {
  Ref<Object> object;
  Ref<Object> copied;
  Ref<Object> assigned;
  Ref<Object> movedTo;
  Ref<Probe> probe;
  Ref<Component> component;
  Ref<Component> widened;

  // The initialiser list relies on declaration order: object is built before copied reads it. The
  // body adds copy assignment, move assignment and conversion to a base type, so each member
  // reaches the target by a different path.
  HeldRefs(Object& target, Probe& probeOf) : object(target.ref()), copied(object), probe(probeOf.refAs<Probe>()) {
    assigned = copied;
    Ref<Object> temporary = target.ref();
    movedTo = std::move(temporary);
    component = probeOf.ref();
    widened = probe;
  }

  // Compares addresses only and never follows the pointers, so nullptr may be passed once the
  // target is gone. The two base-type references are compared with a Probe pointer, which converts
  // to Component.
  void expectTarget(const Object* target, const Probe* probeOf) const {
    EXPECT_EQ(object.get(), target);
    EXPECT_EQ(copied.get(), target);
    EXPECT_EQ(assigned.get(), target);
    EXPECT_EQ(movedTo.get(), target);
    EXPECT_EQ(probe.get(), probeOf);
    EXPECT_EQ(component.get(), probeOf);
    EXPECT_EQ(widened.get(), probeOf);
  }

  void expectEmpty() const {
    expectTarget(nullptr, nullptr);
    EXPECT_FALSE(object);
    EXPECT_TRUE(probe == nullptr);
    // Called by name, because writing object-> would need a member access and so would dereference
    // the null result.
    EXPECT_EQ(object.operator->(), nullptr);
  }
};

TEST(References, ReadEmptyAfterEveryKindOfRemoval) {
  struct Case {
    const char* name;
    // Takes the owning pointer itself, not the world, because the last case has to reset it.
    std::function<void(std::unique_ptr<World>&, Object& target)> remove;
  };
  const Case cases[] = {
      {"destroy",
       [](auto& world, Object& target) {
         world->destroy(target);
         world->step(kDt);
       }},
      {"destroy now", [](auto& world, Object& target) { world->destroyNow(target); }},
      {"delayed destroy",
       [](auto& world, Object& target) {
         world->destroy(target, 0.2f);
         // Two steps of 0.1f add up to the 0.2f delay; the third leaves room for rounding.
         for (int i = 0; i < 3; ++i) world->step(kDt);
       }},
      {"parent destroyed",
       [](auto& world, Object& target) {
         world->destroy(*target.parent());
         world->step(kDt);
       }},
      {"scene change", [](auto& world, Object&) { world->loadSceneNow("Other"); }},
      {"world gone", [](auto& world, Object&) { world.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record record;
    engine::SceneTable scenes;
    scenes.add(1, "Other", [](World& world) { world.createObject("Other"); });
    auto world = quietWorld(&scenes);
    Object& parent = world->createObject("Parent");
    Object& target = world->createObject("Target", &parent);
    auto& probe = target.addComponent<Probe>(record, "T");
    world->step(kDt);
    HeldRefs refs(target, probe);
    refs.expectTarget(&target, &probe);

    // After this call target, parent and probe may refer to freed memory, so the checks below go
    // through the stored references alone.
    c.remove(world, target);

    refs.expectEmpty();
    // and they stay safe to copy and drop after the world is gone
    world.reset();
    // The copies are made from references whose world no longer exists, so whatever they consult
    // to read as empty has to outlive the world.
    HeldRefs later = refs;
    later.expectEmpty();
  }
}

TEST(References, MovedFromReferenceIsEmptyAndTheMoveTargetHoldsOn) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Target");
  Ref<Object> original = object.ref();
  Ref<Object> moved(std::move(original));
  // Reading a moved-from reference is deliberate: Ref is expected to leave its source empty, both
  // here and after the move assignment below.
  EXPECT_FALSE(original);
  EXPECT_EQ(moved.get(), &object);

  Ref<Object> assignedTo;
  assignedTo = std::move(moved);
  EXPECT_FALSE(moved);
  EXPECT_EQ(assignedTo.get(), &object);

  // destroyNow needs no step, so the reference must read empty on the very next line.
  world->destroyNow(object);
  EXPECT_FALSE(assignedTo);
}

TEST(References, RemovingAComponentEmptiesOnlyItsReferences) {
  Record record;
  auto world = quietWorld();
  Object& object = world->createObject("Host");
  auto& probe = object.addComponent<Probe>(record, "P");
  Ref<Probe> probeRef = probe.refAs<Probe>();
  Ref<Object> objectRef = object.ref();

  world->destroy(probe);
  world->step(kDt);

  EXPECT_FALSE(probeRef);
  EXPECT_EQ(objectRef.get(), &object);
  // the component's memory is gone by now; the reference must not care
  for (int i = 0; i < 3; ++i) world->step(kDt);
  EXPECT_EQ(probeRef.get(), nullptr);
}

TEST(References, KeptAliveObjectStaysReferencedAcrossASceneChange) {
  Record record;
  engine::SceneTable scenes;
  scenes.add(0, "A", [](World& world) { world.createObject("Scenery"); });
  scenes.add(1, "B", [](World&) {});
  auto world = quietWorld(&scenes);
  ASSERT_TRUE(world->loadSceneNow(0));
  Object& kept = world->createObject("Kept");
  auto& probe = kept.addComponent<Probe>(record, "K");
  world->keepAlive(kept);
  Ref<Object> keptRef = kept.ref();
  Ref<Probe> probeRef = probe.refAs<Probe>();
  // find succeeds because scene 0 was loaded above and its builder creates Scenery. This object is
  // the contrast to the kept one: it shows that the scene change did clear the old scene.
  Ref<Object> sceneryRef = world->find("Scenery")->ref();

  ASSERT_TRUE(world->loadSceneNow(1));

  EXPECT_EQ(keptRef.get(), &kept);
  EXPECT_EQ(probeRef.get(), &probe);
  EXPECT_FALSE(sceneryRef);
}

}  // namespace
}  // namespace core_test
