#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/focus_navigator.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::FocusCandidate;
using engine::FocusDirection;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::RectF;

// ----- the choice of the next control -----

// Three rows of three 100 × 100 squares, 200 apart, row 0 at the top:
//   0 1 2
//   3 4 5
//   6 7 8
// and, below them, a wide bar (9) under the whole grid.
std::vector<FocusCandidate> gridWithBar() {
  std::vector<FocusCandidate> cells;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      cells.push_back({nullptr, RectF{{200.0f * column, 400.0f - 200.0f * row}, {100.0f, 100.0f}}});
  cells.push_back({nullptr, RectF{{0.0f, -300.0f}, {500.0f, 100.0f}}});
  return cells;
}

TEST(NearestInDirection, PicksTheNearestControlThatLiesThatWay) {
  struct Case {
    int from;
    FocusDirection direction;
    int expected;  // -1: none lies that way
  };
  const Case cases[] = {
      {4, FocusDirection::Right, 5},
      {4, FocusDirection::Left, 3},
      {4, FocusDirection::Up, 1},
      {4, FocusDirection::Down, 7},
      {0, FocusDirection::Right, 1},
      {2, FocusDirection::Right, -1},
      {0, FocusDirection::Up, -1},
      {6, FocusDirection::Left, -1},
      // the bar lies under every bottom cell, however far off its centre they are
      {8, FocusDirection::Down, 9},
      {6, FocusDirection::Down, 9},
      // from the wide bar up: all three bottom cells are in line; the one straight above its centre wins
      {9, FocusDirection::Up, 7},
      {9, FocusDirection::Down, -1},
  };
  const std::vector<FocusCandidate> cells = gridWithBar();
  for (const Case& c : cases) {
    const auto next =
        engine::nearestInDirection(cells, cells[static_cast<std::size_t>(c.from)].screenRect, c.direction);
    const int got = next ? static_cast<int>(*next) : -1;
    EXPECT_EQ(got, c.expected) << "from " << c.from << " direction " << static_cast<int>(c.direction);
  }
}

TEST(NearestInDirection, InLineFirstThenTheLeastWayRoundAcross) {
  const RectF origin{{0.0f, 0.0f}, {100.0f, 100.0f}};
  // to the right: one far ahead in the same row beats one near but a row up
  const std::vector<FocusCandidate> rowAndNear = {
      {nullptr, RectF{{150.0f, 400.0f}, {100.0f, 100.0f}}},
      {nullptr, RectF{{1000.0f, 0.0f}, {100.0f, 100.0f}}},
  };
  EXPECT_EQ(engine::nearestInDirection(rowAndNear, origin, FocusDirection::Right), std::optional<std::size_t>(1));
  // nothing in line: the nearer of two off to the side, counting the gap across twice
  const std::vector<FocusCandidate> offLine = {
      {nullptr, RectF{{300.0f, 300.0f}, {100.0f, 100.0f}}},   // 300 ahead, 200 up: 300 + 400
      {nullptr, RectF{{700.0f, -150.0f}, {100.0f, 100.0f}}},  // 700 ahead, 50 down: 700 + 100
  };
  EXPECT_EQ(engine::nearestInDirection(offLine, origin, FocusDirection::Right), std::optional<std::size_t>(0));
  // level with the origin is not "that way"
  const std::vector<FocusCandidate> level = {{nullptr, RectF{{0.0f, 500.0f}, {100.0f, 100.0f}}}};
  EXPECT_EQ(engine::nearestInDirection(level, origin, FocusDirection::Right), std::nullopt);
}

// ----- the focus over a screen of controls -----

// The same grid as buttons on a canvas, A1..C3 by row letter (top row A) and
// column number, each counting its clicks.
class FocusTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    root = &canvas();
    const char rows[] = {'A', 'B', 'C'};
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        const std::string name = std::string(1, rows[row]) + std::to_string(column + 1);
        buttons.push_back(&button(name, *root, {200.0f + 200.0f * column, 1400.0f - 200.0f * row}, {100.0f, 100.0f},
                                  clicks[static_cast<std::size_t>(3 * row + column)]));
      }
    frame();
  }

  void key(Key k) {
    input().pressKey(k);
    frame();
    input().releaseKey(k);
    frame();
  }
  void pad(PadButton b) {
    input().pressPadButton(b);
    frame();
    input().releasePadButton(b);
    frame();
  }
  std::string focusedName() {
    engine::Object* focused = ui().focus().focused();
    return focused ? focused->name() : "none";
  }
  engine::Button& named(const std::string& name) {
    for (engine::Button* b : buttons)
      if (b->object().name() == name) return *b;
    throw std::runtime_error("no button " + name);
  }
  int clicksOf(const std::string& name) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->object().name() == name) return clicks[i];
    return -1;
  }

  engine::Object* root = nullptr;
  std::vector<engine::Button*> buttons;
  int clicks[9] = {};
};

TEST_F(FocusTest, StaysHiddenUntilAKeyAndThenStartsAtTheTopLeft) {
  frame();
  EXPECT_EQ(focusedName(), "none");
  EXPECT_FALSE(ui().focus().engaged());
  key(Key::Down);  // the first key only shows the focus
  EXPECT_EQ(focusedName(), "A1");
  EXPECT_EQ(named("A1").visualState(), engine::VisualState::Highlighted);
  key(Key::Down);
  EXPECT_EQ(focusedName(), "B1");
  EXPECT_EQ(named("A1").visualState(), engine::VisualState::Normal);
}

TEST_F(FocusTest, ArrowsAndThePadWalkTheGridAndSkipWhatCannotBePressed) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* expected;
  };
  named("B2").object().setActive(false);  // hidden
  named("A3").setInteractable(false);     // shown but not interactable
  named("C1").setFocusable(false);        // pressed some other way
  const Case cases[] = {
      {"right over a hidden control to the next in the row", {Key::Left, Key::Down, Key::Right}, "B3"},
      {"right at a non-interactable one: on to the nearest beyond, a row down",
       {Key::Left, Key::Right, Key::Right},
       "B3"},
      {"down at a control left out of the focus: the nearest below", {Key::Left, Key::Down, Key::Down}, "C2"},
      {"against the edge the focus stays", {Key::Left, Key::Left, Key::Up}, "A1"},
      {"down the middle column over the hidden one", {Key::Left, Key::Right, Key::Down}, "C2"},
  };
  const auto startAfresh = [&] {
    ui().focus().hide();
    ui().focus().sceneUnloaded();  // forgets where it was: the next key starts at the top left
  };
  for (const Case& c : cases) {
    startAfresh();
    for (Key k : c.keys) key(k);
    EXPECT_EQ(focusedName(), c.expected) << c.name;
  }
  // the d-pad walks the same way
  startAfresh();
  pad(PadButton::DPadRight);
  pad(PadButton::DPadDown);
  pad(PadButton::DPadRight);
  EXPECT_EQ(focusedName(), "B3");
}

TEST_F(FocusTest, EnterAndTheSouthButtonPressTheFocusedControlOnly) {
  key(Key::Return);  // shows the focus, presses nothing
  EXPECT_EQ(focusedName(), "A1");
  EXPECT_EQ(clicksOf("A1"), 0);
  key(Key::Return);
  EXPECT_EQ(clicksOf("A1"), 1);
  key(Key::Right);
  pad(PadButton::South);
  EXPECT_EQ(clicksOf("A2"), 1);
  int total = 0;
  for (int c : clicks) total += c;
  EXPECT_EQ(total, 2);
}

TEST_F(FocusTest, ACoveredControlLosesTheFocusToWhatCoversIt) {
  key(Key::Down);
  ASSERT_EQ(focusedName(), "A1");
  // a panel over the whole grid, with one button of its own
  engine::Object& panel = image("Panel", *root, {0.0f, 0.0f}, {1080.0f, 1920.0f});
  int panelClicks = 0;
  button("PanelButton", panel, {700.0f, 300.0f}, {200.0f, 100.0f}, panelClicks);
  frame();
  // the covered control lost the focus; the panel's button took it
  EXPECT_EQ(focusedName(), "PanelButton");
  key(Key::Return);
  EXPECT_EQ(panelClicks, 1);
  EXPECT_EQ(clicksOf("A1"), 0);
  // the panel goes: the focus returns to the control it had to leave
  panel.setActive(false);
  frame();
  EXPECT_EQ(focusedName(), "A1");
  // a control that is gone for good leaves the focus to the nearest one
  named("A1").object().setActive(false);
  frame();
  EXPECT_EQ(focusedName(), "A2");
}

TEST_F(FocusTest, WithNothingToFocusTheFocusWaitsHidden) {
  key(Key::Down);
  for (engine::Button* b : buttons) b->object().setActive(false);
  frame();
  EXPECT_EQ(focusedName(), "none");
  EXPECT_TRUE(ui().focus().engaged());
  key(Key::Return);
  int total = 0;
  for (int c : clicks) total += c;
  EXPECT_EQ(total, 0);
  named("B2").object().setActive(true);
  frame();
  EXPECT_EQ(focusedName(), "B2");
  // it came up on its own: a press right away is taken for one meant for the screen before
  key(Key::Return);
  EXPECT_EQ(clicksOf("B2"), 0);
  for (int i = 0; i < 20; ++i) frame();
  key(Key::Return);
  EXPECT_EQ(clicksOf("B2"), 1);
}

TEST_F(FocusTest, APressWithNothingToFocusLeavesTheFocusHidden) {
  for (engine::Button* b : buttons) b->object().setActive(false);
  frame();
  pad(PadButton::South);  // a shot in a level, say
  EXPECT_FALSE(ui().focus().engaged());
  named("B2").object().setActive(true);  // a panel opens
  frame();
  EXPECT_EQ(focusedName(), "none");
  pad(PadButton::South);
  EXPECT_EQ(focusedName(), "B2");
  EXPECT_EQ(clicksOf("B2"), 0);
}

TEST_F(FocusTest, UsingThePointerHidesTheFocus) {
  key(Key::Down);
  ASSERT_EQ(focusedName(), "A1");
  tap({800.0f, 200.0f});  // on nothing
  EXPECT_EQ(focusedName(), "none");
  EXPECT_FALSE(ui().focus().engaged());
  EXPECT_EQ(named("A1").visualState(), engine::VisualState::Normal);
  key(Key::Return);  // shows it again; nothing pressed
  EXPECT_EQ(focusedName(), "A1");
  EXPECT_EQ(clicksOf("A1"), 0);
}

TEST_F(FocusTest, TheStickMovesOnePlacePerPush) {
  key(Key::Down);
  const auto stick = [&](float x, float y) {
    input().setPadAxis(PadAxis::LeftX, x);
    input().setPadAxis(PadAxis::LeftY, y);
    frame();
  };
  stick(0.3f, 0.0f);  // within the dead zone
  EXPECT_EQ(focusedName(), "A1");
  stick(0.9f, 0.1f);
  stick(1.0f, 0.0f);  // held: no further move
  EXPECT_EQ(focusedName(), "A2");
  stick(0.0f, 0.0f);
  stick(0.0f, -0.8f);  // down is negative: y grows upwards
  EXPECT_EQ(focusedName(), "B2");
}

TEST_F(FocusTest, TheEastButtonPressesTheFrontMostBackOrCloseButton) {
  int backClicks = 0;
  int panelBackClicks = 0;
  engine::Button& back = button("BackButton", *root, {40.0f, 1800.0f}, {200.0f, 100.0f}, backClicks);
  engine::Object& label = engine::createUiObject(world, "Label", &back.object(), engine::UiRectDef::fill());
  label.addComponent<engine::Text>(engine::TextDef{.text = "Back"});
  frame();
  pad(PadButton::East);
  EXPECT_EQ(backClicks, 1);
  EXPECT_FALSE(ui().focus().engaged()) << "back works without the focus shown";

  // a panel on top with a way out of its own (the label on the button itself)
  engine::Object& panel = image("Panel", *root, {0.0f, 1000.0f}, {1080.0f, 920.0f});
  engine::Button& panelBack = button("PanelBack", panel, {500.0f, 100.0f}, {200.0f, 100.0f}, panelBackClicks);
  panelBack.object().addComponent<engine::Text>(engine::TextDef{.text = "Close"});
  int otherClicks = 0;
  button("PanelOther", panel, {100.0f, 100.0f}, {200.0f, 100.0f}, otherClicks)
      .object()
      .addComponent<engine::Text>(engine::TextDef{.text = "Backpack"});
  frame();
  pad(PadButton::East);
  EXPECT_EQ(panelBackClicks, 1);
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(otherClicks, 0) << "a label must read Back or Close, not merely begin so";

  // nothing labelled Back shown: nothing pressed
  panel.setActive(false);
  back.object().setActive(false);
  frame();
  pad(PadButton::East);
  int total = 0;
  for (int c : clicks) total += c;
  EXPECT_EQ(total + backClicks + panelBackClicks, 2);
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRightAndAToggleFlips) {
  for (engine::Button* b : buttons) b->object().setActive(false);
  auto& slider = image("Volume", *root, {200.0f, 1000.0f}, {400.0f, 60.0f})
                     .addComponent<engine::Slider>(engine::SliderDef{.minValue = 0, .maxValue = 20, .value = 10});
  auto& toggle = image("Mute", *root, {200.0f, 800.0f}, {100.0f, 100.0f}).addComponent<engine::Toggle>();
  frame();
  key(Key::Down);
  ASSERT_EQ(focusedName(), "Volume");
  key(Key::Right);
  EXPECT_FLOAT_EQ(slider.value(), 12.0f);
  key(Key::Left);
  key(Key::Left);
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  key(Key::Return);  // a press does not set a slider to its middle
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  key(Key::Down);
  ASSERT_EQ(focusedName(), "Mute");
  key(Key::Return);
  EXPECT_TRUE(toggle.isOn());
}

}  // namespace
