/*
 * Stocks the shop, sells its items to the player and keeps the gold count. onStart prepares the
 * grid, and once that is done onGridReady fills the shop from the first loot table. A stocked item
 * is recorded twice, as a taken slot and as an entry in PlayerBuyInventory, and RemoveItemFromShop
 * clears both; buying and rerolling go through it.
 */
#include "game/items/shop_manager.h"

#include <vector>

#include "engine/core/world.h"
#include "game/items/database_manager.h"
#include "game/items/error_message_text.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_props.h"
#include "game/items/named_part.h"

namespace game {

void ShopManager::onStart() {
  // The flag is static and outlives a scene, so each shop start lowers it.
  IsSellMode = false;
  TransformsLoader();
  PrefabLoader();
  // Added, not assigned, so gold already set on the component is kept.
  TestScenePlayerGold += kStartingGold;
  TestSceneGoldText = componentOnObjectNamed<engine::Text>(world(), "TestSceneGoldText");
  AccInv = componentOnObjectNamed<InventoryManager>(world(), "InventoryWindow");
  SellModeImage = componentOnObjectNamed<engine::Image>(world(), "SellModeButton");
  startGridSetUp();
}

void ShopManager::onGridReady() {
  // restocked even when the grid got no positions: then no item finds a slot
  if (!DatabaseManager::LootTables.empty()) RerollItemsInShop(DatabaseManager::LootTables.front().get());
}

void ShopManager::onUpdate() {
  if (TestSceneGoldText) TestSceneGoldText->setText("Gold: " + std::to_string(TestScenePlayerGold));
}

void ShopManager::RerollItemsInShop(const LootTable* TableToGenerateItemsFrom) {
  if (!TableToGenerateItemsFrom) return;
  RemoveAllItemsFromShop();
  CreateItemsInTheShop(TableToGenerateItemsFrom);
}

void ShopManager::CreateItemsInTheShop(const LootTable* TableToGenerateItemsFrom) {
  if (!TableToGenerateItemsFrom) return;
  const int places = Rows * Columns;
  // With 9 places, a table of 9 entries is shown in full, while one of 10 is drawn from nine times
  // by weight and may repeat items.
  const bool tooMany = TableToGenerateItemsFrom->Items_DropChance.size() > static_cast<std::size_t>(places);
  const std::vector<ItemRef> items = tooMany ? TableToGenerateItemsFrom->GenerateItemsFromLootTable(places, random())
                                             : TableToGenerateItemsFrom->GetAllItems();
  for (const ItemRef& item : items)
    if (item) AddItemToShop(item);
}

bool ShopManager::AddItemToShop(const ItemRef& ItemToAdd) {
  const int slot = TakeIndexOfPos();
  if (slot == kNoFreeSlot) {
    log().write("NO ENOUGH SPACE IN SHOP");
    return false;
  }
  engine::Object* made = createItemObject(ItemToAdd, slot, ItemHome::PlayerBuyTab);
  // The entry is made even when no object could be created, so a taken slot always has its item on
  // record.
  PlayerBuyInventory[slot] = CustomItemAndGo{ItemToAdd, made ? made->ref() : engine::Ref<engine::Object>()};
  return true;
}

void ShopManager::RemoveItemFromShop(int indexOfItemRemoved) {
  if (CustomBoolIntVector2* slot = slotAt(indexOfItemRemoved)) slot->IsOccupied = false;
  auto entry = PlayerBuyInventory.find(indexOfItemRemoved);
  if (entry == PlayerBuyInventory.end()) return;
  // Copied out first, because the erase destroys the entry that holds it.
  const engine::Ref<engine::Object> shown = entry->second.TheGo;
  PlayerBuyInventory.erase(entry);
  if (engine::Object* object = shown.get())
    if (auto* props = object->getComponent<ItemProps>()) props->DestroyItem();
}

void ShopManager::RemoveAllItemsFromShop() {
  // The slot numbers are gathered first, since RemoveItemFromShop erases from the map this loop
  // would be walking.
  std::vector<int> slots;
  for (const auto& [slot, entry] : PlayerBuyInventory) slots.push_back(slot);
  for (int slot : slots) RemoveItemFromShop(slot);
}

bool ShopManager::BuyFromShop(int indexOfItemInShop) {
  auto entry = PlayerBuyInventory.find(indexOfItemInShop);
  if (entry == PlayerBuyInventory.end() || !entry->second.TheItem) return false;
  const ItemRef item = entry->second.TheItem;
  if (TestScenePlayerGold < item->BuyPrice) {
    if (ErrorMessageText::instance) ErrorMessageText::instance->ShowMessage("No Enough Gold!");
    return false;
  }
  if (!AccInv) {
    log().write("NO Inventory");
    return false;
  }
  // The last step that can refuse comes before the payment, so a failed purchase costs nothing. A
  // price equal to the gold held is affordable.
  if (!AccInv->AddItemToInventory(item)) return false;
  TestScenePlayerGold -= item->BuyPrice;
  RemoveItemFromShop(indexOfItemInShop);
  return true;
}

void ShopManager::SellModeActivator() {
  IsSellMode = !IsSellMode;
  // Green while sell mode is on, white otherwise.
  if (SellModeImage) SellModeImage->setColor(IsSellMode ? glm::vec4(0, 1, 0, 1) : glm::vec4(1.0f));
}

}  // namespace game
