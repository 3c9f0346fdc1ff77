// Triggers, flags, floats and clip ends moving an animator between states.

#include <string>
#include <vector>

#include "anim_test_support.h"

namespace {

using anim_test::AnimTest;
using anim_test::kFrame;
using engine::Animator;
using engine::AnimatorDef;
using engine::ClipDef;

// An enemy: idles, walks while "moveSpeed" is above 0.1, attacks on
// "Attack" from Idle only, and goes back to Idle when the attack clip ends.
AnimatorDef enemyDef() {
  // Idle is declared first and startIn is not called, so an animator built from this begins in
  // Idle.
  AnimatorDef def;
  // A single key at the origin still writes the position, so coming back from Walk or Attack puts
  // the object back at zero.
  def.state("Idle").clip(ClipDef{}.position({{0, {0, 0, 0}}}));
  def.state("Walk").clip(ClipDef{}.position({{0, {0, 0, 0}}, {1, {1, 0, 0}}}).loop());
  def.state("Attack").clip(ClipDef{}.position({{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}}));
  // Declared ahead of the Walk transition, so when the trigger and a high "moveSpeed" hold in the
  // same frame, the attack wins.
  def.transition("Idle", "Attack").onTrigger("Attack");
  def.transition("Attack", "Idle").onClipEnd();
  def.transition("Idle", "Walk").whenGreater("moveSpeed", 0.1f);
  // Both comparisons are strict, so at exactly 0.1 neither transition holds and the current state
  // is kept.
  def.transition("Walk", "Idle").whenLess("moveSpeed", 0.1f);
  return def;
}

// ---- triggers --------------------------------------------------------------

TEST_F(AnimTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator& anim = panel.addComponent<Animator>(enemyDef());
  anim.setTrigger("Attack");
  anim.setTrigger("Attack");  // twice before the step: still one attack
  EXPECT_TRUE(anim.isPending("Attack"));

  frames(1);
  EXPECT_EQ(anim.currentState(), "Attack");
  EXPECT_FALSE(anim.isPending("Attack"));
  // The count is of setTrigger calls, not attacks: two calls merged into one pending trigger, and
  // taking it did not lower the count.
  EXPECT_EQ(anim.triggerSetCount("Attack"), 2);

  // nothing left to take: the attack ends in Idle and stays there
  frames(60);
  // 60 frames are 1 s. The 0.5 s attack ends about halfway, and a second attack begun then would
  // still be playing here, so Idle rules it out.
  EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(AnimTest, TriggerStaysPendingWhileNoTransitionOfThePlayingStateUsesIt) {
  Animator& anim = panel.addComponent<Animator>(enemyDef());
  anim.setTrigger("Attack");
  frames(1);
  ASSERT_EQ(anim.currentState(), "Attack");

  // Attack has no transition on "Attack": the trigger waits for Idle
  anim.setTrigger("Attack");
  // Ten frames are about 0.17 s, well inside the 0.5 s clip, so the attack cannot have ended yet.
  frames(10);
  EXPECT_EQ(anim.currentState(), "Attack");
  EXPECT_TRUE(anim.isPending("Attack"));

  // 0.5 s clip: back in Idle when it ends, where the trigger is taken at once
  const std::uint64_t again = frameWhen([&] { return !anim.isPending("Attack"); });
  EXPECT_NE(again, 0u);
  EXPECT_EQ(anim.currentState(), "Attack");
  // The state name alone could still mean the first attack. A time below one frame shows that
  // Attack was entered anew.
  EXPECT_LT(anim.stateTime(), kFrame);
  EXPECT_EQ(anim.triggerSetCount("Attack"), 2);
}

TEST_F(AnimTest, ResetTriggerWithdrawsItButKeepsTheCount) {
  Animator& anim = panel.addComponent<Animator>(enemyDef());
  anim.setTrigger("Attack");
  anim.resetTrigger("Attack");
  // Stepping gives the Idle to Attack transition its chance, which shows that the withdrawn
  // trigger is really gone and not just hidden from isPending.
  frames(3);
  EXPECT_EQ(anim.currentState(), "Idle");
  EXPECT_FALSE(anim.isPending("Attack"));
  EXPECT_EQ(anim.triggerSetCount("Attack"), 1);
}

TEST_F(AnimTest, TriggerWaitsForTheOtherConditionsOfItsTransition) {
  AnimatorDef def;
  def.state("Idle");
  def.state("Fire");
  // Conditions chained on one transition must all hold in the same frame. While "Armed" is false
  // the transition is not taken, and a transition that is not taken leaves its trigger pending.
  def.transition("Idle", "Fire").onTrigger("Fire").onFlag("Armed", true);
  Animator& anim = panel.addComponent<Animator>(def);

  anim.setTrigger("Fire");
  frames(5);
  EXPECT_EQ(anim.currentState(), "Idle");
  EXPECT_TRUE(anim.isPending("Fire"));

  anim.setBool("Armed", true);
  frames(1);
  EXPECT_EQ(anim.currentState(), "Fire");
  EXPECT_FALSE(anim.isPending("Fire"));
}

TEST_F(AnimTest, UnknownNamesAreCountedOrReadAsEmptyAndChangeNothing) {
  Animator& anim = panel.addComponent<Animator>(enemyDef());
  // No transition uses "Jump", so it can never become pending, but the calls are still counted
  // under that name.
  anim.setTrigger("Jump");
  anim.setTrigger("Jump");
  anim.setBool("Nope", true);
  anim.setFloat("Nope", 3.0f);
  anim.setBool("moveSpeed", true);  // a float, not a flag
  anim.setFloat("Attack", 1.0f);    // a trigger, not a float
  anim.play("NoSuchState");
  // These steps would expose a value stored by mistake: a "moveSpeed" of 1 would lead to Walk, a
  // pending "Attack" to Attack.
  frames(3);

  EXPECT_EQ(anim.triggerSetCount("Jump"), 2);
  EXPECT_FALSE(anim.isPending("Jump"));
  EXPECT_FALSE(anim.getBool("Nope"));
  EXPECT_EQ(anim.getFloat("Nope"), 0.0f);
  EXPECT_EQ(anim.getFloat("moveSpeed"), 0.0f);
  EXPECT_FALSE(anim.isPending("Attack"));
  EXPECT_EQ(anim.triggerSetCount("NeverSet"), 0);
  EXPECT_EQ(anim.currentState(), "Idle");
  // Wrong names passed at run time stay silent, unlike mistakes in the def, which are logged when
  // the animator is added.
  EXPECT_TRUE(world.log().captured().empty());
}

TEST_F(AnimTest, TriggerFromAnyStateRestartsThePlayingStateButAHeldFlagDoesNot) {
  AnimatorDef def;
  def.state("Idle");
  def.state("GetHit").clip(ClipDef{}.position({{0, {0, 0, 0}}, {1, {1, 0, 0}}}));
  def.state("Dead").clip(ClipDef{}.position({{0, {0, 0, 0}}, {1, {0, -1, 0}}}));
  // "Any" includes GetHit itself, so a new trigger enters the state again from its start.
  def.transitionFromAny("GetHit").onTrigger("GetHit");
  def.transitionFromAny("Dead").onFlag("IsDead", true);
  Animator& anim = panel.addComponent<Animator>(def);

  anim.setTrigger("GetHit");
  // The first frame enters GetHit and the other 19 play it to about 0.32 s, so a time of 0 after
  // the next trigger can only come from a restart.
  frames(20);
  ASSERT_EQ(anim.currentState(), "GetHit");
  anim.setTrigger("GetHit");
  frames(1);
  EXPECT_EQ(anim.currentState(), "GetHit");
  EXPECT_FLOAT_EQ(anim.stateTime(), 0.0f);

  // The flag stays true on every later frame. If it could enter Dead again from Dead, the clip
  // would be held at time 0.
  anim.setBool("IsDead", true);
  frames(20);
  EXPECT_EQ(anim.currentState(), "Dead");
  EXPECT_NEAR(anim.stateTime(), 19 * kFrame, 1e-5f);  // entered once, never restarted
}

// ---- flags and floats ------------------------------------------------------

TEST_F(AnimTest, FloatComparisonsAreStrictAndDriveTransitionsBothWays) {
  struct Case {
    float moveSpeed;
    const char* expected;
  };
  const Case cases[] = {
      {1.0f, "Walk"}, {0.11f, "Walk"}, {0.1f, "Idle"},  // neither above nor below: stays where it is
      {0.0f, "Idle"}, {-1.0f, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveSpeed);
    // Each case gets a fresh animator that starts in Idle, so the table covers only the way into
    // Walk; the walker below covers the way back.
    Animator& anim = world.createObject("Cactus").addComponent<Animator>(enemyDef());
    anim.setFloat("moveSpeed", c.moveSpeed);
    frames(1);
    EXPECT_EQ(anim.currentState(), c.expected);
    EXPECT_EQ(anim.getFloat("moveSpeed"), c.moveSpeed);
  }

  Animator& walker = panel.addComponent<Animator>(enemyDef());
  walker.setFloat("moveSpeed", 1.0f);
  frames(1);
  ASSERT_EQ(walker.currentState(), "Walk");
  walker.setFloat("moveSpeed", 0.0f);
  frames(1);
  EXPECT_EQ(walker.currentState(), "Idle");
}

TEST_F(AnimTest, FlagsDriveTransitionsAndParametersStartFromTheirDeclaredValues) {
  AnimatorDef def;
  def.state("Rest");
  def.state("Swing").clip(ClipDef{}.rotationZ({{0, -60}, {1, 60}, {2, -60}}).loop());
  def.transition("Rest", "Swing").onFlag("RotateMissile", true);
  def.transition("Swing", "Rest").onFlag("RotateMissile", false);

  Animator& plain = panel.addComponent<Animator>(def);
  EXPECT_FALSE(plain.getBool("RotateMissile"));  // made a parameter by its transition, false by default

  // Works on a copy, so the def without declared values, which the first animator uses, stays as
  // it was.
  AnimatorDef preset = def;
  // Declaring a parameter that a transition already uses as the same kind is no clash; it only
  // sets the starting value. "moveSpeed" is used by no transition and can still be read.
  preset.boolParam("RotateMissile", true).floatParam("moveSpeed", 1.0f);
  Animator& swinging = world.createObject("Launcher").addComponent<Animator>(preset);
  EXPECT_TRUE(swinging.getBool("RotateMissile"));
  EXPECT_EQ(swinging.getFloat("moveSpeed"), 1.0f);

  // The declared true is enough to move the second animator in its first step, with no setBool
  // call.
  frames(1);
  EXPECT_EQ(plain.currentState(), "Rest");
  EXPECT_EQ(swinging.currentState(), "Swing");

  plain.setBool("RotateMissile", true);
  swinging.setBool("RotateMissile", false);
  frames(1);
  EXPECT_EQ(plain.currentState(), "Swing");
  EXPECT_EQ(swinging.currentState(), "Rest");
}

TEST_F(AnimTest, OnlyOneTransitionIsTakenPerFrameInDeclarationOrder) {
  AnimatorDef def;
  def.state("A");
  def.state("B");
  def.state("C");
  def.state("D");
  def.transition("A", "B").onFlag("Go", true);
  def.transition("A", "D").onFlag("Go", true);  // also holds, declared later
  def.transition("B", "C").onFlag("Go", true);
  Animator& anim = panel.addComponent<Animator>(def);
  anim.setBool("Go", true);

  // With "Go" held, A to B and B to C both hold from the start. Stopping in B shows that a frame
  // does not chain transitions, and that the earlier declared one beats A to D.
  frames(1);
  EXPECT_EQ(anim.currentState(), "B");
  frames(1);
  EXPECT_EQ(anim.currentState(), "C");
}

// ---- clip end --------------------------------------------------------------

TEST_F(AnimTest, ClipEndTransitionsLeaveOneShotClipsAtTheEndAndLoopsAfterEachPass) {
  struct Case {
    const char* name;
    bool looping;
    int expectedFrame;  // 1 s clip at 0.1 s frames: its end falls in frame 10
  };
  const Case cases[] = {{"one-shot", false, 10}, {"loop", true, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatorDef def;
    def.state("Play").clip(ClipDef{}.fill({{0, 0.0f}, {1, 1.0f}}).loop(c.looping));
    def.state("Done");
    def.transition("Play", "Done").onClipEnd();
    engine::Object& holder = world.createObject(c.name);
    Animator& anim = holder.addComponent<Animator>(def);

    // Read after the animator is added, which already puts it in Play at time 0, so the difference
    // counts only frames that advance the clip: 10 x 0.1 s = 1 s.
    const std::uint64_t start = world.time().frameCount;
    const std::uint64_t done = frameWhen([&] { return anim.currentState() == "Done"; }, 100, 0.1f);
    EXPECT_EQ(done - start, static_cast<std::uint64_t>(c.expectedFrame));
    world.destroyNow(holder);
  }
}

TEST_F(AnimTest, OneShotClipHoldsItsLastValuesUntilAClipEndTransitionCanBeTaken) {
  AnimatorDef def;
  def.state("Pop").clip(ClipDef{}.position({{0, {0, 0, 0}}, {0.5f, {0, 2, 0}}}));
  def.state("Gone");
  def.transition("Pop", "Gone").onClipEnd().onFlag("Leave", true);
  Animator& anim = panel.addComponent<Animator>(def);

  // 60 frames are 1 s, twice the clip's length. The state time stops at 0.5 s instead of running
  // on, which keeps the normalized time at 1.
  frames(60);
  EXPECT_EQ(anim.currentState(), "Pop");
  EXPECT_FLOAT_EQ(anim.stateTime(), 0.5f);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 2.0f);

  // The clip end is a lasting condition for a one-shot clip, not a one-frame event: it still holds
  // about 30 frames later, when the flag joins it.
  anim.setBool("Leave", true);
  frames(1);
  EXPECT_EQ(anim.currentState(), "Gone");
}

TEST_F(AnimTest, PlayJumpsToAStateAndWritesItsStartAtOnce) {
  AnimatorDef def = enemyDef();
  Animator& anim = panel.addComponent<Animator>(def);
  frames(5);
  // No transition leads the way here and no step is needed: the state, its time and its first pose
  // are all in place when the call returns.
  anim.play("Attack");
  EXPECT_EQ(anim.currentState(), "Attack");
  EXPECT_FLOAT_EQ(anim.stateTime(), 0.0f);
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 0.0f);
  // Attack was entered before these steps, so all 15 advance it: 15/60 = 0.25 s of 0.5 s. An entry
  // by trigger would spend the first frame on entering.
  frames(15);
  EXPECT_NEAR(panel.transform().localPosition().y, 0.5f, 1e-4f);  // halfway through the 0.5 s rise
}

TEST_F(AnimTest, MistakesInTheDefAreLoggedOnceAndTheRestStillWorks) {
  AnimatorDef def;
  def.state("Idle");
  def.state("Run");
  def.transition("Idle", "Fly").onTrigger("Fly");
  // First use fixes the kind: "Speed" becomes a trigger here, and the later use as a flag is the
  // one rejected.
  def.transition("Idle", "Run").onTrigger("Speed");
  def.transition("Run", "Idle").onFlag("Speed", false);  // "Speed" is a trigger already
  def.startIn("Nowhere");
  Animator& anim = panel.addComponent<Animator>(def);

  // Checked before any step, since the def is examined as the animator is added. Transitions are
  // reported in declaration order, then the start state.
  EXPECT_EQ(world.log().captured(),
            (std::vector<std::string>{
                "Animator on 'Panel': transition 'Idle' -> 'Fly' names an unknown state",
                "Animator on 'Panel': transition 'Run' -> 'Idle' uses a parameter as another kind",
                "Animator on 'Panel': start state 'Nowhere' is unknown; starting in the first",
            }));
  EXPECT_EQ(anim.currentState(), "Idle");
  // The valid transition on "Speed" survives the rejected one that shares its parameter name.
  anim.setTrigger("Speed");
  frames(1);
  EXPECT_EQ(anim.currentState(), "Run");
}

// A level's enemies share one plan: each must still keep its own state,
// parameters, trigger counts and targets, and log the plan's mistakes itself.
TEST_F(AnimTest, AnimatorsSharingAPlanKeepTheirOwnStateAndTargets) {
  AnimatorDef def = enemyDef();
  def.transition("Idle", "Nowhere").onTrigger("Fly");  // a mistake each animator reports
  const auto plan = engine::AnimatorPlan::make(std::move(def));
  engine::Object& other = world.createObject("Other");
  Animator& first = panel.addComponent<Animator>(plan);
  Animator& second = other.addComponent<Animator>(plan);

  first.setTrigger("Attack");
  first.setTrigger("Jump");
  second.setFloat("moveSpeed", 1.0f);
  // One of the 15 frames goes on entering the state, leaving 14/60 = 0.23 s of play: y is near
  // 0.47 and x near 0.23, so the 0.1 bounds below leave ample room.
  frames(15);  // a quarter of a second: the attack is halfway, the walk a quarter along
  EXPECT_EQ(first.currentState(), "Attack");
  EXPECT_EQ(second.currentState(), "Walk");
  EXPECT_EQ(first.getFloat("moveSpeed"), 0.0f);
  EXPECT_EQ(first.triggerSetCount("Attack"), 1);
  EXPECT_EQ(second.triggerSetCount("Attack"), 0);
  EXPECT_EQ(first.triggerSetCount("Jump"), 1);
  EXPECT_EQ(second.triggerSetCount("Jump"), 0);
  // each writes its own object
  EXPECT_GT(panel.transform().localPosition().y, 0.1f);
  EXPECT_EQ(panel.transform().localPosition().x, 0.0f);
  EXPECT_GT(other.transform().localPosition().x, 0.1f);
  EXPECT_EQ(other.transform().localPosition().y, 0.0f);

  // Clears the counts of known triggers and of unknown names such as "Jump" alike.
  first.resetTriggerCounts();
  EXPECT_EQ(first.triggerSetCount("Attack"), 0);
  EXPECT_EQ(first.triggerSetCount("Jump"), 0);
  EXPECT_EQ(world.log().captured(), (std::vector<std::string>{
                                        "Animator on 'Panel': transition 'Idle' -> 'Nowhere' names an unknown state",
                                        "Animator on 'Other': transition 'Idle' -> 'Nowhere' names an unknown state",
                                    }));
}

TEST(AnimatorWithoutStates, DoesNothingAndReadsEmpty) {
  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
  // With no states there is nothing to start in, so the state name reads as empty and the time
  // stays 0 through play and a step.
  Animator& anim = world.createObject("Empty").addComponent<Animator>(AnimatorDef{});
  anim.setTrigger("Any");
  anim.play("Any");
  world.step(kFrame);
  EXPECT_EQ(anim.currentState(), "");
  EXPECT_EQ(anim.stateTime(), 0.0f);
  // Counting needs neither a state nor a declared parameter, so the call is recorded even here.
  EXPECT_EQ(anim.triggerSetCount("Any"), 1);
}

}  // namespace
