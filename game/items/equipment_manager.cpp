/*
 * Moves items between the inventory window and one equipment slot per gear type. onStart maps the
 * slots by type and finds the inventory; equipping then spawns a display object in the slot, takes
 * the item out of the inventory, sends back any item worn there and records the new one.
 */
#include "game/items/equipment_manager.h"

#include "engine/core/world.h"
#include "game/items/eq_slot_props.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_props.h"
#include "game/items/named_part.h"

namespace game {

void EquipmentManager::onStart() {
  if (!EqSlotsParent)
    if (engine::Object* child = object().findChild("EquipmentSlots")) EqSlotsParent = child->ref();
  if (!ItemGoPrefab) ItemGoPrefab = world().templates().load("Prefabs/ItemInventoryGO");
  if (EqSlotsParent)
    for (engine::Object* slot : EqSlotsParent->children())
      if (auto* props = slot->getComponent<EqSlotProps>())
        EquipmentSlots.try_emplace(props->GearType, slot->ref());  // a later slot of a taken type is ignored
  AccInv = componentOnObjectNamed<InventoryManager>(world(), "InventoryWindow");
}

bool EquipmentManager::AddItemToEquipmentInventory(ItemProps& TheItemToAdd) {
  if (!AccInv) {
    log().write("No Inventory");
    return false;
  }
  const ItemRef item = TheItemToAdd.MyItem;
  if (!item) return false;
  auto slot = EquipmentSlots.find(item->gearMainType);
  // Every check that can refuse comes before the first change, so a false result leaves inventory
  // and slots as they were.
  if (slot == EquipmentSlots.end() || !slot->second || !ItemGoPrefab) return false;
  engine::Object& made =
      world().spawn(*ItemGoPrefab, slot->second->transform().position(), {1, 0, 0, 0}, slot->second.get());
  made.transform().setLocalPosition({0.0f, 0.0f, made.transform().localPosition().z});
  if (auto* props = made.getComponent<ItemProps>()) props->TakeInfo(item, 0, ItemHome::Equiped);
  AccInv->RemoveItemFromInventory(TheItemToAdd.MyPlaceInHome);
  if (auto worn = EquipmentInventory.find(item->gearMainType); worn != EquipmentInventory.end()) {
    // The worn item must be handed back before the removal below, which erases the entry that worn
    // points to.
    AccInv->AddItemToInventory(worn->second.TheItem);
    RemoveItemFromEquipmentInventory(item->gearMainType);
  }
  // Recorded only after the old entry is gone; otherwise the removal would take away the new item.
  EquipmentInventory[item->gearMainType] = CustomItemAndGo{item, made.ref()};
  return true;
}

// The item is not returned to the inventory here; that is left to the caller.
void EquipmentManager::RemoveItemFromEquipmentInventory(GearMainType WhichType) {
  auto worn = EquipmentInventory.find(WhichType);
  if (worn == EquipmentInventory.end()) return;
  if (engine::Object* shown = worn->second.TheGo.get())
    if (auto* props = shown->getComponent<ItemProps>()) props->DestroyItem();
  EquipmentInventory.erase(worn);
}

}  // namespace game
