/*
 * Builds a tooltip panel out of named UI parts, sets the factors on HoverSizeChanger, calls
 * ApplyChangesToSizes() once and compares the resulting sizes, positions and fonts. The tree
 * matters: the grandparent carries the panel, the panel carries the parts, and LowerPart carries
 * labels of its own. Results are looked up by name, so each name is used once and must match the
 * one given in SetUp().
 */
#include "game/items/hover_size_changer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

// The designer's tooltip panel in the positions the tool's reference layout uses.
class TooltipLayoutTool : public testing::Test {
 protected:
  void SetUp() override {
    // already where the tool puts them: it moves the background before its parents, which carry it along
    engine::Object& grandparent = world.createObject("ItemsTooltip");
    grandparent.transform().setPosition({2132, 110, 0});
    panel = &world.createObject("ItemHoverer", &grandparent);
    // The parent is placed before its child is positioned, since moving it afterwards would carry
    // the child away.
    panel->transform().setPosition({2007, -40, 0});
    engine::Object& background = part("Background");
    background.addComponent<engine::Image>();
    background.getComponent<engine::UiRect>()->anchoredPosition();
    background.transform().setPosition({2007, 110, 0});
    for (const char* name : {"Boarder0", "Boarder1", "Boarder2", "Icon"}) part(name);
    engine::Object& lower = part("LowerPart");
    part("Boarder3", &lower);
    text("ReqLevel", &lower);
    text("SellPrice", &lower);
    for (const char* name : {"Name", "Type", "Rarity"}) text(name, panel);
    text("MainStatText1", &part("GearSpecific"));
    text("Mods", &part("ModStartPoint"));
    tool = &world.createObject("_RarityManager").addComponent<game::HoverSizeChanger>();
    tool->Panel = panel->ref();
  }

  // A null parent stands for the panel, which has to exist by then. Parts start at 10 × 10, so
  // another size read later comes from the tool.
  engine::Object& part(const char* name, engine::Object* parent = nullptr) {
    return engine::createUiObject(world, name, parent ? parent : panel, engine::UiRectDef::centered({10, 10}));
  }
  void text(const char* name, engine::Object* parent) { part(name, parent).addComponent<engine::Text>(); }
  // Dereferences the result directly, so the name must exist in the world.
  engine::Object& find(const char* name) { return *world.find(name); }
  glm::vec2 size(const char* name) { return find(name).getComponent<engine::UiRect>()->size(); }
  glm::vec2 at(const char* name) { return glm::vec2(find(name).transform().position()); }
  int font(const char* name) { return find(name).getComponent<engine::Text>()->fontSize(); }

  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
  engine::Object* panel = nullptr;
  game::HoverSizeChanger* tool = nullptr;
};

TEST_F(TooltipLayoutTool, ScalesAndPlacesEveryPartFromTheFactors) {
  tool->TooltipXSize = 1.2f;
  tool->TooltipYSize = 2.0f;
  tool->FontSize = 1.5f;
  tool->IconSize = 2.0f;
  tool->BGXSize = 4;
  tool->BGYSize = 6;
  tool->RightLeftMargin = 3;
  tool->TypeRarityPos = 7;
  tool->BackgroundSprite = "panel";
  tool->ApplyChangesToSizes();

  // 250 × 1.2 wide, 230.5 × 2 high, then grown by (4, 6)
  EXPECT_FLOAT_EQ(size("Background").x, 304.0f);
  EXPECT_FLOAT_EQ(size("Background").y, 467.0f);
  EXPECT_EQ(at("Background"), glm::vec2(2007, 110));
  EXPECT_EQ(at("ItemHoverer"), glm::vec2(2007, -40));
  EXPECT_EQ(at("ItemsTooltip"), glm::vec2(2132, 110));
  EXPECT_EQ(find("Background").getComponent<engine::Image>()->picture(), "panel");

  // borders and text area widen with the background; the first three spread out from the anchor y (-40)
  EXPECT_EQ(size("Boarder0"), glm::vec2(280, 5));
  EXPECT_EQ(size("Mods"), glm::vec2(273, 300));
  EXPECT_FLOAT_EQ(at("Boarder1").x, 2010.0f);
  // Distances from y = -40 double: -9 lies 31 above it and ends at 22, and LowerPart's -91 lies 51
  // below it and ends at -142.
  EXPECT_FLOAT_EQ(at("Boarder1").y, -40.0f + 2.0f * (-9.0f + 40.0f));
  EXPECT_FLOAT_EQ(at("LowerPart").y, -40.0f + 2.0f * (-91.0f + 40.0f));
  // The labels shift by 25, which equals half of the 50 that the width gains from 250 × 1.2.
  EXPECT_FLOAT_EQ(at("SellPrice").x, 1968.0f + 25.0f);
  EXPECT_FLOAT_EQ(at("ReqLevel").x, 2046.1f - 25.0f);
  // Scaled from LowerPart and not from the anchor: 16.65 below it becomes 33.3, which gives -142 -
  // 33.3 = -175.3.
  EXPECT_FLOAT_EQ(at("SellPrice").y, at("LowerPart").y + 2.0f * (-107.65f + 91.0f));
  EXPECT_FLOAT_EQ(at("Type").x, 2067.0f + 7.0f);
  EXPECT_EQ(size("Icon"), glm::vec2(90, 90));
  EXPECT_FLOAT_EQ(at("Mods").y, -65.0f);

  // The factor 1.5 turns font sizes of 18, 16 and 12 into these three values.
  EXPECT_EQ(font("Name"), 27);
  EXPECT_EQ(font("Mods"), 24);
  EXPECT_EQ(font("ReqLevel"), 18);
}

}  // namespace
