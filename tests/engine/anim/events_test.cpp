// Animation events: the frame they arrive in, once per pass, and handlers
// that remove, hide or redirect the animator that sent them.

#include <cstdint>
#include <string>
#include <vector>

#include "anim_test_support.h"

namespace {

using anim_test::AnimTest;
using anim_test::kFrame;
using anim_test::MessageRecorder;
using anim_test::TestImage;
using engine::Animator;
using engine::AnimatorDef;
using engine::ClipDef;
using engine::Object;
using Frames = std::vector<std::uint64_t>;

// The fade panel: transparent until "FadeOut", then opaque over 0.5 s,
// reporting the end of the fade to the panel's components.
AnimatorDef fadeDef() {
  AnimatorDef fade;
  fade.state("Idle").clip(ClipDef{}.alpha({{0, 0.0f}}));
  fade.state("FadeOut").clip(ClipDef{}.alpha({{0, 0.0f}, {0.5f, 1.0f}}).event(0.5f, "OnFadeComplete"));
  fade.transition("Idle", "FadeOut").onTrigger("FadeOut");
  return fade;
}

TEST(AnimationEvents, ArriveInTheFrameWhoseStepCrossesTheirTime) {
  struct Case {
    float dt;
    std::uint64_t expectedFrame;
  };
  // "FadeOut" is set before frame 1, whose animate step enters the state at
  // clip time 0; frame 1 + k stands at k × dt and the event needs 0.5 s.
  const Case cases[] = {
      {kFrame, 31},                   // 30 × 1/60 reaches 0.5 exactly
      {1.0f / 50.0f, 26},             // 25 × 1/50 sums to just below 0.5: still this frame, not the next
      {0.1f, 6},          {0.3f, 3},  // 0.6 jumps over 0.5
      {2.0f, 2},                      // a step far past the clip's end: once, at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    engine::World world{nullptr, engine::World::Options{.echoLog = false}};
    Object& panel = world.createObject("FadePanel");
    auto& recorder = panel.addComponent<MessageRecorder>();
    TestImage& image = panel.addComponent<TestImage>();
    Animator& fade = panel.addComponent<Animator>(fadeDef());
    fade.setTrigger("FadeOut");
    for (int i = 0; i < 40; ++i) world.step(c.dt);

    EXPECT_EQ(recorder.framesOf("OnFadeComplete"), Frames{c.expectedFrame});
    EXPECT_FLOAT_EQ(image.alpha(), 1.0f);
  }
}

TEST_F(AnimTest, FadeIsHalfwayAtAQuarterSecond) {
  TestImage& image = panel.addComponent<TestImage>();
  Animator& fade = panel.addComponent<Animator>(fadeDef());
  EXPECT_FLOAT_EQ(image.alpha(), 0.0f);
  fade.setTrigger("FadeOut");
  frames(1);
  EXPECT_FLOAT_EQ(image.alpha(), 0.0f);  // entered in this frame, at clip time 0
  frames(15);
  EXPECT_NEAR(image.alpha(), 0.5f, 1e-5f);
  EXPECT_TRUE(messages.received.empty());
}

TEST(AnimationEvents, OfALoopArriveOncePerPass) {
  struct Case {
    float eventTime;
    Frames expected;  // 1 s loop at 0.1 s frames, 35 frames from the start state
  };
  const Case cases[] = {
      {0.25f, {3, 13, 23, 33}},
      {0.0f, {1, 10, 20, 30}},  // at the start: in the first step, then where each pass ends
      {1.0f, {10, 20, 30}},     // at the end: where each pass ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eventTime);
    engine::World world{nullptr, engine::World::Options{.echoLog = false}};
    Object& enemy = world.createObject("Cactus1Left");
    auto& recorder = enemy.addComponent<MessageRecorder>();
    AnimatorDef def;
    def.state("Walk").clip(ClipDef{}.length(1.0f).loop().event(c.eventTime, "Jump"));
    Animator& anim = enemy.addComponent<Animator>(def);
    for (int i = 0; i < 35; ++i) world.step(0.1f);

    EXPECT_EQ(recorder.framesOf("Jump"), c.expected);
    EXPECT_NEAR(anim.normalizedTime(), 3.5f, 1e-4f);
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f);
  }
}

TEST_F(AnimTest, OneLargeStepSendsEveryPassedEventInTheOrderTheyHappen) {
  AnimatorDef def;
  def.state("Loop").clip(
      ClipDef{}.length(0.4f).loop().event(0.3f, "C").event(0.1f, "A").event(0.3f, "D").event(0.2f, "B"));
  panel.addComponent<Animator>(def);
  frames(1, 0.95f);  // two passes and a bit
  EXPECT_EQ(messages.operations(), (std::vector<std::string>{"A", "B", "C", "D", "A", "B", "C", "D", "A"}));
  frames(1, 0.02f);  // 0.97: the third pass's B, at 1.0, is still ahead
  EXPECT_EQ(messages.received.size(), 9u);
  frames(1, 0.1f);
  EXPECT_EQ(messages.received.size(), 10u);
  EXPECT_EQ(messages.operations().back(), "B");
}

TEST_F(AnimTest, EventAtTheClipEndArrivesBeforeTheClipEndTransitionAndOnlyOnce) {
  AnimatorDef def = fadeDef();
  def.state("Shown").clip(ClipDef{}.alpha({{0, 1.0f}}).event(0, "ShownStarts"));
  def.transition("FadeOut", "Shown").onClipEnd();
  Animator& fade = panel.addComponent<Animator>(def);
  fade.setTrigger("FadeOut");
  frames(31);

  EXPECT_EQ(fade.currentState(), "Shown");
  EXPECT_EQ(messages.operations(), (std::vector<std::string>{"OnFadeComplete", "ShownStarts"}));
  EXPECT_EQ(messages.framesOf("ShownStarts"), Frames{31});  // a new state's start events come in its first frame
  frames(60);
  EXPECT_EQ(messages.received.size(), 2u);
}

TEST_F(AnimTest, EventsAfterAFixedLengthNeverArrive) {
  AnimatorDef def;
  def.state("Short").clip(ClipDef{}.event(0.9f, "Late").event(0.2f, "Early").length(0.5f));
  panel.addComponent<Animator>(def);
  frames(120);
  EXPECT_EQ(messages.operations(), std::vector<std::string>{"Early"});
}

// ---- handlers that act on the sending animator ------------------------------

TEST(AnimationEvents, HandlerMayRemoveHideOrRedirectTheAnimatorThatSentThem) {
  struct Case {
    const char* name;
    std::function<void(Object&, Animator&)> reaction;
    bool laterEventSent;  // the second event at the same clip time
    bool objectAlive;
  };
  const Case cases[] = {
      {"removed at once", [](Object& self, Animator&) { self.world().destroyNow(self); }, false, false},
      {"removed at the end of the frame", [](Object& self, Animator&) { self.world().destroy(self); }, true, false},
      {"object hidden", [](Object& self, Animator&) { self.setActive(false); }, false, true},
      {"animator switched off", [](Object&, Animator& anim) { anim.setEnabled(false); }, false, true},
      {"other state played", [](Object&, Animator& anim) { anim.play("Other"); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World world{nullptr, engine::World::Options{.echoLog = false}};
    Object& popup = world.createObject("ScorePopup");
    auto& recorder = popup.addComponent<MessageRecorder>();
    TestImage& image = popup.addComponent<TestImage>();
    AnimatorDef def;
    def.state("Pop").clip(ClipDef{}.alpha({{0, 1.0f}, {1, 0.0f}}).event(0.5f, "DisableGO").event(0.5f, "After"));
    def.state("Other").clip(ClipDef{}.fill({{0, 0.25f}}));
    Animator& anim = popup.addComponent<Animator>(def);
    const engine::Ref<Object> ref = popup.ref();
    // kept outside the object, which may be gone by the time it is read
    std::vector<std::string> seen;
    recorder.react = [&, reaction = c.reaction](std::string_view operation) {
      seen.push_back(std::string(operation) + "@" + std::to_string(world.time().frameCount));
      if (operation == "DisableGO") reaction(popup, anim);
    };

    for (int i = 0; i < 60; ++i) world.step(kFrame);

    const std::vector<std::string> expected = c.laterEventSent ? std::vector<std::string>{"DisableGO@30", "After@30"}
                                                               : std::vector<std::string>{"DisableGO@30"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(static_cast<bool>(ref), c.objectAlive);
    if (!ref) continue;
    if (std::string_view(c.name) == "other state played") {
      EXPECT_EQ(anim.currentState(), "Other");
      EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    } else {
      EXPECT_NEAR(image.alpha(), 0.5f, 1e-5f);  // stopped where the event was
      EXPECT_FLOAT_EQ(anim.stateTime(), 0.5f);
    }
  }
}

TEST_F(AnimTest, HandlerMayRemoveAnotherAnimatorDueLaterInTheFrame) {
  AnimatorDef def;
  def.state("Go").clip(ClipDef{}.event(0.1f, "Hit"));
  Object& first = world.createObject("Boss");
  first.addComponent<Animator>(def);
  auto& firstRecorder = first.addComponent<MessageRecorder>();
  Object& second = world.createObject("HealthBar");
  int secondReceived = 0;  // the second recorder itself is freed with its object
  second.addComponent<MessageRecorder>().react = [&](std::string_view) { ++secondReceived; };
  second.addComponent<Animator>(def);
  const engine::Ref<Object> secondRef = second.ref();
  firstRecorder.react = [&](std::string_view) { world.destroyNow(second); };

  frames(10, 0.1f);  // later frames would touch freed memory if the system kept plain pointers
  EXPECT_EQ(firstRecorder.received.size(), 1u);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(secondReceived, 0);
}

TEST_F(AnimTest, TriggerSetByAHandlerIsTakenInTheSameFrame) {
  AnimatorDef def = fadeDef();
  def.state("Done");
  def.transition("FadeOut", "Done").onTrigger("Finish");
  Animator& fade = panel.addComponent<Animator>(def);
  messages.react = [&](std::string_view operation) {
    if (operation == "OnFadeComplete") fade.setTrigger("Finish");
  };
  fade.setTrigger("FadeOut");
  frames(31);
  EXPECT_EQ(fade.currentState(), "Done");
  EXPECT_FALSE(fade.isPending("Finish"));
}

// Animators waiting in a still state are passed over by the walk until a
// parameter changes; woken by a handler, one made after the sender still
// moves on in that frame and one made before it in the next, as when every
// animator was stepped every frame.
TEST_F(AnimTest, AWaitingAnimatorWokenByAHandlerMovesOnInTheFrameItsPlaceInTheWalkGives) {
  AnimatorDef waiting;
  waiting.state("Wait");
  waiting.state("Go").clip(ClipDef{}.event(0.0f, "Arrived"));
  waiting.transition("Wait", "Go").onTrigger("Go");
  AnimatorDef sender;
  sender.state("Count").clip(ClipDef{}.event(0.5f, "Wake").event(1.5f, "End"));

  Object& before = world.createObject("Before");
  auto& beforeHeard = before.addComponent<MessageRecorder>();
  Animator& early = before.addComponent<Animator>(waiting);
  Object& sending = world.createObject("Sender");
  auto& sent = sending.addComponent<MessageRecorder>();
  Animator& counting = sending.addComponent<Animator>(sender);
  Object& after = world.createObject("After");
  auto& afterHeard = after.addComponent<MessageRecorder>();
  Animator& late = after.addComponent<Animator>(waiting);
  // and one made by the handler joins the walk in the next frame, as every new one does
  MessageRecorder* newHeard = nullptr;
  sent.react = [&](std::string_view operation) {
    if (operation != "Wake") return;
    early.setTrigger("Go");
    late.setTrigger("Go");
    Object& made = world.createObject("Made");
    newHeard = &made.addComponent<MessageRecorder>();
    made.addComponent<Animator>(waiting).setTrigger("Go");
  };

  frames(40);
  const Frames woke = sent.framesOf("Wake");
  ASSERT_EQ(woke.size(), 1u);
  EXPECT_EQ(afterHeard.framesOf("Arrived"), Frames{woke[0]});
  EXPECT_EQ(beforeHeard.framesOf("Arrived"), Frames{woke[0] + 1});
  ASSERT_NE(newHeard, nullptr);
  EXPECT_EQ(newHeard->framesOf("Arrived"), Frames{woke[0] + 1});
  // and the sender, whose place moved on as one was put in before it, was stepped once a frame
  EXPECT_NEAR(counting.stateTime(), 40 * kFrame, 1e-4);

  // woken between frames: moves on in the next one
  Animator& idle = world.createObject("Idle").addComponent<Animator>(waiting);
  frames(20);
  ASSERT_EQ(idle.currentState(), "Wait");
  idle.setTrigger("Go");
  frames(1);
  EXPECT_EQ(idle.currentState(), "Go");
}

}  // namespace
