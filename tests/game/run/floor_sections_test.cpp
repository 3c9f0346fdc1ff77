// The floor sections that shake after repeated misses, and the stairs of the
// first floors with their fail animations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/run/floor_pathway.h"
#include "game/run/move_upwards.h"
#include "game/run/set_animations_floors.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"

namespace run_test {
namespace {

using game::MoveUpwards;
using game::Shoot;

constexpr float kDt = 1.0f / 60.0f;

// Declares the triggers but no transitions, so the animator stays in its one state and serves as a
// counter of what was set.
engine::AnimatorDef triggerOnly(const std::vector<std::string>& triggers) {
  engine::AnimatorDef def;
  def.state("Idle");
  for (const std::string& trigger : triggers) def.triggerParam(trigger);
  return def;
}

// Holds a world without a scene table; the tests create their objects by hand and write the static
// floor and miss counters themselves in place of real shots.
class SectionsAndStairs : public ::testing::Test {
 protected:
  // Tests with a table of cases call this again inside their loop. That replaces the world and
  // clears the static counters, so one case cannot influence the next.
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::World::Options options;
    options.echoLog = false;
    world_ = std::make_unique<engine::World>(nullptr, options);
    world_->log().setCapture(true);
  }
  void TearDown() override { game::resetSharedRunFlags(); }

  // The default tag marks the object as a floor section; another tag makes an object that must be
  // ignored whatever its name.
  engine::Animator& section(const std::string& name, const std::string& tag = "floors") {
    engine::Object& object = world_->createObject(name);
    object.setTag(tag);
    return object.addComponent<engine::Animator>(triggerOnly({"moveFloor"}));
  }
  int moves(const std::string& name) {
    return world_->find(name)->getComponent<engine::Animator>()->triggerSetCount("moveFloor");
  }
  int lines(const std::string& start) {
    int count = 0;
    // A comparison adds 1 when true, so this counts the captured lines that begin with the given
    // text.
    for (const std::string& line : world_->log().captured()) count += line.starts_with(start);
    return count;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->step(kDt);
  }

  std::unique_ptr<engine::World> world_;
};

// ----- floor sections -----

TEST_F(SectionsAndStairs, TwoMissesOnASideShakeThatSidesSectionOncePerLevel) {
  // The section number is one less than the floor number, so floor 2 moves the "Floor1" sections.
  // A side shakes when its counter reaches two, once per floor, however the counter moves
  // afterwards.
  for (int number = 1; number <= 3; ++number) {
    section("Floor" + std::to_string(number) + "Left");
    section("Floor" + std::to_string(number) + "Right");
  }
  world_->createObject("Sections").addComponent<game::FloorPathway>();
  MoveUpwards::FloorNum = 2;

  Shoot::missedLeftShots = 1;
  step(3);
  EXPECT_EQ(moves("Floor1Left"), 0) << "one miss is not enough";
  Shoot::missedLeftShots = 0;  // a kill on the left
  step();
  // A miss, a kill and another miss make two misses in total, but the counter never reached 2, so
  // nothing may shake.
  Shoot::missedLeftShots = 1;
  step();
  EXPECT_EQ(moves("Floor1Left"), 0);

  Shoot::missedLeftShots = 2;
  step();
  EXPECT_EQ(moves("Floor1Left"), 1);
  // A third miss, and then a fall to zero with a new rise to two, are the two ways a second shake
  // could slip through.
  Shoot::missedLeftShots = 3;
  step(5);
  Shoot::missedLeftShots = 0;
  step();
  Shoot::missedLeftShots = 2;
  step();
  EXPECT_EQ(moves("Floor1Left"), 1) << "never again in this level";
  EXPECT_EQ(moves("Floor1Right"), 0);
  EXPECT_EQ(lines("missed right shots"), 0) << "only the right side writes its line";

  Shoot::missedRightShots = 2;
  step(3);
  EXPECT_EQ(moves("Floor1Right"), 1);
  ASSERT_EQ(lines("missed right shots"), 1);
  // The left counter still stands at 2 from the step before, which is why the line of the right
  // side reports 2 for both.
  EXPECT_EQ(world_->log().captured().back(), "missed right shots: 2   missed left shots: 2");

  // the next floor has counters of its own
  MoveUpwards::FloorNum = 3;
  // Both counters are still at 2, so the change of floor alone makes both sections of floor 3
  // shake in the next frame.
  step();
  EXPECT_EQ(moves("Floor2Left"), 1);
  EXPECT_EQ(moves("Floor2Right"), 1);
  // The sum is 1 because the earlier shake of "Floor1Left" stays counted and "Floor3Left" has not
  // moved.
  EXPECT_EQ(moves("Floor3Left") + moves("Floor1Left"), 1);
}

// A section fits when its name contains the floor number less one and the side, anywhere and in
// either order; the first fit in creation order wins. For floor 2 the number is "1", which
// "Floor10Left" and "Floor21Left" contain too. Floors 1 and 48 play nothing even when a section
// with the fitting number exists.
TEST_F(SectionsAndStairs, TheFirstSectionWhoseNameContainsTheNumberPlays) {
  struct Case {
    std::vector<std::string> names;  // tagged "floors", in creation order
    int floorNum;
    std::string plays;  // empty: none
  };
  const std::vector<Case> cases = {
      {{"Floor1Left", "Floor10Left"}, 2, "Floor1Left"},
      {{"Floor10Left", "Floor1Left"}, 2, "Floor10Left"},  // "1" is in "10"
      {{"Floor21Left", "Floor1Left"}, 2, "Floor21Left"},
      {{"Floor1Right", "Floor1Left"}, 2, "Floor1Left"},
      {{"floor1left", "Floor1Left"}, 2, "Floor1Left"},  // case matters
      {{"Left1"}, 2, "Left1"},
      {{"Floor46Left"}, 47, "Floor46Left"},
      {{"Floor0Left", "Floor1Left"}, 1, ""},
      {{"Floor47Left", "Floor1Left"}, 48, ""},
  };
  for (const Case& c : cases) {
    // A new world for the case, since sections left from the one before could be found first.
    SetUp();
    for (const std::string& name : c.names) section(name);
    // Has a fitting name but the wrong tag, so it shows that the tag is checked as well.
    section("Floor1Left_untagged", "tower");
    world_->createObject("Sections").addComponent<game::FloorPathway>();
    MoveUpwards::FloorNum = c.floorNum;
    Shoot::missedLeftShots = 2;
    step(2);
    // Checks all sections of the case, so a second one shaking along with the right one would be
    // noticed.
    for (const std::string& name : c.names) EXPECT_EQ(moves(name), name == c.plays ? 1 : 0) << name;
    EXPECT_EQ(moves("Floor1Left_untagged"), 0);
  }
}

// ----- stairs -----

class Stairs : public SectionsAndStairs {
 protected:
  // Runs the base set-up first because the objects are created in its world. Repeated calls also
  // renew the two pointers kept below, which would otherwise point into the destroyed world.
  void SetUp() override {
    SectionsAndStairs::SetUp();
    engine::AudioMixer::of(*world_).clips().add({"stairsClip", "", 1.0f});
    engine::Object& object = world_->createObject("Stairs");
    std::vector<std::string> triggers{"SecondStairs"};
    for (int n = 1; n <= 4; ++n)
      for (const char* side : {"Left", "Right"})
        triggers.push_back("SecondAttemptFail" + std::string(side) + std::to_string(n));
    // Added before the stairs component, which looks for an animator on its own object when it is
    // created.
    anime_ = &object.addComponent<engine::Animator>(triggerOnly(triggers));
    object.addComponent<engine::AudioSource>();
    stairs_ = &object.addComponent<game::SetAnimationsFloors>();
    stairs_->movingPlatformClip = "stairsClip";
    MoveUpwards::FloorNum = 1;
  }
  int count(const std::string& trigger) const { return anime_->triggerSetCount(trigger); }
  // The sum over both sides and all four numbers lets a test show that no other fail played
  // besides the expected one.
  int fails() const {
    int total = 0;
    for (int n = 1; n <= 4; ++n)
      for (const char* side : {"Left", "Right"})
        total += count("SecondAttemptFail" + std::string(side) + std::to_string(n));
    return total;
  }

  engine::Animator* anime_ = nullptr;
  game::SetAnimationsFloors* stairs_ = nullptr;
};

// The trigger number is the floor number less one: floor 2 plays number 1 and floor 5 plays number
// 4. Floors 1, 6 and 47 have no fail, however many misses there are.
TEST_F(Stairs, UnfoldAtSceneStartAndFailOnTheMissedSideOfFloorsTwoToFive) {
  step();
  EXPECT_EQ(count("SecondStairs"), 1);
  EXPECT_EQ(stairs_->anime.get(), anime_) << "its own, found when created";
  struct Case {
    int floorNum;
    bool left;
    const char* trigger;  // empty: none
  };
  for (Case c : {Case{1, true, ""}, Case{2, true, "SecondAttemptFailLeft1"}, Case{2, false, "SecondAttemptFailRight1"},
                 Case{3, true, "SecondAttemptFailLeft2"}, Case{3, false, "SecondAttemptFailRight2"},
                 Case{4, true, "SecondAttemptFailLeft3"}, Case{4, false, "SecondAttemptFailRight3"},
                 Case{5, true, "SecondAttemptFailLeft4"}, Case{5, false, "SecondAttemptFailRight4"}, Case{6, true, ""},
                 Case{6, false, ""}, Case{47, true, ""}}) {
    // The counters and the wait of the case before must be gone, so each case gets new stairs,
    // which unfold in the frame that follows.
    SetUp();
    step();
    MoveUpwards::FloorNum = c.floorNum;
    (c.left ? Shoot::missedLeftShots : Shoot::missedRightShots) = 1;
    step(2);
    EXPECT_EQ(fails(), 0) << c.floorNum << " after one miss";
    (c.left ? Shoot::missedLeftShots : Shoot::missedRightShots) = 2;
    // Half a second leaves time for an unwanted second fail to show, yet stays far below the ten
    // seconds after which a replay is right.
    step(30);
    const bool some = *c.trigger != '\0';
    EXPECT_EQ(fails(), some ? 1 : 0) << c.floorNum << (c.left ? " left" : " right");
    if (some) {
      EXPECT_EQ(count(c.trigger), 1) << c.trigger;
    }
  }
}

TEST_F(Stairs, MissesThatStandReplayTheFailEveryTenSeconds) {
  step();
  MoveUpwards::FloorNum = 3;
  Shoot::missedRightShots = 2;
  step();
  EXPECT_EQ(count("SecondAttemptFailRight2"), 1);
  // This counter holds back further plays while the misses stand; the reset after ten seconds
  // clears it and lets the fail play again.
  EXPECT_EQ(stairs_->attemptRight1, 1);
  const int framesToReset = 600;  // ten seconds
  // Checks at 597 and then 602 frames after the fail, a few on either side of 600, so that small
  // rounding in the added frame times does not matter.
  step(framesToReset - 3);
  EXPECT_EQ(count("SecondAttemptFailRight2"), 1);
  step(5);
  EXPECT_EQ(count("SecondAttemptFailRight2"), 2);

  // a reset clears every counter: a fail on the other side, five seconds
  // into this one's wait, plays again when this one's wait is over
  step(300);
  // With the right side back at zero, the left side alone can play from here on.
  Shoot::missedRightShots = 0;
  Shoot::missedLeftShots = 2;
  step();
  EXPECT_EQ(count("SecondAttemptFailLeft2"), 1);
  // Since the first fail, 602 + 300 + 1 + 290 = 1193 frames have passed, just short of the second
  // reset near 1200. The next twenty lead to 1213 and past it, though the left fail is then only
  // 310 frames old.
  step(290);
  EXPECT_EQ(count("SecondAttemptFailLeft2"), 1);
  step(20);
  EXPECT_EQ(count("SecondAttemptFailLeft2"), 2) << "five seconds early";
  // The reset cleared the right counter too, but without standing misses on that side there is
  // nothing to replay.
  EXPECT_EQ(count("SecondAttemptFailRight2"), 2);
}

// Sends the call by name, as an animation would, and needs no frame in between. The count is tied
// to the "Stairs" object, so the sound has to come from the source on it.
TEST_F(Stairs, TheAnimationsSoundCallPlaysTheMovingStairs) {
  EXPECT_TRUE(stairs_->onMessage("PlaySound"));
  EXPECT_EQ(engine::AudioMixer::of(*world_).playCount("stairsClip", "Stairs"), 1u);
}

}  // namespace
}  // namespace run_test
