/*
 * Checks where UI rects land as anchors, pivot, size, parent and screen change, and which values
 * images and texts keep. The rect tests build a canvas, then a parent, then its children, and
 * compare them with hand-worked numbers in reference units, an area of 1080 × 1920 with y growing
 * upward. Later changes go through a rect or a transform and the results are read again, so a
 * stale position fails. The mapping test makes its own world per case, because the fixture's world
 * has one screen size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::RectF;
using engine::UiRect;
using engine::UiRectDef;

// Compares each axis on its own, so a failure names the one that is off. EXPECT_NEAR does not end
// the test: the other axis and the later checks still report.
void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << ".x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << ".y";
}

void expectRect(const RectF& actual, const RectF& expected) {
  expectNear(actual.position, expected.position, "position");
  expectNear(actual.size, expected.size, "size");
}

// Sets all five values by hand, for cases such as a pivot away from its anchor; pinned() puts the
// pivot at the anchor.
UiRectDef def(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchored, glm::vec2 sizeDelta) {
  UiRectDef d;
  d.anchorMin = anchorMin;
  d.anchorMax = anchorMax;
  d.pivot = pivot;
  d.anchoredPosition = anchored;
  d.sizeDelta = sizeDelta;
  return d;
}

// ---- anchors, pivot, stretch ------------------------------------------------

struct RectCase {
  // Used both as the failure trace and as the child object's name.
  const char* name;
  UiRectDef child;
  RectF expected;  // reference units; the parent spans (100, 50) to (500, 250)
};

class RectMaths : public ui_test::UiFixture {};

TEST_F(RectMaths, ChildRectsInsideAParent) {
  // Size is (anchorMax - anchorMin) · parent size + sizeDelta. The pivot lies at the parent's
  // corner, plus the point between the anchors that the pivot picks, plus anchoredPosition; the
  // lower-left corner is that minus pivot · size. In the last case the size is (.5 · 400, 200),
  // the pivot (100 + 200 + 5, 50 + 200 - 5) = (305, 245) and the corner (305, 245 - 200) = (305,
  // 45).
  const RectCase cases[] = {
      {"centred, default size", UiRectDef{}, {{250, 100}, {100, 100}}},
      {"centred with an offset", UiRectDef::centered({100, 100}, {20, -10}), {{270, 90}, {100, 100}}},
      {"pinned to the upper-left corner", UiRectDef::pinned({0, 1}, {50, 40}, {10, -5}), {{110, 205}, {50, 40}}},
      {"pinned to the upper-right corner", UiRectDef::pinned({1, 1}, {60, 60}), {{440, 190}, {60, 60}}},
      {"pivot at its lower-left, anchored at the centre",
       def({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {80, 60}),
       {{300, 150}, {80, 60}}},
      {"pivot at its upper-right, anchored at the lower-left",
       def({0, 0}, {0, 0}, {1, 1}, {30, 40}, {20, 10}),
       {{110, 80}, {20, 10}}},
      {"stretched over the parent", UiRectDef::fill(), {{100, 50}, {400, 200}}},
      {"stretched with gaps to the edges", UiRectDef::fill(10, 20, 30, 40), {{110, 70}, {360, 140}}},
      {"stretched across, fixed height",
       def({0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-20, 30}),
       {{110, 135}, {380, 30}}},
      {"stretched over the right half, pivot off-centre",
       def({.5f, 0}, {1, 1}, {0, 1}, {5, -5}, {0, 0}),
       {{305, 45}, {200, 200}}},
  };
  engine::Object& root = canvas();
  // The parent is away from the origin: at (0, 0), a child that ignored its parent's corner would
  // still pass.
  engine::Object& parent =
      engine::createUiObject(world, "Parent", &root, UiRectDef::pinned({0, 0}, {400, 200}, {100, 50}));
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object& child = engine::createUiObject(world, c.name, &parent, c.child);
    const UiRect& rect = *child.getComponent<UiRect>();
    expectRect(rect.referenceRect(), c.expected);
    expectNear(rect.size(), c.expected.size, "size()");
    expectNear(rect.anchoredPosition(), c.child.anchoredPosition, "anchoredPosition");
    // At 1080 × 1920 a reference unit is a pixel.
    expectRect(rect.screenRect(), c.expected);
  }
}

TEST_F(RectMaths, TransformPositionIsThePivotInReferenceUnits) {
  // Game code places UI objects by world position (items on inventory slots)
  // and compares them with the canvas position as the screen centre.
  engine::Object& root = canvas();
  expectNear(glm::vec2(root.transform().position()), {540, 960}, "canvas");
  engine::Object& parent =
      engine::createUiObject(world, "Parent", &root, UiRectDef::pinned({0, 0}, {400, 200}, {100, 50}));
  engine::Object& child =
      engine::createUiObject(world, "Child", &parent, UiRectDef::pinned({0, 1}, {50, 40}, {10, -5}));
  // The transform holds the pivot, here the upper-left corner: (100 + 10, 250 - 5). The lower-left
  // corner of the same rect is (110, 205).
  expectNear(glm::vec2(child.transform().position()), {110, 245}, "pivot");

  // A move through the transform has to reach the rect as well. The anchor is the parent's
  // upper-left corner (100, 250), so the anchored position becomes (200, 50), and the lower-left
  // corner lies 40 below the pivot, at y = 260.
  child.transform().setPosition({300, 300, 0});
  UiRect& rect = *child.getComponent<UiRect>();
  expectRect(rect.referenceRect(), {{300, 260}, {50, 40}});
  expectNear(rect.anchoredPosition(), {200, 50}, "anchored after the move");

  // The other direction: with no offset, the pivot falls back onto the anchor itself.
  rect.setAnchoredPosition({0, 0});
  expectNear(glm::vec2(child.transform().position()), {100, 250}, "pivot after setAnchoredPosition");
}

TEST_F(RectMaths, ScaleOfAParentScalesItsChildrenAroundItsPivot) {
  engine::Object& root = canvas();
  engine::Object& parent = engine::createUiObject(world, "Parent", &root, UiRectDef::centered({400, 200}));
  // The pivot (540, 960) stays put while the rect doubles to 800 × 400, so its corner goes to (540
  // - 400, 960 - 200) = (140, 760). The child's 50 units count double too.
  parent.transform().setLocalScale({2, 2, 1});
  engine::Object& child = engine::createUiObject(world, "Child", &parent, UiRectDef::pinned({0, 0}, {50, 50}));
  expectRect(parent.getComponent<UiRect>()->referenceRect(), {{140, 760}, {800, 400}});
  expectRect(child.getComponent<UiRect>()->referenceRect(), {{140, 760}, {100, 100}});
}

TEST_F(RectMaths, ResizingAParentKeepsChildrenAtTheirAnchors) {
  engine::Object& root = canvas();
  engine::Object& parent = engine::createUiObject(world, "Parent", &root, UiRectDef::centered({400, 200}));
  engine::Object& corner =
      engine::createUiObject(world, "Corner", &parent, UiRectDef::pinned({1, 1}, {50, 50}, {-5, -5}));
  engine::Object& band = engine::createUiObject(world, "Band", &parent, UiRectDef::fill(10, 10, 10, 10));
  engine::Object& inBand = engine::createUiObject(world, "InBand", &band, UiRectDef::pinned({0, 0}, {20, 20}));

  // Corner follows the upper-right corner: (840 - 5 - 50, 1110 - 5 - 50) = (785, 1055). Band keeps
  // its gaps of 10 and so changes size. InBand hangs on Band, so the change has to travel down two
  // levels.
  parent.getComponent<UiRect>()->setSizeDelta({600, 300});  // now (240, 810) to (840, 1110)
  expectRect(corner.getComponent<UiRect>()->referenceRect(), {{785, 1055}, {50, 50}});
  expectRect(band.getComponent<UiRect>()->referenceRect(), {{250, 820}, {580, 280}});
  expectRect(inBand.getComponent<UiRect>()->referenceRect(), {{250, 820}, {20, 20}});

  // A new pivot keeps the anchored position: the rect moves, its children with it.
  UiRect& rect = *parent.getComponent<UiRect>();
  // The anchor is still the canvas centre (540, 960), which is now the rect's lower-left corner
  // instead of its middle.
  rect.setPivot({0, 0});
  expectRect(rect.referenceRect(), {{540, 960}, {600, 300}});
  expectRect(corner.getComponent<UiRect>()->referenceRect(), {{1085, 1205}, {50, 50}});

  // The offsets are measured from the parent's corners inward or outward, so a gap at the upper
  // right is negative. The size is 1080 - 200 by 1920 - 400.
  rect.stretchToParent(100, 200, 100, 200);
  expectRect(rect.referenceRect(), {{100, 200}, {880, 1520}});
  expectNear(rect.offsetMin(), {100, 200}, "offsetMin");
  expectNear(rect.offsetMax(), {-100, -200}, "offsetMax");

  rect.setSize({300, 100});  // stretched anchors: sizeDelta takes the difference
  expectNear(rect.size(), {300, 100}, "size");
  expectNear(rect.sizeDelta(), {300 - 1080, 100 - 1920}, "sizeDelta");
}

TEST_F(RectMaths, DefPlacesTheRectDuringABuildBeforeCreation) {
  engine::Object* child = nullptr;
  {
    // While this scope is open the rect must already be readable from its def; the transform is
    // checked once the scope has closed.
    engine::World::BuildScope build(world);
    engine::Object& root = canvas();
    child = &engine::createUiObject(world, "Child", &root, UiRectDef::pinned({0, 0}, {10, 10}, {30, 40}));
    expectRect(child->getComponent<UiRect>()->referenceRect(), {{30, 40}, {10, 10}});
  }
  expectNear(glm::vec2(child->transform().position()), {30, 40}, "after the build");

  engine::Object* late = nullptr;
  {
    engine::World::BuildScope build(world);
    // The pivot is the lower-right corner, 30 in from the canvas edge: 1080 - 30 = 1050.
    late = &engine::createUiObject(world, "Late", world.find("Canvas"), UiRectDef::pinned({1, 0}, {10, 10}, {-30, 40}));
  }
  // never queried during its build: its creation step placed it
  expectNear(glm::vec2(late->transform().position()), {1050, 40}, "placed at creation");
}

// ---- screen scaling ---------------------------------------------------------

struct ScreenCase {
  glm::ivec2 screen;
  float scale;
  glm::vec2 offset;
};

TEST(CanvasMappingTest, FitsTheReferenceAreaOnScreensOfEveryShape) {
  // The scale is the smaller of width / 1080 and height / 1920, and the offset halves the space
  // left over. For 1920 × 1920 that is min(1.78, 1) = 1, leaving 1920 - 1080 = 840 across, 420 on
  // either side.
  const ScreenCase cases[] = {
      {{1080, 1920}, 1.0f, {0, 0}},       {{540, 960}, 0.5f, {0, 0}},
      {{1920, 1920}, 1.0f, {420, 0}},  // wider than 9:16: by height, centred across
      {{1080, 2400}, 1.0f, {0, 240}},  // narrower: by width, centred upright
      {{720, 1280}, 2.0f / 3.0f, {0, 0}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    engine::World::Options options;
    options.screenSize = c.screen;
    options.echoLog = false;
    engine::World world(nullptr, options);
    engine::Object& root = world.createObject("Canvas");
    const engine::Canvas& canvas = root.addComponent<engine::Canvas>();
    engine::Object& box =
        engine::createUiObject(world, "Box", &root, UiRectDef::pinned({0, 0}, {200, 100}, {300, 600}));

    EXPECT_NEAR(canvas.mapping().scale, c.scale, 1e-5f);
    expectNear(canvas.mapping().offset, c.offset, "offset");
    // Position takes scale and offset, size takes the scale alone. On 1080 × 2400 the box starts
    // at (300, 840) and stays 200 × 100.
    expectRect(box.getComponent<UiRect>()->screenRect(),
               {c.offset + glm::vec2(300, 600) * c.scale, glm::vec2(200, 100) * c.scale});
    expectNear(canvas.referenceToScreen({1080, 1920}), c.offset + glm::vec2(1080, 1920) * c.scale, "far corner");
    expectNear(canvas.screenToReference(canvas.referenceToScreen({123, 456})), {123, 456}, "round trip");
    // the reference rect does not depend on the screen
    expectRect(box.getComponent<UiRect>()->referenceRect(), {{300, 600}, {200, 100}});
  }
}

// ---- graphics -----------------------------------------------------------------

class GraphicsTest : public ui_test::UiFixture {};

TEST_F(GraphicsTest, FillAmountStaysWithinZeroAndOne) {
  struct Case {
    float given;
    float kept;
  };
  const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  engine::Object& root = canvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    engine::ImageDef d;
    d.fillAmount = c.given;
    engine::Image& fromDef = engine::createUiObject(world, "A", &root).addComponent<engine::Image>(d);
    EXPECT_FLOAT_EQ(fromDef.fillAmount(), c.kept);
    // The def already left the expected value in place, so a setter that did nothing would pass
    // without this step to 0.5 first.
    fromDef.setFillAmount(0.5f);
    fromDef.setFillAmount(c.given);
    EXPECT_FLOAT_EQ(fromDef.fillAmount(), c.kept);
  }
}

TEST_F(GraphicsTest, TextsCountLinesAndKeepFontSizesNonNegative) {
  engine::Text& text = engine::createUiObject(world, "T", &canvas()).addComponent<engine::Text>();
  EXPECT_FALSE(text.raycastTarget());
  // The count is the line breaks plus one, so a trailing break opens another line; an empty string
  // is the exception, with none.
  const std::pair<const char*, int> lines[] = {{"", 0}, {"one", 1}, {"one\ntwo", 2}, {"one\n", 2}, {"\n\n", 3}};
  for (const auto& [string, count] : lines) {
    text.setText(string);
    EXPECT_EQ(text.lineCount(), count) << '"' << string << '"';
  }
  text.setFontSize(-4);
  EXPECT_EQ(text.fontSize(), 0);
  text.setFontSize(37);
  EXPECT_EQ(text.fontSize(), 37);
}

}  // namespace
