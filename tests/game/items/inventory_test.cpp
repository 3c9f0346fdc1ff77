/*
 * Plays the bag and equipment screens through added items and pointer clicks, and checks that
 * slots, stack records, counters and worn gear stay in step. AddItemToInventory() tops up a stack
 * or takes the lowest free slot; a secondary click then consumes a consumable, equips gear or
 * takes worn gear off. The bag has nine slots, and several tests rely on which one is free.
 * Removed objects are looked up after at least one step, so that the removal has taken effect.
 */
#include "item_screens_fixture.h"

namespace {

using game::ItemType;
using items_test::ItemScreens;
using items_test::makeItem;

TEST_F(ItemScreens, AHundredPiecesFillOneStackOf99AndStartASecond) {
  const auto potion = makeItem("Potion", ItemType::Consumable, true);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(inventory->AddItemToInventory(potion));
  // 100 pieces split into 99 and 1: the limit closes the first stack and the last piece opens slot
  // 1.
  EXPECT_EQ(counterOf(0), "99");
  EXPECT_EQ(counterOf(1), "");  // one piece shows no counter
  ASSERT_EQ(inventory->ListOfStackables.size(), 2u);
  EXPECT_EQ(inventory->ListOfStackables[1].ItemNumberInInventory, 1);
  EXPECT_TRUE(inventory->PositionsAndOccupation[1].IsOccupied);
  EXPECT_FALSE(inventory->PositionsAndOccupation[2].IsOccupied);
}

TEST_F(ItemScreens, ATenthItemInAFullBagIsRefusedWithTheMessage) {
  // The names differ and the items do not stack, so each rock takes a slot of its own.
  for (int i = 0; i < 9; ++i)
    ASSERT_TRUE(inventory->AddItemToInventory(makeItem("Rock" + std::to_string(i), ItemType::Misc)));
  EXPECT_FALSE(inventory->AddItemToInventory(makeItem("Rock9", ItemType::Misc)));
  EXPECT_EQ(message->text(), "No Enough space in inventory");
  EXPECT_EQ(game::InventoryManager::Inventory.size(), 9u);
  EXPECT_EQ(inventory->TakeIndexOfPos(), game::kNoFreeSlot);
}

TEST_F(ItemScreens, ConsumingTakesOnePieceAndTheLastRemovesTheObject) {
  const auto potion = makeItem("Potion", ItemType::Consumable, true);
  for (int i = 0; i < 5; ++i) inventory->AddItemToInventory(potion);
  rightClick("InventoryItem0");
  EXPECT_EQ(counterOf(0), "4");
  EXPECT_TRUE(world.log().contains("ITEM CONSUMED"));
  EXPECT_EQ(message->text(), "item is consumed");
  // From 4, three clicks leave one piece, which shows no counter; the next click takes that piece,
  // and the object, its slot and its stack record go with it.
  for (int i = 0; i < 3; ++i) rightClick("InventoryItem0");
  EXPECT_EQ(counterOf(0), "");
  rightClick("InventoryItem0");
  steps(1);
  EXPECT_EQ(itemIn(0), nullptr);
  EXPECT_FALSE(inventory->PositionsAndOccupation[0].IsOccupied);
  EXPECT_TRUE(game::InventoryManager::Inventory.empty());
  EXPECT_TRUE(inventory->ListOfStackables.empty());
}

TEST_F(ItemScreens, ConsumingFromTheSecondStackTakesFromThatStack) {
  const auto potion = makeItem("Potion", ItemType::Consumable, true);
  // 101 pieces make a stack of 99 in slot 0 and one of 2 in slot 1.
  for (int i = 0; i < 101; ++i) inventory->AddItemToInventory(potion);
  ASSERT_EQ(counterOf(1), "2");
  rightClick("InventoryItem1");
  EXPECT_EQ(counterOf(0), "99");
  EXPECT_EQ(counterOf(1), "");
  rightClick("InventoryItem1");
  steps(1);
  EXPECT_EQ(itemIn(1), nullptr);
  EXPECT_EQ(counterOf(0), "99");
  // no stack is left recorded for the slot that is gone
  ASSERT_EQ(inventory->ListOfStackables.size(), 1u);
  // ItemNumberInInventory is the slot index, so the record that is left belongs to slot 0 and
  // still counts 99.
  EXPECT_EQ(inventory->ListOfStackables[0].ItemNumberInInventory, 0);
  EXPECT_EQ(inventory->ListOfStackables[0].ItemStacks, 99);
  // and a new piece joins the remaining stack
  inventory->AddItemToInventory(potion);
  EXPECT_EQ(inventory->ListOfStackables[0].ItemStacks, 99);
  EXPECT_EQ(counterOf(1), "");
}

TEST_F(ItemScreens, ANonStackableConsumableIsRemovedAtOnce) {
  inventory->AddItemToInventory(makeItem("Feather", ItemType::Consumable));
  rightClick("InventoryItem0");
  steps(1);
  EXPECT_EQ(itemIn(0), nullptr);
  EXPECT_FALSE(inventory->PositionsAndOccupation[0].IsOccupied);
}

TEST_F(ItemScreens, MiscItemsIgnoreSecondaryClicksAndPrimaryClicksDoNothing) {
  inventory->AddItemToInventory(makeItem("Rock", ItemType::Misc));
  inventory->AddItemToInventory(makeItem("Blade", ItemType::Gear));
  rightClick("InventoryItem0");
  // The blade is gear, which a secondary click would equip, so it can show that a primary click
  // does not.
  world.input().click("InventoryItem1", engine::PointerButton::Primary);
  steps(2);
  EXPECT_NE(itemIn(0), nullptr);
  EXPECT_NE(itemIn(1), nullptr);
  EXPECT_TRUE(equipment->EquipmentInventory.empty());
}

TEST_F(ItemScreens, EquippingASecondWeaponSendsTheFirstBackToTheSlotItLeft) {
  const auto first = makeItem("First Blade", ItemType::Gear);
  const auto second = makeItem("Second Blade", ItemType::Gear);
  inventory->AddItemToInventory(first);
  // Gear made without a type goes to the Weapon place, and wearing it empties slot 0 for the rock.
  rightClick("InventoryItem0");
  ASSERT_EQ(equipment->EquipmentInventory.at(game::GearMainType::Weapon).TheItem, first);
  inventory->AddItemToInventory(makeItem("Rock", ItemType::Misc));  // slot 0
  inventory->AddItemToInventory(second);                            // slot 1
  rightClick("InventoryItem1");
  steps(1);
  // The second blade leaves slot 1, and the first one takes that slot, since the rock holds slot
  // 0.
  EXPECT_EQ(equipment->EquipmentInventory.at(game::GearMainType::Weapon).TheItem, second);
  ASSERT_NE(itemIn(1), nullptr);
  EXPECT_EQ(itemIn(1)->MyItem, first);
  game::ItemProps* worn = component<game::ItemProps>("EquippedWeapon");
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->MyItem, second);
  EXPECT_EQ(worn->MyHome, game::ItemHome::Equiped);
}

TEST_F(ItemScreens, UnequippingNeedsRoomInTheBag) {
  inventory->AddItemToInventory(makeItem("Helm", ItemType::Gear, false, 10, 5, game::GearMainType::Helmet));
  rightClick("InventoryItem0");
  // The worn helm takes no bag slot, so nine rocks fit and fill the bag. The refused click must
  // then leave the helm worn.
  for (int i = 0; i < 9; ++i) inventory->AddItemToInventory(makeItem("Rock" + std::to_string(i), ItemType::Misc));
  rightClick("EquippedHelmet");
  EXPECT_EQ(message->text(), "No Enough space in inventory");
  EXPECT_EQ(equipment->EquipmentInventory.count(game::GearMainType::Helmet), 1u);
  // Slot 4 becomes the one free place, so the helm has to land there.
  inventory->RemoveItemFromInventory(4);
  rightClick("EquippedHelmet");
  steps(1);
  EXPECT_TRUE(equipment->EquipmentInventory.empty());
  EXPECT_EQ(component<game::ItemProps>("EquippedHelmet"), nullptr);
  ASSERT_NE(itemIn(4), nullptr);
  EXPECT_EQ(itemIn(4)->MyItem->itemName, "Helm");
}

TEST_F(ItemScreens, GearWithoutItsSlotStaysInTheBag) {
  // The ring has no place to go, so the click must leave it in the bag instead of taking it out
  // first.
  equipment->EquipmentSlots.erase(game::GearMainType::Ring);
  inventory->AddItemToInventory(makeItem("Ring", ItemType::Gear, false, 10, 5, game::GearMainType::Ring));
  rightClick("InventoryItem0");
  EXPECT_NE(itemIn(0), nullptr);
  EXPECT_TRUE(equipment->EquipmentInventory.empty());
}

TEST_F(ItemScreens, EquippingWithoutAnInventoryIsLoggedAndNothingMoves) {
  inventory->AddItemToInventory(makeItem("Blade", ItemType::Gear));
  // Cuts the link from the equipment to the bag; the click has to stop before the item is moved.
  equipment->AccInv = {};
  rightClick("InventoryItem0");
  EXPECT_TRUE(world.log().contains("No Inventory"));
  EXPECT_NE(itemIn(0), nullptr);
}

TEST_F(ItemScreens, ALongPressIsASecondaryClick) {
  inventory->AddItemToInventory(makeItem("Feather", ItemType::Consumable));
  game::ItemProps* feather = itemIn(0);
  ASSERT_NE(feather, nullptr);
  const glm::vec2 at(feather->transform().position());
  // headless screen pixels equal reference units
  world.input().touchDown(0, at);
  // Ten steps must stay below kLongPressSeconds for this to count as a short press.
  steps(10);
  world.input().touchUp(0);
  steps(2);
  EXPECT_NE(itemIn(0), nullptr) << "a short press does nothing";
  world.input().touchDown(0, at);
  // The division gives the frames of a long press; the cast cuts off a fraction, and the two extra
  // frames take the hold past the limit.
  steps(static_cast<int>(game::ItemProps::kLongPressSeconds / items_test::kDt) + 2);
  world.input().touchUp(0);
  steps(2);
  EXPECT_EQ(itemIn(0), nullptr);
}

}  // namespace
