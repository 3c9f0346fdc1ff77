/*
 * Checks the list of visible UI elements: its drawing order, the data an entry carries, and that
 * pointer hits follow the same order from the front. One scene mixes two root canvases, a nested
 * one, an outlined text and an inactive image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/outline.h"
#include "ui_fixture.h"

namespace {

using engine::GraphicKind;
using engine::Object;
using engine::UiElement;

class SnapshotTest : public ui_test::UiScene, public ::testing::Test {
 public:
  // Half the reference size gives a scale of 0.5, so a mix-up of reference and screen rects shows;
  // at 1080 × 1920 they would be equal.
  SnapshotTest() : ui_test::UiScene({540, 960}) {}
};

TEST_F(SnapshotTest, ListsVisibleElementsBackToFront) {
  // Created before the back canvas, so creation order alone would give the wrong list.
  Object& front = canvas(1, "FrontCanvas");
  image("Front", front, {0, 0}, {100, 100});
  Object& back = canvas(0, "BackCanvas");
  Object& panel = image("Panel", back, {100, 200}, {400, 300});
  image("PanelChild", panel, {10, 10}, {50, 50});
  Object& label = engine::createUiObject(world, "Label", &back, engine::UiRectDef::pinned({0, 0}, {200, 80}));
  label.addComponent<engine::Text>();
  engine::OutlineDef outline;
  outline.effectDistance = {7, 7};
  label.addComponent<engine::Outline>(outline);
  image("Hidden", back, {0, 0}, {10, 10}).setActive(false);
  Object& nested = canvas(5, "NestedCanvas");  // a canvas further down draws in its own turn
  nested.setParent(&panel, false);
  image("InNested", nested, {0, 0}, {10, 10});

  std::vector<std::string> names;
  std::vector<UiElement> elements = ui().visibleElements();
  for (const UiElement& e : elements) names.push_back(e.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "PanelChild", "Label", "Front", "InNested"}));

  const UiElement& child = elements[1];
  EXPECT_EQ(child.kind, GraphicKind::Image);
  EXPECT_EQ(child.referenceRect, (engine::RectF{{110, 210}, {50, 50}}));
  // The reference rect halved; halves are exact in floats, so plain equality works.
  EXPECT_EQ(child.screenRect, (engine::RectF{{55, 105}, {25, 25}}));
  EXPECT_EQ(child.canvas, back.getComponent<engine::Canvas>());
  EXPECT_EQ(child.outline, nullptr);

  const UiElement& text = elements[2];
  EXPECT_EQ(text.kind, GraphicKind::Text);
  // Stops the test here on null, before the next line reads through the pointer.
  ASSERT_NE(text.outline, nullptr);
  EXPECT_EQ(text.outline->effectDistance(), glm::vec2(7, 7));

  // the same order drives the pointer: the front canvas is hit first
  EXPECT_EQ(ui().hitTest({10, 10}), world.find("Front"));
  // Just inside PanelChild, which starts at (55, 105) on screen. Panel covers this point too, but
  // lies behind its child; Front ends at 50.
  EXPECT_EQ(ui().hitTest({56, 106}), world.find("PanelChild"));
}

}  // namespace
