/*
 * Tests the item tooltip: how attribute lines are formatted, which corner of the panel is used,
 * what each text shows for gear, misc and shop items, and where the panel ends up. Formatting and
 * corner choice are static functions, tested with plain values. The rest runs in the item scene,
 * where HoverManager fills its texts from the hovered object. One test moves the mouse and steps
 * frames; the others call ItemToShow or CallHoverer directly and need no frame.
 */
#include "engine/ui/ui_rect.h"
#include "game/items/rarity_manager.h"
#include "item_screens_fixture.h"
#include "tests/case_name.h"

namespace {

using game::HoverManager;
using game::ItemType;
using items_test::ItemScreens;
using items_test::makeItem;

std::shared_ptr<game::Attribute> attribute(const std::string& display) {
  return std::make_shared<game::Attribute>(game::Attribute{"A", display});
}

// Each pair is a display text and the value put in place of #VALUE#. All occurrences are replaced,
// so "#VALUE# of #VALUE#" with 12 gives "12 of 12", and a text without the placeholder stays as it
// is. Lines are joined by a break between them, with none at the end.
struct Formatting {
  std::vector<std::pair<std::string, int>> attributes;
  std::string expected;
};

class AttributeLines : public testing::TestWithParam<Formatting> {};

TEST_P(AttributeLines, ReplaceEveryPlaceholderAndJoinByLineBreaks) {
  std::vector<game::ItemAttribute> list;
  for (const auto& [display, value] : GetParam().attributes) list.push_back({attribute(display), value});
  EXPECT_EQ(HoverManager::GetAttributesInGoodTextFormat(list), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AttributeLines,
    testing::Values(Formatting{{}, ""}, Formatting{{{"+#VALUE# Strength", 7}}, "+7 Strength"},
                    Formatting{{{"+#VALUE# Strength", 7}, {"#VALUE#% Steal", -2}}, "+7 Strength\n-2% Steal"},
                    Formatting{{{"#VALUE# of #VALUE#", 12}}, "12 of 12"}, Formatting{{{"plain", 3}}, "plain"},
                    // a value that itself reads like the placeholder's start is not replaced again
                    Formatting{{{"#VALUE##VALUE#", 1}}, "11"}),
    [](const testing::TestParamInfo<AttributeLines::ParamType>& info) {
      return test_names::caseName(info.param.expected);
    });

// The corner follows from the quarter of the screen the item is in, with the centre at 540, 960.
// Corner 1 is right and upper, 2 left and upper, 3 left and lower, 4 right and lower. A position
// exactly on the centre line counts as right or upper: x = 540 gives corner 1 where x = 539 gives
// corner 2.
struct CornerCase {
  glm::vec2 item;
  int corner;
};

class TooltipCorner : public testing::TestWithParam<CornerCase> {};

TEST_P(TooltipCorner, FacesTheScreenCentre) {
  EXPECT_EQ(HoverManager::cornerFor(GetParam().item, {540, 960}), GetParam().corner);
}

INSTANTIATE_TEST_SUITE_P(Quarters, TooltipCorner,
                         testing::Values(CornerCase{{540, 960}, 1}, CornerCase{{800, 1500}, 1},
                                         CornerCase{{800, 100}, 4}, CornerCase{{100, 100}, 3},
                                         CornerCase{{100, 1500}, 2}, CornerCase{{539, 960}, 2},
                                         CornerCase{{540, 959}, 4}),
                         [](const testing::TestParamInfo<TooltipCorner::ParamType>& info) {
                           return test_names::numbersName(info.param.item.x, info.param.item.y);
                         });

TEST_F(ItemScreens, TheTooltipShowsAGearItemsLines) {
  // The result of makeItem is copied into a new Item so that the remaining fields can be filled in
  // before the item enters the bag.
  auto blade = std::make_shared<game::Item>(*makeItem("Ember Blade", ItemType::Gear, false, 300, 75));
  blade->itemRarity = game::Rarity::Epic;
  blade->LevelReq = 8;
  blade->mainStat = {game::MainStat::Magic, 22};
  blade->gearMainType = game::GearMainType::Amulet;
  blade->Attributes = {{attribute("+#VALUE# Fire"), 9}, {attribute("+#VALUE#% Crit"), 4}};
  inventory->AddItemToInventory(blade);
  // The pointer is put on the slot's own position, so this goes the whole way from mouse input to
  // filled texts; the hover takes effect in the next frame.
  world.input().moveMouse(glm::vec2(itemIn(0)->transform().position()));
  steps(1);
  EXPECT_EQ(hover->NameText->text(), "Ember Blade");
  EXPECT_EQ(hover->RarityText->text(), "Epic");
  EXPECT_EQ(hover->RarityText->color(), component<game::RarityManager>("_RarityManager")->ColorOfRarity[2]);
  EXPECT_EQ(hover->TypeText->text(), "Amulet");
  EXPECT_EQ(hover->MainStatText1->text(), "Magic: 22");
  EXPECT_EQ(hover->AttributeText->text(), "+9 Fire\n+4% Crit");
  EXPECT_EQ(hover->LevelReqText->text(), "Level: 8");
  EXPECT_EQ(hover->SellPriceText->text(), "Sell: 75");
  EXPECT_EQ(hover->ItemIconImg->picture(), "coin");
  // two lines grow the panel past its base size
  const glm::vec2 size = hover->Background->getComponent<engine::UiRect>()->size();
  // Each attribute line adds line spacing times font ratio times font size. The factor 2 stands
  // for the two attribute lines, and the panel's y offset for the attribute text is then taken off
  // the total.
  const float extra = hover->TextLineSpacing * hover->FontOverHeighetRatio * 2 * static_cast<float>(hover->TextFont);
  EXPECT_FLOAT_EQ(size.y, hover->BGSize.y + extra - hover->AttributeTextYOffset);
  world.input().moveMouse({540, 1900});
  steps(1);
  // Leaving the item doesn't deactivate the panel in this check; it is found parked at InfPos.
  EXPECT_EQ(glm::vec2(hover->Father->transform().position()), hover->InfPos);
}

// Without attribute lines the panel keeps exactly its base size, so the y offset that two lines
// bring into the height isn't subtracted here, and the lower part sits at its base position.
TEST_F(ItemScreens, AGearItemWithoutAttributesFitsTheBaseSize) {
  inventory->AddItemToInventory(makeItem("Plain Blade", ItemType::Gear));
  hover->ItemToShow(itemIn(0)->object());
  EXPECT_EQ(hover->AttributeText->text(), "");
  EXPECT_EQ(hover->Background->getComponent<engine::UiRect>()->size(), hover->BGSize);
  EXPECT_EQ(glm::vec2(hover->LowerPart->transform().localPosition()), hover->SecondBoarderPosition);
}

// For a misc item the attribute text carries the description instead, the main stat stays blank
// and the second border is switched off.
TEST_F(ItemScreens, AMiscItemShowsItsDescriptionAndNoMainStat) {
  auto key = std::make_shared<game::Item>(*makeItem("Silver Key", ItemType::Misc, false, 300, 75));
  key->Description = "Opens something.";
  inventory->AddItemToInventory(key);
  hover->ItemToShow(itemIn(0)->object());
  EXPECT_EQ(hover->TypeText->text(), "Misc");
  EXPECT_EQ(hover->AttributeText->text(), "Opens something.");
  EXPECT_EQ(hover->MainStatText1->text(), "");
  EXPECT_FALSE(hover->Boarder2->activeSelf());
}

// Both slots hold the same Item object, so the price line can't be chosen from the item. It
// depends on whether the hovered object is a shop slot or a bag slot.
TEST_F(ItemScreens, AShopItemShowsItsBuyPriceAndTheSameItemInTheBagItsSellPrice) {
  emptyTheShop();
  const auto crown = makeItem("Crown", ItemType::Gear, false, 400, 90);
  shop->AddItemToShop(crown);
  inventory->AddItemToInventory(crown);
  hover->ItemToShow(component<game::ItemProps>("ShopItem0")->object());
  EXPECT_EQ(hover->SellPriceText->text(), "Buy: 400");
  hover->ItemToShow(itemIn(0)->object());
  EXPECT_EQ(hover->SellPriceText->text(), "Sell: 90");
}

TEST_F(ItemScreens, ThePanelSitsBesideTheItemOnTheSideFacingTheCentre) {
  // the bag lies right of and above the centre: the panel hangs to the left, below the item's top
  inventory->AddItemToInventory(makeItem("Blade", ItemType::Gear));
  game::ItemProps* blade = itemIn(0);
  const glm::vec2 at(blade->transform().position());
  hover->CallHoverer(at, blade->object());
  const glm::vec2 panel(hover->Father->transform().position());
  // The width is read after CallHoverer, which fills the panel for this item.
  const float width = hover->Background->getComponent<engine::UiRect>()->size().x;
  const float gap = hover->DistanceBetweenTooltipAndItem;
  // The panel's x is its middle, so half the width leads to its right edge, which must end one gap
  // left of the icon. With an item at x 800, an icon 100 wide, a gap of 10 and a panel 300 wide,
  // the edge is at 740 and the panel at 590.
  EXPECT_FLOAT_EQ(panel.x + width / 2, at.x - hover->ItemIconSize.x / 2 - gap);
  EXPECT_FLOAT_EQ(panel.y, at.y - hover->ItemIconSize.y / 2 - gap);
  // Zero is no valid corner, as corners run from 1 to 4, and gives a zero offset.
  EXPECT_EQ(hover->PosForAnchor(0), glm::vec2(0.0f));
}

}  // namespace
