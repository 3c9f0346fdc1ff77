/*
 * Puts buttons, toggles, toggle groups and sliders through simulated pointer input and through
 * their own setters, then checks value, look and notifications. Mouse and touch input is set on
 * input() and takes effect when frame() runs, while setters act at once and need no frame.
 * Handlers append to local vectors, whose exact contents show both that a notification came and
 * that no extra one did.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::Object;
using engine::Slider;
using engine::SliderDef;
using engine::Toggle;
using engine::ToggleGroup;
using engine::VisualState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ControlsTest : public ui_test::UiFixture {};

// ---- buttons ------------------------------------------------------------------

TEST_F(ControlsTest, ButtonLookFollowsHoverPressAndInteractable) {
  int clicks = 0;
  engine::Button& b = button("Play", canvas(), {0, 0}, {200, 100}, clicks);
  EXPECT_EQ(b.visualState(), VisualState::Normal);

  input().moveMouse({50, 50});
  frame();
  EXPECT_EQ(b.visualState(), VisualState::Highlighted);
  EXPECT_EQ(b.stateColor(), b.colors().highlighted);

  input().pressMouse(engine::MouseButton::Left);
  frame();
  EXPECT_EQ(b.visualState(), VisualState::Pressed);
  EXPECT_EQ(b.stateColor(), b.colors().pressed);

  input().moveMouse({500, 500});  // held, but no longer over it
  frame();
  EXPECT_EQ(b.visualState(), VisualState::Normal);
  input().releaseMouse(engine::MouseButton::Left);
  frame();
  EXPECT_EQ(clicks, 0);

  // No frame() here: the look changes within setInteractable, and click() called directly obeys
  // the flag too, so the count moves only after the button is enabled again.
  b.setInteractable(false);
  EXPECT_EQ(b.visualState(), VisualState::Disabled);
  EXPECT_EQ(b.stateColor(), b.colors().disabled);
  b.click();
  EXPECT_EQ(clicks, 0);
  b.setInteractable(true);
  b.click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonHandlersRunInOrderAndMayRebindThemselves) {
  int clicks = 0;
  engine::Button& b = button("Play", canvas(), {0, 0}, {200, 100}, clicks);
  std::vector<int> order;
  b.onClick.add([&] { order.push_back(2); });
  b.onClick.add([&] {
    order.push_back(3);
    b.onClick.clear();  // takes effect with the next click
  });
  // The first tap runs the counter and then both added handlers, the last of which empties the
  // list while it is being run. The second tap finds no handler, not even the counter, so clicks
  // stays 1.
  tap({50, 50});
  tap({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(order, ElementsAre(2, 3));
}

// ---- toggles ------------------------------------------------------------------

TEST_F(ControlsTest, ToggleNotifiesOnlyWhenItsValueChanges) {
  Toggle& t = image("Mute", canvas(), {0, 0}, {100, 100}).addComponent<Toggle>();
  std::vector<bool> seen;
  t.onValueChanged.add([&](bool on) { seen.push_back(on); });

  // Two of the next five steps are heard: this one and the tap, both from off to on. The repeated
  // true, the silent switch to off and the false set on a toggle already off add nothing.
  t.setIsOn(true);
  t.setIsOn(true);
  t.setIsOnWithoutNotify(false);
  EXPECT_FALSE(t.isOn());
  t.setIsOn(false);
  tap({50, 50});  // a click flips it
  EXPECT_TRUE(t.isOn());
  t.setInteractable(false);
  tap({50, 50});
  EXPECT_TRUE(t.isOn());
  EXPECT_THAT(seen, ElementsAre(true, true));
}

TEST_F(ControlsTest, GroupedTogglesAreARadioChoice) {
  Object& c = canvas();
  ToggleGroup& group = world.createObject("Lasers").addComponent<ToggleGroup>();
  std::vector<std::string> seen;
  std::vector<Toggle*> toggles;
  std::vector<engine::Image*> marks;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Laser" + std::to_string(i);
    Object& object = image(name, c, {i * 100.0f, 0}, {100, 100});
    engine::Image& mark = engine::createUiObject(world, name + "Mark", &object).addComponent<engine::Image>();
    engine::ToggleDef def;
    def.isOn = i == 0;
    Toggle& t = object.addComponent<Toggle>(def);
    t.setCheckmark(&mark);
    t.setGroup(&group);
    // Added after setGroup, so a toggle's own joining is not recorded. The name is captured by
    // value because it ends with this pass of the loop.
    t.onValueChanged.add([&seen, name](bool on) { seen.push_back(name + (on ? " on" : " off")); });
    toggles.push_back(&t);
    marks.push_back(&mark);
  }
  EXPECT_EQ(group.activeToggle(), toggles[0]);
  EXPECT_TRUE(marks[0]->enabled());
  EXPECT_FALSE(marks[1]->enabled());

  // Switching one on switches the former one off first, so the off notification comes before the
  // on.
  toggles[2]->setIsOn(true);
  EXPECT_THAT(seen, ElementsAre("Laser0 off", "Laser2 on"));
  EXPECT_FALSE(marks[0]->enabled());
  EXPECT_TRUE(marks[2]->enabled());

  seen.clear();
  tap({250, 50});  // the one that is on: no switching off in this group
  EXPECT_TRUE(toggles[2]->isOn());
  tap({150, 50});
  EXPECT_THAT(seen, ElementsAre("Laser2 off", "Laser1 on"));

  seen.clear();
  // The silent setter still keeps the choice single: Laser1 goes off as Laser0 comes on, and
  // neither is reported.
  toggles[0]->setIsOnWithoutNotify(true);
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_FALSE(toggles[1]->isOn());

  group.setAllowSwitchOff(true);
  tap({50, 50});
  EXPECT_EQ(group.activeToggle(), nullptr);

  world.destroyNow(toggles[1]->object());
  EXPECT_EQ(group.toggles().size(), 2u);
}

// ---- sliders ------------------------------------------------------------------

struct SliderCase {
  float minValue;
  float maxValue;
  bool wholeNumbers;
  float given;
  float kept;
};

TEST_F(ControlsTest, SliderKeepsValuesWithinItsRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN becomes the minimum. A reversed range from 10 to 0 still clamps at both ends: 20 gives 10
  // and -3 gives 0. Whole numbers stay inside fractional bounds: in 0.5 to 2.5, 2.6 gives 2 and
  // 0.2 gives 1. Between 0.2 and 0.8 there is no whole number, so the minimum is kept.
  const SliderCase cases[] = {
      {0, 1, false, 0.5f, 0.5f},   {0, 1, false, 2, 1},         {0, 1, false, -1, 0},
      {-80, 0, false, -20, -20},   {-80, 0, false, 5, 0},       {0, 1, false, nan, 0},
      {10, 0, false, 5, 5},        {10, 0, false, 20, 10},      {10, 0, false, -3, 0},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},      {0, 10, true, 12, 10},
      {0.5f, 2.5f, true, 2.6f, 2}, {0.5f, 2.5f, true, 0.2f, 1}, {0.2f, 0.8f, true, 0.5f, 0.2f},
  };
  Object& c = canvas();
  for (const SliderCase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << k.minValue << ", " << k.maxValue << "] whole " << k.wholeNumbers
                                      << " given " << k.given);
    SliderDef def;
    def.minValue = k.minValue;
    def.maxValue = k.maxValue;
    def.wholeNumbers = k.wholeNumbers;
    def.value = k.given;
    EXPECT_FLOAT_EQ(image("FromDef", c, {0, 0}, {10, 10}).addComponent<Slider>(def).value(), k.kept);
    // The second slider starts at minValue, so any other result can come only from setValue; the
    // first one checks the same rule for the definition.
    def.value = k.minValue;
    Slider& s = image("Set", c, {0, 0}, {10, 10}).addComponent<Slider>(def);
    s.setValue(k.given);
    EXPECT_FLOAT_EQ(s.value(), k.kept);
  }
}

TEST_F(ControlsTest, SliderNotifiesOnlyWhenItsValueChanges) {
  SliderDef def;
  def.minValue = -80;
  def.maxValue = 0;
  Slider& s = image("Music", canvas(), {0, 0}, {100, 10}).addComponent<Slider>(def);
  std::vector<float> seen;
  s.onValueChanged.add([&](float v) { seen.push_back(v); });

  // -20 is heard once, and 30 is heard as 0. After the silent -40, lowering the maximum to -50
  // pushes the value down to -50, which is heard. The value then equals the maximum, hence a
  // normalized value of 1.
  s.setValue(-20);
  s.setValue(-20);
  s.setValue(30);  // kept at 0
  s.setValue(0);   // already 0
  s.setValueWithoutNotify(-40);
  s.setMaxValue(-50);   // the value has to follow
  s.setMinValue(-100);  // it does not
  EXPECT_THAT(seen, ElementsAre(-20, 0, -50));
  EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);
}

TEST_F(ControlsTest, PressingAndDraggingSetsTheSliderFromThePointer) {
  Object& c = canvas();
  Object& object = image("Volume", c, {100, 100}, {400, 50});
  engine::Image& bar = engine::createUiObject(world, "Bar", &object).addComponent<engine::Image>();
  SliderDef def;
  def.minValue = 0;
  def.maxValue = 4;
  Slider& s = object.addComponent<Slider>(def);
  s.setFill(&bar);
  std::vector<float> seen;
  s.onValueChanged.add([&](float v) { seen.push_back(v); });

  // The slider spans x 100 to 500, and only x counts: 200 is a quarter along, giving 1 of 4, and
  // 400 is three quarters, giving 3. Past the right end the value stops at 4.
  input().touchDown(0, {200, 120});
  frame();
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);
  input().touchMove(0, {400, 900});  // dragging off the slider still moves it
  frame();
  EXPECT_FLOAT_EQ(s.value(), 3.0f);
  input().touchMove(0, {2000, 120});
  frame();
  EXPECT_FLOAT_EQ(s.value(), 4.0f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
  input().touchUp(0);
  frame();
  EXPECT_THAT(seen, ElementsAre(1, 3, 4));

  input().click("Volume");  // a scripted click lands on the centre
  frame();
  EXPECT_FLOAT_EQ(s.value(), 2.0f);

  s.setInteractable(false);
  tap({100, 120});
  EXPECT_FLOAT_EQ(s.value(), 2.0f);
}

TEST_F(ControlsTest, SliderOnAHalfSizeScreenMapsThePointerThroughTheCanvasScale) {
  ui_test::UiScene small({540, 960});
  Object& object = small.image("Volume", small.canvas(), {100, 100}, {400, 50});
  Slider& s = object.addComponent<Slider>();
  // On this screen the slider spans x 50 to 250 and y 50 to 75. The tap at x 200 gives (200 - 50)
  // / 200 = 0.75 of the default range 0 to 1.
  small.tap({50 + 150, 60});  // reference x 400: three quarters along
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
}

}  // namespace
