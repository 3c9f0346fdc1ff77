#pragma once

#include <map>
#include <vector>

#include "game/items/item_grid_window.h"

namespace game {

/// The player's inventory window: a grid of slots, stackable items of one
/// name sharing a slot up to MaxNumberOfStacks pieces. Lives in memory only.
class InventoryManager : public ItemGridWindow {
 public:
  /// Slot index to item; shared by the whole program.
  static inline std::map<int, CustomItemAndGo> Inventory;

  std::vector<CustomItemIntInt> ListOfStackables;
  std::int32_t MaxNumberOfStacks = 99;
  const engine::Template* InventorySlotPrefab = nullptr;

  void onStart() override;

  /// False (and the full-inventory message) when no slot is free.
  bool AddItemToInventory(const ItemRef& ItemToAdd);
  /// Takes one piece from the stack shown in that slot; true when the stack
  /// is used up (or the slot holds no stack).
  bool ReduceStackableSize(int indexOfStackable);
  void RemoveItemFromInventory(int indexOfItemRemoved);

 protected:
  std::string_view backgroundName() const override { return "InventoryBG"; }
  std::string_view slotPrefabPath() const override { return "Prefabs/InventorySlot"; }
  const engine::Template*& slotPrefab() override { return InventorySlotPrefab; }
};

}  // namespace game
