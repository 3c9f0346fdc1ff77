#pragma once

#include <map>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/template_library.h"
#include "game/items/item_records.h"

namespace game {

class InventoryManager;
class ItemProps;

/// The equipment window: one slot per gear type, one item in each.
class EquipmentManager : public engine::Component {
 public:
  engine::Ref<engine::Object> EqSlotsParent;
  std::map<GearMainType, engine::Ref<engine::Object>> EquipmentSlots;
  std::map<GearMainType, CustomItemAndGo> EquipmentInventory;
  const engine::Template* ItemGoPrefab = nullptr;
  engine::Ref<InventoryManager> AccInv;

  void onStart() override;

  /// Moves the inventory item into its gear type's slot; an item already
  /// there goes back to the inventory.
  bool AddItemToEquipmentInventory(ItemProps& TheItemToAdd);
  void RemoveItemFromEquipmentInventory(GearMainType WhichType);
};

}  // namespace game
