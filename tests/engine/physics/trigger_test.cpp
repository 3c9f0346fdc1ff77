#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using engine::BodyType;
using engine::BoxColliderDef;
using engine::Object;
using engine::RigidbodyDef;
using physics_test::kFrame;
using physics_test::PhysicsTest;
using physics_test::TriggerProbe;
using Entry = TriggerProbe::Entry;
using Names = std::vector<std::string>;

constexpr float kPace = 0.25f;  // units a mover covers per frame

// Moves its object kPace along +x in every per-frame step.
class WalkInUpdate : public engine::Component {
 public:
  void onUpdate() override { transform().translate({kPace, 0, 0}); }
};

// Moves its object kPace along +x from a timed routine, once a frame.
class WalkInRoutine : public engine::Component {
 public:
  void onStart() override { startRoutine(walk()); }

 private:
  engine::Routine walk() {
    for (;;) {
      co_await engine::NextFrame{};
      transform().translate({kPace, 0, 0});
    }
  }
};

// The volume spans x 4..6 and y -1..1. A half-unit body starts at x = 0.1
// and walks right at kPace a frame: after the move of frame 15 it is at
// x = 3.85, its right edge in the volume, so the physics of frame 16 is the
// first to see the overlap. By frame 26 it is through and out again.
class TriggerEntry : public PhysicsTest {
 protected:
  void SetUp() override {
    Object& volume = box("volume", {5, 0, 0}, {.size = {2, 2}, .isTrigger = true});
    volumeProbe = &volume.addComponent<TriggerProbe>();
  }

  Object& walker(const RigidbodyDef* body) {
    Object& object = box("walker", {0.1f, 0, 0}, {.size = {0.5f, 0.5f}});
    if (body) object.addComponent<engine::Rigidbody>(*body);
    walkerProbe = object.addComponent<TriggerProbe>().refAs<TriggerProbe>();
    return object;
  }

  TriggerProbe* volumeProbe = nullptr;
  engine::Ref<TriggerProbe> walkerProbe;  // empty once the walker is removed
};

TEST_F(TriggerEntry, EveryKindOfMovedBodyEntersOnceAndBothSidesHearIt) {
  const RigidbodyDef kinematic{.type = BodyType::Kinematic};
  const RigidbodyDef floating{.gravityScale = 0};
  const RigidbodyDef falling{};  // moved by the script, pulled down between moves
  struct Case {
    const char* label;
    const RigidbodyDef* body;  // nullptr: a collider on a static body
    std::function<void(Object&)> drive;
    std::uint64_t firstSeen;  // frame, counted from the row's start
  };
  const Case cases[] = {
      {"kinematic body, per-frame step", &kinematic, [](Object& o) { o.addComponent<WalkInUpdate>(); }, 16},
      {"dynamic body without gravity, per-frame step", &floating, [](Object& o) { o.addComponent<WalkInUpdate>(); },
       16},
      {"dynamic body with gravity, per-frame step", &falling, [](Object& o) { o.addComponent<WalkInUpdate>(); }, 16},
      {"static collider, per-frame step", nullptr, [](Object& o) { o.addComponent<WalkInUpdate>(); }, 16},
      // the routine's first step comes one frame later than the first update
      {"static collider, timed routine", nullptr, [](Object& o) { o.addComponent<WalkInRoutine>(); }, 17},
      {"kinematic body, timed routine", &kinematic, [](Object& o) { o.addComponent<WalkInRoutine>(); }, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::uint64_t start = world.time().frameCount;
    Object& moving = walker(c.body);
    c.drive(moving);
    run(40);
    EXPECT_EQ(volumeProbe->entries, (std::vector<Entry>{{"walker", start + c.firstSeen}}));
    EXPECT_EQ(walkerProbe->entries, (std::vector<Entry>{{"volume", start + c.firstSeen}}));
    world.destroyNow(moving);
    volumeProbe->entries.clear();
  }
}

TEST_F(TriggerEntry, ABodyPlacedByAScriptBetweenFramesEntersOncePerVisit) {
  Object& moving = walker(nullptr);
  const float visits[] = {5, 5, 5, 20, 20, 5.5f, 5.5f, 20, 0.1f, 4.5f};
  for (float x : visits) {
    moving.transform().setPosition({x, 0, 0});
    run(1);
  }
  // in at frames 1, 6 and 10; the frames spent inside add nothing
  EXPECT_EQ(volumeProbe->entries, (std::vector<Entry>{{"walker", 1}, {"walker", 6}, {"walker", 10}}));
  EXPECT_EQ(walkerProbe->names(), (Names{"volume", "volume", "volume"}));
}

TEST_F(PhysicsTest, ARoundVolumeCountsOnlyWhatIsInsideTheRound) {
  Object& volume = circle("volume", {5, 0, 0}, {.radius = 1, .isTrigger = true});
  auto& probe = volume.addComponent<TriggerProbe>();
  // a small box in the corner of the circle's bounding square: its nearest
  // corner (5.75, 0.75) is 1.06 from the centre
  Object& pebble = box("pebble", {5.85f, 0.85f, 0}, {.size = {0.2f, 0.2f}});
  run(2);
  EXPECT_TRUE(probe.entries.empty());
  pebble.transform().setPosition({5.7f, 0.7f, 0});  // nearest corner 0.85 from the centre
  run(1);
  EXPECT_EQ(probe.names(), Names{"pebble"});
}

TEST_F(TriggerEntry, ABodyFallingUnderGravityEnters) {
  Object& ball = circle("ball", {5, 6, 0}, {.radius = 0.25f});
  ball.addComponent<engine::Rigidbody>();
  run(90);
  EXPECT_EQ(volumeProbe->names(), Names{"ball"});
  EXPECT_LT(ball.transform().position().y, -1.0f);  // it fell through, nothing stopped it
}

TEST_F(TriggerEntry, ATriggerMovedOntoASleepingBodyReportsIt) {
  box("floor", {20, -2, 0}, {.size = {10, 1}});  // its top at y = -1.5
  Object& crate = box("crate", {20, -1.2f, 0}, {.size = {0.5f, 0.5f}});
  auto& body = crate.addComponent<engine::Rigidbody>();
  auto& crateProbe = crate.addComponent<TriggerProbe>();
  run(120);
  // Box2D zeroes the velocity of a body it puts to sleep
  ASSERT_EQ(body.velocity(), glm::vec2(0.0f));
  ASSERT_TRUE(volumeProbe->entries.empty());
  // from y = -1.2 to 0.8: over the crate's top, clear of the floor
  world.find("volume")->transform().setPosition({20, -0.2f, 0});
  run(2);
  EXPECT_EQ(volumeProbe->names(), Names{"crate"});
  EXPECT_EQ(crateProbe.names(), Names{"volume"});
}

TEST_F(TriggerEntry, OnlySwitchedOnComponentsHearIt) {
  auto& second = world.find("volume")->addComponent<TriggerProbe>();
  auto& switchedOff = world.find("volume")->addComponent<TriggerProbe>();
  switchedOff.setEnabled(false);
  walker(nullptr).transform().setPosition({5, 0, 0});
  run(1);
  EXPECT_EQ(volumeProbe->names(), Names{"walker"});
  EXPECT_EQ(second.names(), Names{"walker"});
  EXPECT_TRUE(switchedOff.entries.empty());
}

TEST_F(TriggerEntry, TwoOverlappingTriggersHearEachOtherOnce) {
  Object& other = box("other", {5.5f, 0, 0}, {.isTrigger = true});
  auto& otherProbe = other.addComponent<TriggerProbe>();
  run(3);
  EXPECT_EQ(volumeProbe->names(), Names{"other"});
  EXPECT_EQ(otherProbe.names(), Names{"volume"});
}

TEST_F(TriggerEntry, NoEntryForABodyThatIsGoneOrSwitchedOff) {
  struct Case {
    const char* label;
    std::function<void(Object& moving, Object& volume)> change;
  };
  const Case cases[] = {
      {"removed at once", [](Object& m, Object&) { m.world().destroyNow(m); }},
      {"switched off", [](Object& m, Object&) { m.setActive(false); }},
      {"its collider switched off",
       [](Object& m, Object&) { m.getComponent<engine::BoxCollider>()->setEnabled(false); }},
      {"the volume switched off", [](Object&, Object& v) { v.setActive(false); }},
      {"the volume's collider made solid",
       [](Object&, Object& v) { v.getComponent<engine::BoxCollider>()->setTrigger(false); }},
  };
  Object& volume = *world.find("volume");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Object& moving = walker(nullptr);
    engine::Ref<Object> movingRef = moving.ref();
    moving.transform().setPosition({5, 0, 0});
    c.change(moving, volume);
    run(3);
    EXPECT_TRUE(volumeProbe->entries.empty());
    EXPECT_TRUE(!walkerProbe || walkerProbe->entries.empty());
    if (Object* left = movingRef.get()) world.destroyNow(*left);
    volume.setActive(true);
    volume.getComponent<engine::BoxCollider>()->setTrigger(true);
  }
}

// Removes or hides the object it hears about, as a trigger that destroys
// what enters it.
class DoAwayWithWhatEnters : public engine::Component {
 public:
  explicit DoAwayWithWhatEnters(bool remove) : remove_(remove) {}
  void onTriggerEnter(Object& other) override {
    if (remove_)
      world().destroyNow(other);
    else
      other.setActive(false);
  }

 private:
  bool remove_;
};

TEST_F(TriggerEntry, AnObjectDoneAwayWithByAnEarlierListenerHearsNothingMore) {
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "removed at once" : "switched off");
    Object& volume = *world.find("volume");
    // the probe added in SetUp hears first, then the remover, then `late`;
    // the walker's own probe would come last
    auto& remover = volume.addComponent<DoAwayWithWhatEnters>(remove);
    auto& late = volume.addComponent<TriggerProbe>();
    Object& moving = walker(nullptr);
    engine::Ref<Object> movingRef = moving.ref();
    moving.transform().setPosition({5, 0, 0});
    run(1);
    EXPECT_EQ(volumeProbe->names(), Names{"walker"});
    EXPECT_TRUE(late.entries.empty());
    EXPECT_TRUE(!walkerProbe || walkerProbe->entries.empty());
    EXPECT_EQ(static_cast<bool>(movingRef), !remove);
    run(2);
    EXPECT_EQ(volumeProbe->names(), Names{"walker"});

    if (Object* left = movingRef.get()) world.destroyNow(*left);
    world.destroyNow(remover.object());  // the volume goes too; make a fresh one
    SetUp();
  }
}

TEST_F(TriggerEntry, SwitchingBackOnInsideTheVolumeIsANewEntry) {
  Object& moving = walker(nullptr);
  moving.transform().setPosition({5, 0, 0});
  run(2);
  moving.setActive(false);
  run(2);
  moving.setActive(true);
  run(2);
  EXPECT_EQ(volumeProbe->entries, (std::vector<Entry>{{"walker", 1}, {"walker", 5}}));
}

TEST_F(TriggerEntry, AFrozenClockReportsNothingUntilItRunsAgain) {
  Object& moving = walker(nullptr);
  world.time().timeScale = 0.0f;
  moving.transform().setPosition({5, 0, 0});
  run(3);
  EXPECT_TRUE(volumeProbe->entries.empty());
  world.time().timeScale = 1.0f;
  run(1);
  EXPECT_EQ(volumeProbe->entries, (std::vector<Entry>{{"walker", 4}}));
}

}  // namespace
