/*
 * Feeds mouse, touch and scripted named clicks into small UI scenes and checks which object is hit
 * and which events reach it, in order. The front-most element at a position is hit, and its events
 * go to the nearest receiver at or above it. Probe and Listener components write lines such as
 * "click A" or "heard A" into events, and comparing the whole list also proves that nothing more
 * was delivered. Input set before one frame() is handled together in that frame, so a press and
 * its release are given a frame each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui_fixture.h"

namespace {

using engine::Object;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui_test::Events;
using ui_test::Listener;
using ui_test::Probe;

class PointerTest : public ui_test::UiFixture {
 protected:
  // Runs a frame, while input().moveMouse sets the position alone, so that a press or release can
  // share its frame.
  void moveMouse(glm::vec2 to) {
    input().moveMouse(to);
    frame();
  }
  void rightClick(glm::vec2 at) {
    input().moveMouse(at);
    input().pressMouse(engine::MouseButton::Right);
    frame();
    input().releaseMouse(engine::MouseButton::Right);
    frame();
  }
};

// ---- which element is on top ---------------------------------------------------

struct HitCase {
  const char* name;
  std::function<void(ui_test::UiScene&)> build;
  const char* expected;  // nullptr: nothing at the point
};

TEST(HitOrderTest, TheFrontMostRaycastTargetWins) {
  const glm::vec2 point{100, 100};  // every case puts something over it
  const HitCase cases[] = {
      {"later sibling over earlier",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         t.image("B", c, {50, 50}, {200, 200});
       },
       "B"},
      {"child over its parent",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         Object& parent = t.image("Parent", c, {0, 0}, {300, 300});
         t.image("Child", parent, {50, 50}, {100, 100});
       },
       "Child"},
      {"a later sibling covers an earlier sibling's child",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         Object& a = t.image("A", c, {0, 0}, {300, 300});
         t.image("A1", a, {50, 50}, {100, 100});
         t.image("B", c, {0, 0}, {300, 300});
       },
       "B"},
      {"higher sort order wins though created first",
       [](ui_test::UiScene& t) {
         // The first argument of canvas() is the sort order; Top's 5 beats Bottom's 0 even though
         // Bottom is newer.
         t.image("Over", t.canvas(5, "Top"), {0, 0}, {200, 200});
         t.image("Under", t.canvas(0, "Bottom"), {0, 0}, {200, 200});
       },
       "Over"},
      {"equal sort orders: the newer canvas",
       [](ui_test::UiScene& t) {
         t.image("Old", t.canvas(0, "First"), {0, 0}, {200, 200});
         t.image("New", t.canvas(0, "Second"), {0, 0}, {200, 200});
       },
       "New"},
      {"equal sort orders: creation decides, not the last switch-on",
       [](ui_test::UiScene& t) {
         Object& first = t.canvas(0, "First");
         t.image("Old", first, {0, 0}, {200, 200});
         t.image("New", t.canvas(0, "Second"), {0, 0}, {200, 200});
         // Switching the older canvas off and on must not make it count as the newest, or Old
         // would be hit.
         first.setActive(false);
         first.setActive(true);
       },
       "New"},
      {"hidden object ignored",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         t.image("B", c, {0, 0}, {200, 200}).setActive(false);
       },
       "A"},
      {"child of a hidden parent ignored",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         Object& hidden = t.image("Hidden", c, {300, 300}, {10, 10});
         // Positions are relative to the parent: 300 - 300 puts B's corner at 0, so B spans the
         // point. It is passed over only because its parent is hidden.
         t.image("B", hidden, {-300, -300}, {200, 200});
         hidden.setActive(false);
       },
       "A"},
      {"raycastTarget false ignored",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         t.image("B", c, {0, 0}, {200, 200}, false);
       },
       "A"},
      {"texts do not catch the pointer by default",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         engine::createUiObject(t.world, "Label", &c, engine::UiRectDef::pinned({0, 0}, {200, 200}))
             .addComponent<engine::Text>();
       },
       "A"},
      {"switched-off graphic ignored",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         t.image("B", c, {0, 0}, {200, 200}).getComponent<engine::Image>()->setEnabled(false);
       },
       "A"},
      {"switched-off canvas ignored",
       [](ui_test::UiScene& t) {
         t.image("A", t.canvas(0, "Low"), {0, 0}, {200, 200});
         Object& high = t.canvas(1, "High");
         t.image("B", high, {0, 0}, {200, 200});
         high.getComponent<engine::Canvas>()->setEnabled(false);
       },
       "A"},
      {"transparent image still catches",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         t.image("A", c, {0, 0}, {200, 200});
         t.image("Clear", c, {0, 0}, {200, 200}).getComponent<engine::Image>()->setAlpha(0.0f);
       },
       "Clear"},
      {"upper-right edge is outside, lower-left inside",
       [](ui_test::UiScene& t) {
         Object& c = t.canvas();
         // The point {100, 100} is a corner of all three. Below ends there in x and y, and Later
         // ends there in x, so both miss it; Above begins there and is hit, though Later is in
         // front.
         t.image("Below", c, {0, 0}, {100, 100});
         t.image("Above", c, {100, 100}, {100, 100});
         t.image("Later", c, {0, 100}, {100, 100});
       },
       "Above"},
      {"nothing there",
       [](ui_test::UiScene& t) {
         t.image("Far", t.canvas(), {500, 500}, {100, 100});
       },
       nullptr},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui_test::UiScene t;
    c.build(t);
    Object* hit = t.ui().hitTest(point);
    if (!c.expected) {
      // The message is evaluated only if the check fails, that is with hit not null.
      EXPECT_EQ(hit, nullptr) << hit->name();
    } else {
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->name(), c.expected);
    }
  }
}

// ---- hover -------------------------------------------------------------------

TEST_F(PointerTest, MouseMovingAcrossElementsEntersAndLeavesEachOnce) {
  Object& c = canvas();
  image("A", c, {0, 0}, {100, 100}).addComponent<Probe>(events);
  image("B", c, {100, 0}, {100, 100}).addComponent<Probe>(events);
  Object& item = image("Item", c, {300, 0}, {100, 100});
  item.addComponent<Probe>(events);
  image("Icon", item, {25, 25}, {50, 50});  // no receiver: hovering it is hovering the item

  moveMouse({50, 50});
  moveMouse({60, 50});  // still on A
  EXPECT_EQ(ui().hovered(), world.find("A"));
  moveMouse({150, 50});
  // {310, 10} is on the item beside its icon, which spans x 325 to 375. Moving onto the icon keeps
  // the item hovered, so no further enter or exit is written.
  moveMouse({310, 10});
  moveMouse({350, 50});  // onto the icon
  moveMouse({700, 700});
  EXPECT_EQ(ui().hovered(), nullptr);
  EXPECT_THAT(events, ElementsAre("enter A", "exit A", "enter B", "exit B", "enter Item", "exit Item"));
}

TEST_F(PointerTest, RemovedOrHiddenHoveredObjectsGetNoExit) {
  Object& c = canvas();
  Object& a = image("A", c, {0, 0}, {100, 100});
  a.addComponent<Probe>(events);
  Object& b = image("B", c, {100, 0}, {100, 100});
  b.addComponent<Probe>(events);

  moveMouse({50, 50});
  // The hovered object goes away under a resting mouse; no "exit A" may follow, neither now nor
  // when the mouse moves on to B.
  world.destroy(a);
  frame();
  frame();
  moveMouse({150, 50});
  b.setActive(false);
  frame();
  EXPECT_EQ(ui().hovered(), nullptr);
  // The mouse has not moved, yet B shown again counts as newly entered: hence the second "enter B"
  // with no exit between.
  b.setActive(true);
  frame();
  EXPECT_THAT(events, ElementsAre("enter A", "enter B", "enter B"));
}

// ---- primary clicks ------------------------------------------------------------

TEST_F(PointerTest, TouchTapEntersPressesClicksAndLeaves) {
  image("A", canvas(), {0, 0}, {100, 100}).addComponent<Probe>(events);
  tap({50, 50});
  // The click comes after the release. Once the finger is lifted nothing is hovered, so the exit
  // follows by itself, unlike with a mouse, which stays where it was.
  EXPECT_THAT(events, ElementsAre("enter A", "down A", "up A", "click A", "exit A"));
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheSameElement) {
  Object& c = canvas();
  int clicks = 0;
  button("Play", c, {0, 0}, {200, 100}, clicks);
  image("Elsewhere", c, {500, 500}, {100, 100});

  // Both ends of each drag lie on an element that can be hit, so the test shows that a click needs
  // the same one twice, not just any two.
  input().touchDown(0, {50, 50});
  frame();
  input().touchMove(0, {550, 550});
  frame();
  input().touchUp(0);
  frame();
  EXPECT_EQ(clicks, 0) << "pressed on the button, released elsewhere";

  input().touchDown(0, {550, 550});
  frame();
  input().touchMove(0, {50, 50});
  frame();
  input().touchUp(0);
  frame();
  EXPECT_EQ(clicks, 0) << "pressed elsewhere, released on the button";

  tap({150, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TheMouseLeftButtonClicksWhenNoTouchIsThere) {
  image("A", canvas(), {0, 0}, {100, 100}).addComponent<Probe>(events);
  input().moveMouse({50, 50});
  input().pressMouse(engine::MouseButton::Left);
  frame();
  input().releaseMouse(engine::MouseButton::Left);
  frame();
  EXPECT_THAT(events, ElementsAre("enter A", "down A", "up A", "click A"));
}

TEST_F(PointerTest, OnePhysicalClickFedAsTouchAndMouseIsOneClick) {
  struct Timing {
    const char* name;
    int framesBetweenTouchUpAndMouseUp;
  };
  for (const Timing timing : {Timing{"released together", 0}, Timing{"mouse released a frame later", 1},
                              Timing{"mouse released two frames later", 2}}) {
    SCOPED_TRACE(timing.name);
    events.clear();
    int clicks = 0;
    Object& c = canvas();
    button("Play", c, {0, 0}, {200, 100}, clicks).object().addComponent<Probe>(events);

    // The same press arrives twice at the same place before one frame; the touch and the mouse
    // must count as a single pointer.
    input().touchDown(0, {50, 50});
    input().moveMouse({50, 50});
    input().pressMouse(engine::MouseButton::Left);
    frame();
    input().touchUp(0);
    for (int i = 0; i < timing.framesBetweenTouchUpAndMouseUp; ++i) frame();
    input().releaseMouse(engine::MouseButton::Left);
    frame();
    frame();
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click Play"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "down Play"), 1);
    // Clears the round: the next one creates a new Play, and this one's button counts into a
    // variable that ends with the loop pass. Moving the mouse away keeps it from resting on the
    // next button beforehand.
    world.destroyNow(c);
    input().moveMouse({900, 1800});
    frame();
  }
}

TEST_F(PointerTest, TheMouseLeftButtonIsIgnoredWhileAFingerRestsOnTheScreen) {
  Object& c = canvas();
  int a = 0;
  int b = 0;
  button("A", c, {0, 0}, {100, 100}, a);
  button("B", c, {200, 0}, {100, 100}, b);

  // The mouse press starts first and keeps the pointer until it is released, so A is clicked
  // despite the finger landing on B meanwhile.
  input().moveMouse({50, 50});
  input().pressMouse(engine::MouseButton::Left);
  frame();
  input().touchDown(0, {250, 50});  // begins during the mouse press: not the pointer
  frame();
  input().releaseMouse(engine::MouseButton::Left);
  frame();
  EXPECT_EQ(a, 1);

  // The finger was not taken as the pointer, but while it is down a new mouse press over A does
  // nothing: a stays 1. Lifting it over B gives no click either, so b stays 0.
  input().pressMouse(engine::MouseButton::Left);  // the finger is still down
  frame();
  input().releaseMouse(engine::MouseButton::Left);
  frame();
  input().touchUp(0);
  frame();
  frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(PointerTest, ClicksBubbleToTheNearestReceiver) {
  Object& c = canvas();
  Object& item = image("Item", c, {0, 0}, {100, 100});
  item.addComponent<Probe>(events);
  image("Icon", item, {25, 25}, {50, 50});
  Object& plain = image("Plain", c, {200, 0}, {100, 100});
  // A Listener alone gets the click but leaves no enter, down, up or exit lines, as the last
  // expected entry shows.
  plain.addComponent<Listener>(events);

  tap({50, 50});   // on the icon
  tap({250, 50});  // no receiver anywhere above: the hit object itself hears it
  EXPECT_THAT(events, ElementsAre("enter Item", "down Item", "up Item", "click Item", "exit Item", "heard Plain"));
}

TEST_F(PointerTest, NonInteractableButtonSwallowsTheClick) {
  Object& c = canvas();
  int under = 0;
  int over = 0;
  button("Under", c, {0, 0}, {200, 200}, under);
  engine::Button& locked = button("Locked", c, {0, 0}, {200, 200}, over);
  locked.setInteractable(false);

  // Locked has the same rect as Under and lies on top of it. Tapped or clicked by name, it still
  // takes the hit while not interactable, and nothing is passed down to Under.
  tap({100, 100});
  input().click("Locked");
  frame();
  EXPECT_EQ(over, 0);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(locked.visualState(), engine::VisualState::Disabled);

  locked.setInteractable(true);
  tap({100, 100});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
}

// ---- secondary clicks ------------------------------------------------------------

TEST_F(PointerTest, RightMouseButtonClicksSecondaryOnly) {
  Object& c = canvas();
  Object& item = image("Item", c, {0, 0}, {100, 100});
  item.addComponent<Probe>(events);
  image("Icon", item, {25, 25}, {50, 50});
  int clicks = 0;
  button("Button", c, {200, 0}, {100, 100}, clicks);

  // This one lands on the icon and bubbles to the item, which writes "secondary" with no down or
  // up. The next lands on the button, which has no Probe, and adds only "exit Item".
  rightClick({50, 50});
  rightClick({250, 50});
  // pressed on the item, released off it
  input().moveMouse({50, 50});
  input().pressMouse(engine::MouseButton::Right);
  frame();
  // Move and release share a frame, so the release is already judged off the item: an exit but no
  // "secondary".
  input().moveMouse({600, 600});
  input().releaseMouse(engine::MouseButton::Right);
  frame();

  EXPECT_EQ(clicks, 0) << "buttons answer the primary button only";
  EXPECT_THAT(events, ElementsAre("enter Item", "secondary Item", "exit Item", "enter Item", "exit Item"));
}

// ---- named clicks from scripts -----------------------------------------------------

TEST_F(PointerTest, NamedClickGoesToWhateverIsInFrontAtTheObjectsCentre) {
  Object& c = canvas();
  int play = 0;
  button("Play", c, {0, 0}, {200, 200}, play);
  Object& cover = image("Cover", c, {100, 100}, {300, 300});  // over Play's centre
  cover.addComponent<Listener>(events);

  // Play's centre {100, 100} is Cover's lower-left corner, which counts as inside, so Cover takes
  // the click meant for Play.
  input().click("Play");
  frame();
  EXPECT_EQ(play, 0);
  EXPECT_THAT(events, ElementsAre("heard Cover"));

  cover.setActive(false);
  input().click("Play");
  frame();
  EXPECT_EQ(play, 1);
  // A handled named click is removed, so it is not played again in the next frame.
  EXPECT_TRUE(input().namedClicks().empty());
}

TEST_F(PointerTest, NamedClickOffScreenGoesStraightToTheObject) {
  image("Backdrop", canvas(), {0, 0}, {1080, 1920});  // would take any click routed by position
  world.createObject("Logic").addComponent<Listener>(events);
  // a rect outside any canvas is not on screen either
  engine::createUiObject(world, "Loose", nullptr).addComponent<Listener>(events);
  // Logic has no rect and Loose has no canvas, so there is no screen position to route by and the
  // backdrop is bypassed. The three clicks are delivered in the order given, within one frame.
  input().click("Logic", engine::PointerButton::Secondary);
  input().click("Logic");
  input().click("Loose");
  frame();
  EXPECT_THAT(events, ElementsAre("heard secondary Logic", "heard Logic", "heard Loose"));
}

TEST_F(PointerTest, NamedClickThatFindsNothingWritesOneLogLine) {
  Object& c = canvas();
  image("Hidden", c, {0, 0}, {100, 100}).setActive(false);
  engine::createUiObject(world, "Label", &c, engine::UiRectDef::pinned({0, 0}, {100, 100}, {500, 500}))
      .addComponent<engine::Text>();  // texts do not catch the pointer, and nothing is beneath
  // A hidden object is treated like an unknown name, while Label is found but nothing at its
  // centre can be hit. The total of three captured lines shows that no click logs twice.
  input().click("Nope");
  input().click("Hidden");
  input().click("Label");
  frame();
  EXPECT_EQ(world.log().count("click: no active object named 'Nope'"), 1u);
  EXPECT_EQ(world.log().count("click: no active object named 'Hidden'"), 1u);
  EXPECT_EQ(world.log().count("click: nothing to click at the centre of 'Label'"), 1u);
  EXPECT_EQ(world.log().captured().size(), 3u);
}

}  // namespace
