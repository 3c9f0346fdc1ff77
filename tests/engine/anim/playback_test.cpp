// How the animation system moves animators on: speed, time scale, unscaled
// time, switched-off animators, their order, and scene changes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anim_test_support.h"
#include "engine/core/scene_table.h"

namespace {

using anim_test::AnimTest;
using anim_test::kFrame;
using anim_test::MessageRecorder;
using engine::Animator;
using engine::AnimatorDef;
using engine::ClipDef;
using engine::Object;
using Frames = std::vector<std::uint64_t>;

// 2 s loop with an event at 0.5 s into each pass.
AnimatorDef swingDef() {
  AnimatorDef def;
  // With no length given, the pass lasts to the last key at 2 s. The first and last keys are both
  // -60, so the loop closes without a jump in the pose.
  def.state("Swing").clip(ClipDef{}.rotationZ({{0, -60}, {1, 60}, {2, -60}}).loop().event(0.5f, "Mark"));
  def.state("Stopped");
  def.transition("Swing", "Stopped").onTrigger("Stop");
  return def;
}

TEST_F(AnimTest, SpeedMultipliesTheFrameStepAndZeroHoldsTheClip) {
  struct Case {
    float speed;
    std::uint64_t expectedFrame;  // of the event at 0.5 s
  };
  // The start state already plays when the first step comes, so frame k stands at k × speed / 60
  // s: 0.5 s falls in frame 30 at speed 1, 15 at speed 2 and 60 at speed 0.5. At speed 2 the 60
  // frames cover 2 s, short of the second pass's mark at 2.5 s, so each case expects one message.
  const Case cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Object& launcher = world.createObject("Launcher");
    auto& recorder = launcher.addComponent<MessageRecorder>();
    Animator& anim = launcher.addComponent<Animator>(swingDef());
    anim.setSpeed(c.speed);
    // The cases share one world whose frame count keeps rising, so arrival is measured from here.
    const std::uint64_t start = world.time().frameCount;
    frames(60);
    // An assert rather than an expect, because the next line indexes the first entry.
    ASSERT_EQ(recorder.framesOf("Mark").size(), 1u);
    EXPECT_EQ(recorder.framesOf("Mark")[0] - start, c.expectedFrame);
    // normalizedTime() counts passes, so multiplying by the 2 s length gives clip seconds: at
    // speed 2, one pass gives 2 s.
    EXPECT_NEAR(anim.normalizedTime() * 2.0f, 60 * kFrame * c.speed, 1e-4f);
    world.destroyNow(launcher);
  }

  Animator& anim = panel.addComponent<Animator>(swingDef());
  // 12 frames are 0.2 s, short of the mark at 0.5 s. If the clip crept on during the 60 held
  // frames it would pass the mark, and the empty message list below would catch that.
  frames(12);
  const float held = anim.stateTime();
  const glm::quat pose = panel.transform().localRotation();
  anim.setSpeed(0.0f);
  frames(60);
  // Exact comparisons: a held clip adds nothing at all, so there is no rounding to allow for.
  EXPECT_EQ(anim.stateTime(), held);
  EXPECT_EQ(panel.transform().localRotation(), pose);
  EXPECT_TRUE(messages.received.empty());

  anim.setTrigger("Stop");  // transitions still work while the clip holds
  frames(1);
  EXPECT_EQ(anim.currentState(), "Stopped");

  // Negative speeds are clamped to zero, so a clip cannot be run backwards this way.
  anim.setSpeed(-3.0f);
  EXPECT_EQ(anim.speed(), 0.0f);
}

TEST_F(AnimTest, TimeScaleZeroFreezesScaledAnimatorsButNotUnscaledOnes) {
  Animator& game = panel.addComponent<Animator>(swingDef());
  Object& menu = world.createObject("PauseMenu");
  auto& menuMessages = menu.addComponent<MessageRecorder>();
  Animator& menuAnim = menu.addComponent<Animator>(swingDef().useUnscaledTime());
  EXPECT_TRUE(menuAnim.usesUnscaledTime());
  frames(6);

  world.time().timeScale = 0.0f;
  // Set while time stands still. Unlike speed 0 above, where transitions go on, a zero time scale
  // also holds back the state machine.
  game.setTrigger("Stop");
  frames(30);
  EXPECT_NEAR(game.stateTime(), 6 * kFrame, 1e-5f);
  EXPECT_EQ(game.currentState(), "Swing");
  EXPECT_TRUE(game.isPending("Stop"));  // waits for time to run again
  EXPECT_TRUE(messages.received.empty());
  // 6 frames before the freeze and 30 during it give 0.6 s, past the mark, which real time reaches
  // in frame 30.
  EXPECT_NEAR(menuAnim.stateTime(), 36 * kFrame, 1e-5f);
  EXPECT_EQ(menuMessages.framesOf("Mark"), Frames{30});

  // Any non-zero step is enough to release the pending trigger; it need not be a full-speed one.
  world.time().timeScale = 0.5f;
  frames(1);
  EXPECT_EQ(game.currentState(), "Stopped");

  // an animator may switch to unscaled time later, as a menu opened over a frozen game does
  Object& late = world.createObject("LateMenu");
  Animator& lateAnim = late.addComponent<Animator>(swingDef());
  frames(10);
  // Ten frames at half scale count as five full ones; ten more on unscaled time bring the total
  // below to 15.
  EXPECT_NEAR(lateAnim.stateTime(), 10 * 0.5f * kFrame, 1e-5f);
  world.time().timeScale = 0.0f;
  lateAnim.setUseUnscaledTime(true);
  frames(10);
  EXPECT_NEAR(lateAnim.stateTime(), 15 * kFrame, 1e-5f);
}

TEST_F(AnimTest, SwitchedOffAnimatorStartsOverWhenSwitchedOnUnlessItKeepsItsState) {
  struct Case {
    bool keepState;
    const char* expectedState;
    float expectedTime;
  };
  // Without keepState, switching on returns to the start state at time 0; with it, the clip
  // resumes at 20 frames, a third of a second.
  const Case cases[] = {{false, "Stopped", 0.0f}, {true, "Swing", 20 * kFrame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keepState);
    Object& holder = world.createObject("Holder");
    // Starting in "Stopped" while playing "Swing" makes the two outcomes differ by state name as
    // well as by time.
    Animator& anim = holder.addComponent<Animator>(swingDef().startIn("Stopped").keepStateWhileHidden(c.keepState));
    // No transition uses "Ping", so this raises the count without moving the animator.
    anim.setTrigger("Ping");
    anim.play("Swing");
    frames(20);

    anim.setEnabled(false);
    frames(20);
    EXPECT_NEAR(anim.stateTime(), 20 * kFrame, 1e-5f);  // not moved on while off
    anim.setEnabled(true);
    // Read with no frame in between: the return to the start state happens inside
    // setEnabled(true), not in the next step.
    EXPECT_EQ(anim.currentState(), c.expectedState);
    EXPECT_NEAR(anim.stateTime(), c.expectedTime, 1e-5f);
    EXPECT_EQ(anim.triggerSetCount("Ping"), 1);  // counts survive switching off
    world.destroyNow(holder);
  }
}

TEST_F(AnimTest, AnimatorsStepInCreationOrderEvenWhenCreatedOnAHiddenObject) {
  std::vector<std::string> order;
  AnimatorDef def;
  // Each 0.1 s frame covers one whole pass and so crosses the event once, which makes the list a
  // record of who stepped, and in what order.
  def.state("Tick").clip(ClipDef{}.length(0.1f).loop().event(0.05f, "Tick"));

  Object& early = world.createObject("Early");
  early.setActive(false);  // its animator's creation step waits until it is shown
  early.addComponent<MessageRecorder>().react = [&](std::string_view) { order.push_back("Early"); };
  early.addComponent<Animator>(def);
  Object& later = world.createObject("Later");
  later.addComponent<MessageRecorder>().react = [&](std::string_view) { order.push_back("Later"); };
  later.addComponent<Animator>(def);

  frames(1, 0.1f);
  EXPECT_EQ(order, std::vector<std::string>{"Later"});
  early.setActive(true);
  order.clear();
  // Though shown a frame late, the first animator takes the place its creation gave it, ahead of
  // the one that was already running.
  frames(2, 0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"Early", "Later", "Early", "Later"}));
}

TEST_F(AnimTest, AnimatorsStepBetweenUpdateAndLateUpdate) {
  // a trigger set in the update step is taken in the same frame; one set in
  // the late step waits for the next
  struct Setter : engine::Component {
    Animator* target = nullptr;
    std::string inUpdate, inLate;
    void onUpdate() override {
      // std::exchange empties the string as it hands the name over, so each name is set in one
      // frame and not repeated in later ones.
      if (!inUpdate.empty()) target->setTrigger(std::exchange(inUpdate, {}));
    }
    void onLateUpdate() override {
      if (!inLate.empty()) target->setTrigger(std::exchange(inLate, {}));
    }
  };
  AnimatorDef def;
  def.state("A");
  def.state("B");
  // These lead from any state, so whichever state is playing, the frame a trigger is taken in
  // depends on when it was set.
  def.transitionFromAny("B").onTrigger("ToB");
  def.transitionFromAny("A").onTrigger("ToA");
  Animator& anim = panel.addComponent<Animator>(def);
  Setter& setter = panel.addComponent<Setter>();
  setter.target = &anim;
  frames(1);

  setter.inUpdate = "ToB";
  frames(1);
  EXPECT_EQ(anim.currentState(), "B");
  setter.inLate = "ToA";
  // The animator steps before onLateUpdate runs, so "ToA" arrives after this frame's transitions
  // were checked and stays pending until the next.
  frames(1);
  EXPECT_EQ(anim.currentState(), "B");
  EXPECT_TRUE(anim.isPending("ToA"));
  frames(1);
  EXPECT_EQ(anim.currentState(), "A");
}

TEST(AnimationSystemScenes, TriggerCountsStartAgainWithEachScene) {
  AnimatorDef fade;
  fade.state("Idle");
  fade.state("FadeOut").clip(ClipDef{}.length(0.5f));
  fade.transition("Idle", "FadeOut").onTrigger("FadeOut");

  engine::SceneTable scenes;
  // The scene builders hold `fade` by reference and the world is given the table's address, so
  // both are declared before the world and outlive it.
  scenes.add(0, "Menu", [&](engine::World& world) { world.createObject("Fader").addComponent<Animator>(fade); });
  scenes.add(1, "Level1", [&](engine::World& world) { world.createObject("Fader").addComponent<Animator>(fade); });
  engine::World world{&scenes, engine::World::Options{.echoLog = false}};
  ASSERT_TRUE(world.loadSceneNow(0));

  // an animator kept alive through scene changes, as the shops are
  Object& kept = world.createObject("Keeper");
  world.keepAlive(kept);
  Animator& keptAnim = kept.addComponent<Animator>(fade);

  // Looks the fader up on each call, since a scene change replaces the object and a stored pointer
  // would be left dangling. The scene must contain a "Fader", as the result is used unchecked.
  auto sceneFader = [&] { return world.find("Fader")->getComponent<Animator>(); };
  sceneFader()->setTrigger("FadeOut");
  sceneFader()->setTrigger("FadeOut");
  keptAnim.setTrigger("FadeOut");
  EXPECT_EQ(sceneFader()->triggerSetCount("FadeOut"), 2);
  EXPECT_EQ(keptAnim.triggerSetCount("FadeOut"), 1);
  // Takes the pending triggers, so both animators are in "FadeOut" before the scene changes.
  world.step(kFrame);

  ASSERT_TRUE(world.loadScene(1));
  world.step(kFrame);
  EXPECT_EQ(world.sceneName(), "Level1");
  EXPECT_EQ(sceneFader()->triggerSetCount("FadeOut"), 0);
  // This animator is the same object as before, so its count of 1 had to be cleared; the new
  // scene's fader would read 0 simply by being new.
  EXPECT_EQ(keptAnim.triggerSetCount("FadeOut"), 0);
  EXPECT_EQ(keptAnim.currentState(), "FadeOut");  // only the counts start again

  // both go on playing in the new scene
  sceneFader()->setTrigger("FadeOut");
  const float keptBefore = keptAnim.stateTime();
  world.step(kFrame);
  EXPECT_EQ(sceneFader()->currentState(), "FadeOut");
  // Only a few frames have passed, well inside the 0.5 s clip. At its end a one-shot clip holds
  // its time, and this comparison would fail.
  EXPECT_GT(keptAnim.stateTime(), keptBefore);
}

TEST(AnimationSystemModule, IsAddedOnFirstUseAndOnlyOnce) {
  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
  EXPECT_EQ(world.module<engine::AnimationSystem>(), nullptr);
  engine::AnimationSystem& system = engine::AnimationSystem::of(world);
  EXPECT_EQ(&engine::AnimationSystem::of(world), &system);
  // Even an animator with no states registers with the system, and it finds the existing one
  // instead of adding a second.
  world.createObject("A").addComponent<Animator>(AnimatorDef{});
  EXPECT_EQ(world.module<engine::AnimationSystem>(), &system);
}

}  // namespace
