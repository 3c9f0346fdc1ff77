#pragma once

#include <map>
#include <memory>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item_grid_window.h"

namespace game {

class InventoryManager;

/// The item shop: a grid window stocked from the first loot table, with a
/// gold counter of its own (not the player's coins, never saved).
class ShopManager : public ItemGridWindow {
 public:
  /// Shop slot index to item; shared by the whole program.
  static inline std::map<int, CustomItemAndGo> PlayerBuyInventory;
  /// A shared run flag: raised, a secondary click on an inventory item sells it.
  static inline bool IsSellMode = false;

  /// Gold the shop adds when it starts.
  static constexpr std::int32_t kStartingGold = 5000;

  std::int32_t TestScenePlayerGold = 0;
  engine::Ref<engine::Text> TestSceneGoldText;
  engine::Ref<engine::Image> SellModeImage;
  engine::Ref<InventoryManager> AccInv;
  const engine::Template* ShopSlotPrefab = nullptr;

  void onStart() override;
  void onUpdate() override;

  void CreateItemsInTheShop(const LootTable* TableToGenerateItemsFrom);
  void RerollItemsInShop(const LootTable* TableToGenerateItemsFrom);
  void RemoveAllItemsFromShop();
  bool AddItemToShop(const ItemRef& ItemToAdd);
  void RemoveItemFromShop(int indexOfItemRemoved);
  /// Moves the item into the inventory when the gold is enough and a slot is free.
  bool BuyFromShop(int indexOfItemInShop);
  void SellModeActivator();

 protected:
  std::string_view backgroundName() const override { return "ShopBG"; }
  std::string_view slotPrefabPath() const override { return "Prefabs/ShopSlot"; }
  const engine::Template*& slotPrefab() override { return ShopSlotPrefab; }
  void onGridReady() override;
};

}  // namespace game
