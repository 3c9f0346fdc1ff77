// The player's input as one frame sees it.

#include "engine/core/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input_event.h"
#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::TouchPhase;

using Phases = std::vector<std::pair<int, TouchPhase>>;

// Feeds hand-made events into an engine::Input and checks what one frame shows of them. Most tests
// follow one pattern: events are fed, beginFrame turns them into the state of the new frame, and
// the getters are read. The order matters, because an event fed after beginFrame is not part of
// that frame. One test goes through a whole World instead, to see which components a named click
// reaches. The last test records the events that one Input reports to its listener, feeds them to
// a second Input and expects both to show the same frames.
struct InputFrame {
  std::function<void(Input&)> fedBefore;  // events between the last frame and this one
  // Finger id and phase of each touch, in touch index order. The order counts in the comparison,
  // and an empty list means that no touch may be left.
  Phases expected;
};

// Reduces the touches to pairs, so that one EXPECT_EQ checks their number, order and phases
// together. Positions are left out here; the next test covers them.
Phases phasesOf(const Input& input) {
  Phases phases;
  for (int i = 0; i < input.touchCount(); ++i) phases.emplace_back(input.touch(i).fingerId, input.touch(i).phase);
  return phases;
}

TEST(Touches, GoThroughTheirPhasesOneFrameAtATime) {
  const glm::vec2 at{100, 200};
  auto nothing = [](Input&) {};
  // The frames of a case run in order on one Input, so each expectation builds on the frames
  // before it.
  struct Case {
    const char* name;
    std::vector<InputFrame> frames;
  };
  const Case cases[] = {
      {"held, moved, lifted",
       {{[&](Input& in) { in.touchDown(0, at); }, {{0, TouchPhase::Began}}},
        {nothing, {{0, TouchPhase::Stationary}}},
        {[&](Input& in) { in.touchMove(0, at + glm::vec2(20, 0)); }, {{0, TouchPhase::Moved}}},
        {nothing, {{0, TouchPhase::Stationary}}},
        {[](Input& in) { in.touchUp(0); }, {{0, TouchPhase::Ended}}},
        {nothing, {}}}},
      {"tap between two frames",
       {{[&](Input& in) {
           // Both events arrive before the same beginFrame. The tap still takes two frames, Began
           // and then Ended, so a game that looks once per frame cannot miss it.
           in.touchDown(0, at);
           in.touchUp(0);
         },
         {{0, TouchPhase::Began}}},
        {nothing, {{0, TouchPhase::Ended}}},
        {nothing, {}}}},
      {"moved and lifted between two frames",
       {{[&](Input& in) { in.touchDown(0, at); }, {{0, TouchPhase::Began}}},
        {[&](Input& in) {
           // This finger has already shown Began, so its end need not wait. The lift wins over the
           // move, and the frame shows Ended without a Moved before it.
           in.touchMove(0, at + glm::vec2(5, 5));
           in.touchUp(0);
         },
         {{0, TouchPhase::Ended}}},
        {nothing, {}}}},
      {"two fingers",
       {{[&](Input& in) { in.touchDown(3, at); }, {{3, TouchPhase::Began}}},
        {[&](Input& in) { in.touchDown(7, at); }, {{3, TouchPhase::Stationary}, {7, TouchPhase::Began}}},
        {[](Input& in) { in.touchUp(3); }, {{3, TouchPhase::Ended}, {7, TouchPhase::Stationary}}},
        {nothing, {{7, TouchPhase::Stationary}}}}},
      {"same finger down again after lifting",
       {{[&](Input& in) { in.touchDown(0, at); }, {{0, TouchPhase::Began}}},
        {[&](Input& in) {
           // The old touch and the new one share a frame as two entries with finger id 0, Ended
           // before Began. A finger id is therefore not unique within a frame.
           in.touchUp(0);
           in.touchDown(0, at);
         },
         {{0, TouchPhase::Ended}, {0, TouchPhase::Began}}},
        {nothing, {{0, TouchPhase::Stationary}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
      // Feeding comes before beginFrame, so that the events count for the frame compared below.
      c.frames[frame].fedBefore(input);
      input.beginFrame();
      EXPECT_EQ(phasesOf(input), c.frames[frame].expected) << "frame " << frame + 1;
    }
  }
}

TEST(Touches, MovedTouchCarriesItsPositionAndDelta) {
  Input input;
  input.touchDown(0, {100, 200});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0, 0));
  // Two moves before one frame add up. The delta runs from the position of the last frame, (130,
  // 180) - (100, 200) = (30, -20), not from the move in between, which would give (20, -10).
  input.touchMove(0, {110, 190});
  input.touchMove(0, {130, 180});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).position, glm::vec2(130, 180));
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(30, -20));
  // A frame without a move must set the delta back to zero, or the touch would seem to keep
  // moving.
  input.beginFrame();
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0, 0));
}

// The three answers about one button in one frame, compared together so that a wrong combination
// shows up as a whole.
struct ButtonView {
  bool down, held, up;
  bool operator==(const ButtonView&) const = default;
};

TEST(Keys, DownForOneFrameHeldUntilReleased) {
  Input input;
  // Asks the Input anew at each call, so the same lambda serves every frame of the test.
  auto view = [&] { return ButtonView{input.keyDown(Key::Space), input.key(Key::Space), input.keyUp(Key::Space)}; };

  input.pressKey(Key::Space);
  input.beginFrame();
  // The parentheses around the expected value are needed: the preprocessor would otherwise split
  // the macro's arguments at the commas inside the braces.
  EXPECT_EQ(view(), (ButtonView{true, true, false}));
  // With no new events, only the first frame counts as down, while held lasts for as long as the
  // key is not released.
  for (int i = 0; i < 3; ++i) {
    input.beginFrame();
    EXPECT_EQ(view(), (ButtonView{false, true, false}));
  }
  EXPECT_FALSE(input.key(Key::R));

  input.releaseKey(Key::Space);
  input.beginFrame();
  // In the frame of the release the key already counts as not held.
  EXPECT_EQ(view(), (ButtonView{false, false, true}));
  input.beginFrame();
  EXPECT_EQ(view(), (ButtonView{false, false, false}));
}

TEST(Keys, PressAndReleaseBetweenTwoFramesShowsBoth) {
  Input input;
  input.pressKey(Key::Escape);
  input.releaseKey(Key::Escape);
  // Press and release wait together for this frame. The press is shown first and the release is
  // put off to the next frame, so neither is lost.
  input.beginFrame();
  EXPECT_TRUE(input.keyDown(Key::Escape));
  EXPECT_FALSE(input.keyUp(Key::Escape));
  input.beginFrame();
  EXPECT_FALSE(input.keyDown(Key::Escape));
  EXPECT_TRUE(input.keyUp(Key::Escape));
  EXPECT_FALSE(input.key(Key::Escape));

  // mouse buttons follow the same rule
  input.pressMouse(MouseButton::Left);
  input.releaseMouse(MouseButton::Left);
  input.beginFrame();
  EXPECT_TRUE(input.mouseButtonDown(MouseButton::Left));
  input.beginFrame();
  EXPECT_TRUE(input.mouseButtonUp(MouseButton::Left));
  EXPECT_FALSE(input.mouseButton(MouseButton::Left));
}

TEST(Mouse, MotionAddsUpBetweenFrames) {
  Input input;
  // No pointer is reported until the mouse has moved for the first time.
  EXPECT_FALSE(input.pointerPresent());
  input.moveMouse({10, 10});
  input.beginFrame();
  input.moveMouse({15, 12});
  // The delta covers both moves, (20, 20) - (10, 10) = (10, 10); the last move alone would give
  // (5, 8).
  input.moveMouse({20, 20});
  input.beginFrame();
  EXPECT_EQ(input.mousePosition(), glm::vec2(20, 20));
  EXPECT_EQ(input.mouseDelta(), glm::vec2(10, 10));
  EXPECT_TRUE(input.pointerPresent());
  input.beginFrame();
  EXPECT_EQ(input.mouseDelta(), glm::vec2(0, 0));
}

TEST(Pad, ButtonsCountLikeKeysAndSticksStayWithinTheirRange) {
  Input input;
  const auto view = [&](engine::PadButton b) {
    return ButtonView{input.padButtonDown(b), input.padButton(b), input.padButtonUp(b)};
  };
  // South stays pressed while Start is tapped, so one run checks a long press and a tap side by
  // side.
  input.pressPadButton(engine::PadButton::South);
  input.pressPadButton(engine::PadButton::Start);
  input.releasePadButton(engine::PadButton::Start);  // a quick tap between two frames
  input.beginFrame();
  EXPECT_EQ(view(engine::PadButton::South), (ButtonView{true, true, false}));
  // Start counts as held in this frame although its release has already been fed; its up follows
  // one frame later.
  EXPECT_EQ(view(engine::PadButton::Start), (ButtonView{true, true, false}));
  EXPECT_EQ(view(engine::PadButton::East), (ButtonView{false, false, false}));
  input.beginFrame();
  EXPECT_EQ(view(engine::PadButton::South), (ButtonView{false, true, false}));
  EXPECT_EQ(view(engine::PadButton::Start), (ButtonView{false, false, true}));
  input.releasePadButton(engine::PadButton::South);
  input.beginFrame();
  EXPECT_EQ(view(engine::PadButton::South), (ButtonView{false, false, true}));

  // Pairs of a fed value and the value read back: 0.25 passes unchanged, 3 is cut to 1, -7 to -1,
  // and a NaN becomes 0.
  const struct {
    float fed;
    float seen;
  } axes[] = {{0.25f, 0.25f}, {-1.0f, -1.0f}, {3.0f, 1.0f}, {-7.0f, -1.0f}, {std::nanf(""), 0.0f}};
  for (const auto& axis : axes) {
    input.setPadAxis(engine::PadAxis::LeftY, axis.fed);
    // Read without a beginFrame in between, so an axis value must be visible as soon as it is set.
    EXPECT_EQ(input.padAxis(engine::PadAxis::LeftY), axis.seen) << axis.fed;
  }
  EXPECT_EQ(input.padAxis(engine::PadAxis::LeftX), 0.0f);
}

TEST(NamedClicks, ReachTheNamedActiveObjectsSwitchedOnComponents) {
  Record record;
  auto world = quietWorld();
  world->addModule(std::make_unique<RecordingModule>(record));
  // Created first and under the same name, so a search that stopped at the first match would find
  // this inactive object instead of the button.
  engine::Object& hiddenTwin = world->createObject("PlayButton");
  hiddenTwin.addComponent<Probe>(record, "H");
  hiddenTwin.setActive(false);
  engine::Object& button = world->createObject("PlayButton");
  button.addComponent<Probe>(record, "A");
  button.addComponent<Probe>(record, "B").setEnabled(false);
  world->createObject("Other").addComponent<Probe>(record, "O");
  // Gets the starts out of the way, so that the record compared below holds no start lines.
  world->step(0.1f);

  world->input().click("PlayButton");
  world->input().click("PlayButton", engine::PointerButton::Secondary);
  world->input().click("Nope");
  // Cleared after the clicks were asked for. The click lines expected below can thus come only
  // from the step, which delivers them between the input and physics hooks.
  record.clear();
  world->step(0.1f);

  // Probe writes "click2" for a button other than the primary one. H is on an inactive object, B
  // is switched off and O has another name, so none of them may show a click.
  EXPECT_EQ(record, (Record{"input", "A.click", "A.click2", "physics", "A.update", "O.update", "animate", "A.late",
                            "O.late", "lateHook", "endOfFrameHook"}));
  EXPECT_TRUE(world->log().contains("click: no active object named 'Nope'"));

  record.clear();
  // A click is delivered once; the next frame must not repeat it.
  world->step(0.1f);
  EXPECT_FALSE(has(record, "A.click"));
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

// What one frame of an Input shows, side by side with another's.
std::string frameState(const engine::Input& input) {
  // Everything goes into one text, so a single comparison covers the frame and a failure prints
  // both states.
  std::string out;
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& t = input.touch(i);
    out += "touch " + std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.phase)) + " " +
           std::to_string(t.position.x) + "," + std::to_string(t.position.y) + " d" +
           std::to_string(t.deltaPosition.x) + "\n";
  }
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    // One sign per key: v went down, = held, ^ went up, . idle. Down is asked first because a key
    // also counts as held in the frame it goes down, and would otherwise show as =.
    out += input.keyDown(key) ? "v" : input.key(key) ? "=" : input.keyUp(key) ? "^" : ".";
  }
  for (auto b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    out += input.mouseButtonDown(b) ? "v" : input.mouseButton(b) ? "=" : input.mouseButtonUp(b) ? "^" : ".";
  out += " mouse " + std::to_string(input.mousePosition().x) + "," + std::to_string(input.mousePosition().y) + " d" +
         std::to_string(input.mouseDelta().x) + "," + std::to_string(input.mouseDelta().y);
  for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b) {
    const auto button = static_cast<engine::PadButton>(b);
    out += input.padButtonDown(button) ? "v" : input.padButton(button) ? "=" : input.padButtonUp(button) ? "^" : ".";
  }
  for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a)
    out += " " + std::to_string(input.padAxis(static_cast<engine::PadAxis>(a)));
  out += " pads " + std::to_string(input.padCount());
  out += " screen " + std::to_string(input.screenSize().x) + "x" + std::to_string(input.screenSize().y) + "\n";
  return out;
}

TEST(InputListener, HearsEveryFeedSoThatFeedingItAgainGivesTheSameFrames) {
  Input live, again;
  std::vector<engine::InputEvent> heard;
  // Keeps a copy of each event, since the events are fed to the second Input only after the whole
  // frame's calls are done.
  live.setListener([&](const engine::InputEvent& event) { heard.push_back(event); });
  const std::vector<std::function<void(Input&)>> frames = {
      [](Input& in) {
        in.setScreenSize({540, 960});
        in.moveMouse({10, 20});
        in.pressMouse(MouseButton::Left);
        in.touchDown(0, {10, 20});
        in.pressKey(Key::Space);
        in.setPadCount(1);
        in.pressPadButton(engine::PadButton::South);
        in.setPadAxis(engine::PadAxis::LeftX, 0.5f);
      },
      [](Input& in) {
        in.setScreenSize({540, 960});  // unchanged: nothing to hear
        in.addMouseMotion({3, -4});
        in.touchMove(0, {13, 16});
        in.touchDown(1, {100, 200});
        in.releaseKey(Key::Space);
        in.click("Play", engine::PointerButton::Secondary);
      },
      [](Input& in) {
        in.releaseMouse(MouseButton::Left);
        in.touchUp(0);
        in.touchUp(1);
        in.pressMouse(MouseButton::Right);
        in.releasePadButton(engine::PadButton::South);
        in.setPadAxis(engine::PadAxis::LeftY, -3.0f);  // past the stick's end
      },
      [](Input&) {},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Without this, the events of earlier frames would be fed a second time.
    heard.clear();
    frames[i](live);
    // The events must reach the second Input before its beginFrame, so that both take them into
    // the same frame.
    for (const engine::InputEvent& event : heard) engine::feedInput(again, event);
    live.beginFrame();
    again.beginFrame();
    EXPECT_EQ(frameState(again), frameState(live)) << "frame " << i + 1;
    EXPECT_EQ(again.namedClicks().size(), live.namedClicks().size());
    if (i == 1) {
      // The second frame makes six calls, but setting the same screen size again reports nothing.
      // That leaves the mouse motion, the touch move, the touch down, the key release and the
      // click.
      EXPECT_EQ(heard.size(), 5u) << "the unchanged screen size is not heard";
      // An assertion that stops the test, because the next lines read element 0.
      ASSERT_EQ(again.namedClicks().size(), 1u);
      EXPECT_EQ(again.namedClicks()[0].objectName, "Play");
      EXPECT_EQ(again.namedClicks()[0].button, engine::PointerButton::Secondary);
    }
  }
}

}  // namespace
}  // namespace core_test
