/*
 * Tests stocking the shop, buying from it and selling to it, on the complete item scene. Clicks on
 * slots go through the fixture, and the results are read from gold, messages, log lines and the
 * slot objects. The stock, the bag and the sell mode flag are static members shared by the whole
 * program, so tests that need a known stock call emptyTheShop first. The scene starts with 5000
 * gold, which the expected sums build on.
 */
#include <set>

#include "game/items/database_manager.h"
#include "item_screens_fixture.h"
#include "tests/case_name.h"

namespace {

using game::ItemType;
using items_test::ItemScreens;
using items_test::makeItem;

game::LootTable tableOf(int entries) {
  game::LootTable table;
  for (int i = 0; i < entries; ++i)
    table.Items_DropChance.push_back({makeItem("Item" + std::to_string(i), ItemType::Misc), 1});
  return table;
}

// The stock comes from random draws, so the test checks its bounds and origin rather than exact
// items: each stocked name must occur in the first loot table.
TEST_F(ItemScreens, TheShopOpensWith5000GoldStockedFromTheFirstLootTable) {
  EXPECT_EQ(shop->TestScenePlayerGold, 5000);
  EXPECT_EQ(component<engine::Text>("TestSceneGoldText")->text(), "Gold: 5000");
  ASSERT_FALSE(game::DatabaseManager::LootTables.empty());
  std::set<std::string> stocked;
  for (const auto& entry : game::DatabaseManager::LootTables.front()->Items_DropChance)
    if (entry.TheItem) stocked.insert(entry.TheItem->itemName);
  // nine draws; the table's empty entry yields nothing when drawn
  EXPECT_GE(game::ShopManager::PlayerBuyInventory.size(), 5u);
  EXPECT_LE(game::ShopManager::PlayerBuyInventory.size(), 9u);
  for (const auto& [slot, entry] : game::ShopManager::PlayerBuyInventory)
    EXPECT_TRUE(stocked.count(entry.TheItem->itemName));
}

// Nine entries fit the nine slots, so each entry is placed once, entry i in slot i, and no draw
// takes place.
TEST_F(ItemScreens, ATableThatFitsFillsTheShopInTableOrder) {
  emptyTheShop();
  const game::LootTable nine = tableOf(9);
  shop->CreateItemsInTheShop(&nine);
  for (int slot = 0; slot < 9; ++slot)
    EXPECT_EQ(game::ShopManager::PlayerBuyInventory.at(slot).TheItem, nine.Items_DropChance[slot].TheItem);
}

TEST_F(ItemScreens, ALargerTableFillsTheShopWithWeightedDraws) {
  emptyTheShop();
  game::LootTable ten = tableOf(10);
  // all the weight on the last entry: every draw is that item
  for (auto& entry : ten.Items_DropChance) entry.DropChance = 0;
  // Ten entries exceed the nine slots, which switches the shop to drawing. The other weights are
  // 0, so the same item may fill all nine slots; a table entry isn't used up by being drawn.
  ten.Items_DropChance.back().DropChance = 5;
  shop->CreateItemsInTheShop(&ten);
  ASSERT_EQ(game::ShopManager::PlayerBuyInventory.size(), 9u);
  for (const auto& [slot, entry] : game::ShopManager::PlayerBuyInventory)
    EXPECT_EQ(entry.TheItem, ten.Items_DropChance.back().TheItem);
}

TEST_F(ItemScreens, AFullShopSkipsTheItemWithALogLine) {
  emptyTheShop();
  const game::LootTable nine = tableOf(9);
  shop->CreateItemsInTheShop(&nine);
  // With all nine slots taken, AddItemToShop reports the failure through its return value as well
  // as the log.
  EXPECT_FALSE(shop->AddItemToShop(makeItem("Extra", ItemType::Misc)));
  EXPECT_TRUE(world.log().contains("NO ENOUGH SPACE IN SHOP"));
}

// The prices sit on the border of the 5000 gold: 5000 is affordable and leaves 0, 5001 is refused
// and leaves the gold alone, and a price of 0 is a valid purchase.
struct Purchase {
  int price;
  bool bought;
  int goldAfter;
};

class BuyingAt : public ItemScreens, public testing::WithParamInterface<Purchase> {};

TEST_P(BuyingAt, PaysOnlyWhatTheGoldCovers) {
  emptyTheShop();
  // The shop was just emptied, so the crown lands in slot 0, the slot that is clicked next.
  shop->AddItemToShop(makeItem("Crown", ItemType::Gear, false, GetParam().price));
  rightClick("ShopItem0");
  steps(1);
  EXPECT_EQ(shop->TestScenePlayerGold, GetParam().goldAfter);
  EXPECT_EQ(game::InventoryManager::Inventory.size(), GetParam().bought ? 1u : 0u);
  // A completed purchase removes the ItemProps component from the slot; a refused one must leave
  // it there.
  EXPECT_EQ(component<game::ItemProps>("ShopItem0") == nullptr, GetParam().bought);
  if (!GetParam().bought) {
    EXPECT_EQ(message->text(), "No Enough Gold!");
  }
}

INSTANTIATE_TEST_SUITE_P(Prices, BuyingAt,
                         testing::Values(Purchase{5000, true, 0}, Purchase{5001, false, 5000}, Purchase{0, true, 5000}),
                         [](const testing::TestParamInfo<BuyingAt::ParamType>& info) {
                           return test_names::numbersName(info.param.price);
                         });

// Nine different items fill the nine bag slots. The purchase must then fail as a whole: no gold is
// taken and the item stays in the shop.
TEST_F(ItemScreens, BuyingIntoAFullBagKeepsTheGoldAndTheItem) {
  for (int i = 0; i < 9; ++i) inventory->AddItemToInventory(makeItem("Rock" + std::to_string(i), ItemType::Misc));
  const int gold = shop->TestScenePlayerGold;
  rightClick("ShopItem0");
  EXPECT_EQ(shop->TestScenePlayerGold, gold);
  EXPECT_NE(component<game::ItemProps>("ShopItem0"), nullptr);
  EXPECT_EQ(message->text(), "No Enough space in inventory");
}

TEST_F(ItemScreens, BuyingWithoutAnInventoryIsLogged) {
  // Clearing the shop's reference to the inventory makes the purchase stop with a log line, and
  // the item stays in its slot.
  shop->AccInv = {};
  rightClick("ShopItem0");
  EXPECT_TRUE(world.log().contains("NO Inventory"));
  EXPECT_NE(component<game::ItemProps>("ShopItem0"), nullptr);
}

TEST_F(ItemScreens, SellingANonStackableItemRaisesTheGoldTextNextFrame) {
  inventory->AddItemToInventory(makeItem("Rock", ItemType::Misc, false, 100, 40));
  // Input is handled during a frame, so the step after the click is needed before the flag and the
  // button colour can be read.
  world.input().click("SellModeButton");
  steps(1);
  ASSERT_TRUE(game::ShopManager::IsSellMode);
  EXPECT_EQ(component<engine::Image>("SellModeButton")->color(), glm::vec4(0, 1, 0, 1));
  rightClick("InventoryItem0");
  steps(1);
  // The sale adds the sell price, 40, to the 5000 gold. The buy price of 100 plays no part.
  EXPECT_EQ(component<engine::Text>("TestSceneGoldText")->text(), "Gold: 5040");
  EXPECT_EQ(itemIn(0), nullptr);
  world.input().click("SellModeButton");
  steps(1);
  EXPECT_FALSE(game::ShopManager::IsSellMode);
  EXPECT_EQ(component<engine::Image>("SellModeButton")->color(), glm::vec4(1.0f));
}

TEST_F(ItemScreens, SellingAStackablePaysPerPieceAndKeepsTheRest) {
  // The same item is added three times and stacks in slot 0. Each sale pays 5 for one piece: two
  // sales make 5010, the third makes 5015 and clears the slot.
  const auto gear = makeItem("Old Gear", ItemType::Misc, true, 20, 5);
  for (int i = 0; i < 3; ++i) inventory->AddItemToInventory(gear);
  shop->SellModeActivator();
  rightClick("InventoryItem0");
  rightClick("InventoryItem0");
  EXPECT_EQ(shop->TestScenePlayerGold, 5010);
  // One piece is left here, and a stack of one shows no number.
  EXPECT_EQ(counterOf(0), "");
  rightClick("InventoryItem0");
  steps(1);
  EXPECT_EQ(shop->TestScenePlayerGold, 5015);
  EXPECT_EQ(itemIn(0), nullptr);
}

TEST_F(ItemScreens, InSellModeASecondaryClickOnAShopItemStillBuysIt) {
  shop->SellModeActivator();
  // The price is read before the click, since the purchase takes the item out of the shop.
  const int price = game::ShopManager::PlayerBuyInventory.at(0).TheItem->BuyPrice;
  rightClick("ShopItem0");
  EXPECT_EQ(shop->TestScenePlayerGold, 5000 - price);
  EXPECT_EQ(game::InventoryManager::Inventory.size(), 1u);
}

TEST_F(ItemScreens, TheShopStartsWithSellModeOff) {
  // The flag is static and outlives the scene, so it is set to true first; only a reset by the
  // newly loaded shop can make the check pass.
  game::ShopManager::IsSellMode = true;
  world.loadSceneNow(scenes::kItemScreens);
  steps(2);
  EXPECT_FALSE(game::ShopManager::IsSellMode);
}

}  // namespace
