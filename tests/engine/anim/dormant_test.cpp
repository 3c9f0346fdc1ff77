// Animators resting at the end of a still state leave the animation walk
// until something wakes them. Each case runs twice: once with the resting
// state still, and once with a track in it that finds no target, so that
// the animator is never left out and is stepped every frame. Both runs must
// give the same states, clip times, trigger counts and events, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "anim_test_support.h"
#include "engine/core/scene_table.h"

namespace {

using anim_test::kFrame;
using engine::Animator;
using engine::AnimatorDef;
using engine::ClipDef;
using engine::Object;
using engine::Ref;
using engine::World;

// Still gives the run under test and Busy the reference it is compared with; the rest of the
// set-up is the same for both.
enum class Rest { Still, Busy };

// Waits in "Wait" until "Go" is set or "Run" holds, plays "Go" (which
// announces itself) and comes back at its end.
AnimatorDef waitingDef(Rest rest, const std::string& tag, bool keepState) {
  AnimatorDef def;
  ClipDef wait = ClipDef{}.length(0.25f);
  // No object here is called "Nobody", so the track changes no picture. The clip stays 0.25 s long
  // either way, 15 frames at 1/60 s, which keeps the timing of both runs equal.
  if (rest == Rest::Busy) wait.alpha("Nobody", {{0.0f, 0.0f}});
  def.state("Wait").clip(wait);
  def.state("Go").clip(ClipDef{}.length(0.2f).event(0.0f, "Go" + tag));
  def.transition("Wait", "Go").onTrigger("Go");
  // A trigger is used up by the transition that takes it, but "Run" and "Push" stay as they were
  // set: while either holds, the animator leaves "Wait" again each time "Go" has ended.
  def.transition("Wait", "Go").onFlag("Run", true);
  def.transition("Wait", "Go").whenGreater("Push", 1.0f);
  def.transition("Go", "Wait").onClipEnd();
  def.keepStateWhileHidden(keepState);
  return def;
}

// Sends "Tick" every half second, a quarter second into each pass.
AnimatorDef tickerDef() {
  AnimatorDef def;
  // At 1/60 s a frame the ticks fall in frames 15, 45, 75 and 105, so a run of 120 frames has four
  // of them.
  def.state("Count").clip(ClipDef{}.loop().length(0.5f).event(0.25f, "Tick"));
  return def;
}

struct Rig;

// Writes every message its object gets into the rig's trace, then reacts.
class Listener : public engine::Component {
 public:
  explicit Listener(std::vector<std::string>& trace) : trace_(trace) {}
  bool onMessage(std::string_view operation) override {
    // Noted before the reaction runs, so that whatever the reaction sets off is written after the
    // message that caused it.
    trace_.push_back(std::to_string(time().frameCount) + " " + object().name() + " hears " + std::string(operation));
    if (react) react(operation);
    return true;
  }
  // Runs inside the animation walk when an animation event sent the message, so it can change
  // other animators while the walk is under way. Left empty, the listener only records.
  std::function<void(std::string_view)> react;

 private:
  std::vector<std::string>& trace_;
};

// One world with its trace, built afresh for each run so that nothing carries over from one to the
// other. Listeners add a line when a message arrives and noteFrame adds one per watched animator
// after a step, so the order within a frame is compared as well.
struct Rig {
  explicit Rig(Rest rest) : rest(rest) {
    // Both scenes are empty, so a world holds just the objects its case makes.
    scenes.add(0, "First", [](World&) {});
    scenes.add(1, "Second", [](World&) {});
    world.log().setCapture(true);
  }

  Object& object(const std::string& name, Object* parent = nullptr) {
    Object& made = world.createObject(name, parent);
    made.addComponent<Listener>(trace);
    return made;
  }
  Listener& listener(Object& on) { return *on.getComponent<Listener>(); }
  Animator& waiting(Object& on, const std::string& tag, bool keepState = false) {
    Animator& animator = on.addComponent<Animator>(waitingDef(rest, tag, keepState));
    // Kept as a Ref, not a pointer, because some cases remove the animator while the trace still
    // has to report on it.
    watched.push_back({tag, animator.refAs<Animator>()});
    return animator;
  }
  // Not watched: a ticker shows in the trace only through the "Tick" its object hears.
  Animator& ticker(Object& on) { return on.addComponent<Animator>(tickerDef()); }
  // Finds a watched animator by its tag. The tag must belong to one that still lives, as the
  // reference is followed without a check; an unknown tag throws and fails the test.
  Animator& at(const std::string& tag) {
    for (auto& [name, ref] : watched)
      if (name == tag) return *ref.get();
    throw std::out_of_range(tag);
  }

  void noteFrame() {
    const std::string frame = std::to_string(world.time().frameCount) + " ";
    for (const auto& [tag, ref] : watched) {
      const Animator* animator = ref.get();
      if (!animator)
        trace.push_back(frame + tag + " gone");
      else
        trace.push_back(frame + tag + " " + std::string(animator->currentState()) + " " +
                        std::to_string(animator->stateTime()) + " " + std::to_string(animator->triggerSetCount("Go")) +
                        (animator->isActiveAndEnabled() ? "" : " off"));
    }
  }

  Rest rest;
  // Declared before the world, which is given its address: members are destroyed in reverse order,
  // so the table outlives the world.
  engine::SceneTable scenes;
  World world{&scenes, World::Options{.echoLog = false}};
  std::vector<std::string> trace;
  std::vector<std::pair<std::string, Ref<Animator>>> watched;
};

// The same case is run twice, so its functions keep all their state in the rig they are handed and
// none of their own.
struct Case {
  const char* name;
  std::function<void(Rig&)> build;
  // before the step of frame `frame`
  std::function<void(Rig&, std::uint64_t frame)> act;
};

std::vector<std::string> traceOf(const Case& c, Rest rest, int frameCount) {
  Rig rig(rest);
  rig.world.loadSceneNow("First");
  c.build(rig);
  for (int i = 0; i < frameCount; ++i) {
    // The count still stands at the last finished frame here, so one more is the number the coming
    // step will carry in the trace.
    c.act(rig, rig.world.time().frameCount + 1);
    rig.world.step(kFrame);
    rig.noteFrame();
  }
  return rig.trace;
}

// A resting one moved on by the tick of another
void wakeOnTick(Rig& rig, Object& sender, const std::string& tag) {
  // The tag is captured by value because the reaction outlives this call, and the animator is
  // looked up anew at each tick.
  rig.listener(sender).react = [&rig, tag](std::string_view operation) {
    if (operation == "Tick") rig.at(tag).setTrigger("Go");
  };
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"hidden and shown again: starts over", [](Rig& rig) { rig.waiting(rig.object("B"), "B"); },
       [](Rig& rig, std::uint64_t frame) {
         if (frame == 30) rig.at("B").object().setActive(false);
         if (frame == 33) rig.at("B").object().setActive(true);
         if (frame == 60) rig.at("B").setTrigger("Go");
       }},
      {"hidden and shown again: keeps its state", [](Rig& rig) { rig.waiting(rig.object("B"), "B", true); },
       [](Rig& rig, std::uint64_t frame) {
         if (frame == 30) rig.at("B").object().setActive(false);
         if (frame == 33) rig.at("B").object().setActive(true);
         if (frame == 40) rig.at("B").setTrigger("Go");
       }},
      {"its parent hidden and shown again",
       [](Rig& rig) { rig.waiting(rig.object("B", &rig.object("Parent")), "B", true); },
       [](Rig& rig, std::uint64_t frame) {
         // Only the parent is switched, so B goes out of sight without its own active flag
         // changing, and for a single frame.
         Object* parent = rig.at("B").object().parent();
         if (frame == 30) parent->setActive(false);
         if (frame == 31) parent->setActive(true);
         if (frame == 32) rig.at("B").setFloat("Push", 2.0f);
       }},
      {"switched off and on, and woken while off", [](Rig& rig) { rig.waiting(rig.object("B"), "B"); },
       [](Rig& rig, std::uint64_t frame) {
         if (frame == 30) rig.at("B").setEnabled(false);
         if (frame == 32) rig.at("B").setTrigger("Go");
         if (frame == 34) rig.at("B").setEnabled(true);
         if (frame == 60) rig.at("B").setTrigger("Go");
       }},
      {"played while resting", [](Rig& rig) { rig.waiting(rig.object("B"), "B"); },
       [](Rig& rig, std::uint64_t frame) {
         if (frame == 30) rig.at("B").play("Wait");
         if (frame == 50) rig.at("B").play("Go");
       }},
      {"held by its speed, then let go", [](Rig& rig) { rig.waiting(rig.object("B"), "B"); },
       [](Rig& rig, std::uint64_t frame) {
         // Held after 4 of the 15 frames, before it can rest. The 11 left take 22 at half speed,
         // so it is at rest again when the speed drops to 0 at frame 60.
         if (frame == 5) rig.at("B").setSpeed(0.0f);
         if (frame == 20) rig.at("B").setSpeed(0.5f);
         if (frame == 60) rig.at("B").setSpeed(0.0f);
         if (frame == 62) rig.at("B").setTrigger("Go");
         if (frame == 70) rig.at("B").setSpeed(1.0f);
       }},
      {"time stopped, woken, time going again", [](Rig& rig) { rig.waiting(rig.object("B"), "B"); },
       [](Rig& rig, std::uint64_t frame) {
         if (frame == 30) rig.world.time().timeScale = 0.0f;
         if (frame == 32) rig.at("B").setTrigger("Go");
         if (frame == 36) rig.world.time().timeScale = 1.0f;
       }},
      {"two on one object, woken by the one added before it",
       [](Rig& rig) {
         Object& both = rig.object("Both");
         rig.ticker(both);
         rig.waiting(both, "B");
         // Woken at tick 15, it plays "Go" for 12 frames and "Wait" for 15, so it rests from about
         // frame 42 and the tick at 45 finds it left out of the walk.
         wakeOnTick(rig, both, "B");
       },
       [](Rig&, std::uint64_t) {}},
      {"two on one object, woken by the one added after it",
       [](Rig& rig) {
         Object& both = rig.object("Both");
         rig.waiting(both, "B");
         rig.ticker(both);
         wakeOnTick(rig, both, "B");
       },
       [](Rig&, std::uint64_t) {}},
      {"a condition set by an earlier one's handler, read in the same frame",
       [](Rig& rig) {
         rig.waiting(rig.object("Early"), "E");
         Object& sender = rig.object("Sender");
         rig.ticker(sender);
         rig.waiting(rig.object("Late"), "L");
         rig.listener(sender).react = [&rig](std::string_view operation) {
           if (operation != "Tick") return;
           // Turned on at ticks 15 and 75 and off at 45 and 105. Once off, at most 12 + 15 = 27
           // frames pass before both rest, in time for the next tick.
           for (const char* tag : {"E", "L"}) rig.at(tag).setBool("Run", !rig.at(tag).getBool("Run"));
         };
       },
       [](Rig&, std::uint64_t) {}},
      {"one woken hides and shows another in the walk",
       [](Rig& rig) {
         Object& sender = rig.object("Sender");
         rig.ticker(sender);
         rig.waiting(rig.object("Kept"), "K", true);
         rig.waiting(rig.object("Reset"), "R");
         rig.listener(sender).react = [&rig](std::string_view operation) {
           if (operation != "Tick") return;
           for (const char* tag : {"K", "R"}) {
             // Off and on within one handler, so at the end of the frame both look as if nothing
             // had happened; only the clip time tells K, which keeps its state, from R, which
             // starts over.
             rig.at(tag).object().setActive(false);
             rig.at(tag).object().setActive(true);
           }
         };
       },
       [](Rig&, std::uint64_t) {}},
      {"made while the others rest", [](Rig& rig) { rig.waiting(rig.object("Old"), "O"); },
       [](Rig& rig, std::uint64_t frame) {
         if (frame == 30) rig.waiting(rig.object("New"), "N");
         // By now O has long been resting while N is only one frame into its clip, so one is woken
         // and the other is still being stepped.
         if (frame == 31) {
           rig.at("N").setTrigger("Go");
           rig.at("O").setTrigger("Go");
         }
         // O2 is made after N but sits on the older object, so going by age and going by object
         // would give different orders.
         if (frame == 60) rig.waiting(rig.at("O").object(), "O2").setTrigger("Go");
       }},
      {"removed while left out",
       [](Rig& rig) {
         for (const char* tag : {"A", "B", "C"}) rig.waiting(rig.object(tag), tag);
       },
       [](Rig& rig, std::uint64_t frame) {
         // A goes with its whole object, B loses only the animator and its object stays. C, added
         // after both, must still be found when it is woken at frame 35.
         if (frame == 30) rig.world.destroy(rig.at("A").object());
         if (frame == 30) rig.world.destroy(rig.at("B"));
         if (frame == 35) rig.at("C").setTrigger("Go");
       }},
      {"kept through a scene change",
       [](Rig& rig) {
         Object& kept = rig.object("Kept");
         rig.world.keepAlive(kept);
         rig.waiting(kept, "K");
         rig.waiting(rig.object("Lost"), "L");
       },
       [](Rig& rig, std::uint64_t frame) {
         // Triggered before its first clip has ended, K is back in "Wait" at about frame 22 and
         // rests from 37. So it is still being stepped when the scene changes at 30, while L is
         // resting, and the trigger at 40 finds K at rest in the new scene.
         if (frame == 10) rig.at("K").setTrigger("Go");
         if (frame == 30) rig.world.loadScene("Second");
         if (frame == 40) rig.at("K").setTrigger("Go");
       }},
  };
  return table;
}

TEST(DormantAnimators, LeftOutOfTheWalkTheyMoveAsIfSteppedEveryFrame) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> plain = traceOf(c, Rest::Busy, 120);
    const std::vector<std::string> resting = traceOf(c, Rest::Still, 120);
    // Given both ends, mismatch also stops where the shorter trace runs out, so a missing or extra
    // line counts as a difference. The message then shows the first line at which the runs part.
    const auto [left, stepped] = std::mismatch(resting.begin(), resting.end(), plain.begin(), plain.end());
    EXPECT_TRUE(left == resting.end() && stepped == plain.end())
        << "left out: " << (left == resting.end() ? "(end)" : *left)
        << "\nstepped every frame: " << (stepped == plain.end() ? "(end)" : *stepped);
  }
}

// Enough animators for the order to be sorted, not just walked: two on each
// object, all moved on in one frame, announce themselves in the order they
// were added, whether they rested out of the walk or not.
TEST(DormantAnimators, TwoOnOneObjectMoveOnInTheOrderTheyWereAdded) {
  constexpr int kObjects = 20;
  for (const Rest rest : {Rest::Still, Rest::Busy}) {
    SCOPED_TRACE(rest == Rest::Still ? "resting out of the walk" : "stepped every frame");
    Rig rig(rest);
    std::vector<std::string> added;
    for (int i = 0; i < kObjects; ++i) {
      Object& both = rig.object("O" + std::to_string(i));
      for (const char* which : {"a", "b"}) {
        const std::string tag = std::to_string(i) + which;
        rig.waiting(both, tag);
        // The triggers are set after 30 steps, so the announcements come in frame 31; the first
        // expected line is "31 O0 hears Go0a", the next "31 O0 hears Go0b".
        added.push_back(std::to_string(31) + " " + both.name() + " hears Go" + tag);
      }
    }
    // Twice the 15 frames of the "Wait" clip, so that every animator of the Still run has come to
    // rest.
    for (int i = 0; i < 30; ++i) rig.world.step(kFrame);
    for (auto& [tag, animator] : rig.watched) animator.get()->setTrigger("Go");
    // noteFrame is not called in this test, so after clearing, the trace holds nothing but what
    // the listeners hear in the next step.
    rig.trace.clear();
    rig.world.step(kFrame);
    EXPECT_EQ(rig.trace, added);
  }
}

}  // namespace
