/*
 * Adds, uses up and removes items in the slot grid. A stackable item is recorded twice, in
 * Inventory under its slot and in ListOfStackables with its count, and the slot number ties the
 * two together. ReduceStackableSize drops only the count record when the last piece goes; the
 * Inventory entry and the slot are released by RemoveItemFromInventory, which in turn leaves
 * ListOfStackables alone.
 */
#include "game/items/inventory_manager.h"

#include "engine/core/world.h"
#include "game/items/error_message_text.h"
#include "game/items/item_props.h"

namespace game {

namespace {

ItemProps* propsOf(const CustomItemAndGo& entry) {
  engine::Object* object = entry.TheGo.get();
  return object ? object->getComponent<ItemProps>() : nullptr;
}

}  // namespace

void InventoryManager::onStart() { startGridSetUp(); }

bool InventoryManager::AddItemToInventory(const ItemRef& ItemToAdd) {
  if (!ItemToAdd) return false;
  // Full stacks are passed over: with a limit of 99, the hundredth piece falls through and opens a
  // second slot.
  if (ItemToAdd->IsStackable)
    for (CustomItemIntInt& stack : ListOfStackables)
      if (stack.TheItem->itemName == ItemToAdd->itemName && stack.ItemStacks < MaxNumberOfStacks) {
        ++stack.ItemStacks;
        if (auto entry = Inventory.find(stack.ItemNumberInInventory); entry != Inventory.end())
          if (ItemProps* props = propsOf(entry->second)) props->ChangeStacks(stack.ItemStacks);
        return true;
      }
  const int slot = TakeIndexOfPos();
  if (slot == kNoFreeSlot) {
    if (ErrorMessageText::instance) ErrorMessageText::instance->ShowMessage("No Enough space in inventory");
    return false;
  }
  // The item is recorded even if no object was made; propsOf then gives null and the display steps
  // are skipped.
  engine::Object* made = createItemObject(ItemToAdd, slot, ItemHome::Inventory);
  Inventory[slot] = CustomItemAndGo{ItemToAdd, made ? made->ref() : engine::Ref<engine::Object>()};
  if (ItemToAdd->IsStackable) ListOfStackables.push_back({ItemToAdd, 1, slot});
  return true;
}

bool InventoryManager::ReduceStackableSize(int indexOfStackable) {
  auto entry = Inventory.find(indexOfStackable);
  if (entry == Inventory.end() || !entry->second.TheItem) return true;
  const std::string& name = entry->second.TheItem->itemName;
  // The stack of the clicked slot, not merely the first of that name: two
  // stacks of one item must each lose their own pieces.
  for (auto stack = ListOfStackables.begin(); stack != ListOfStackables.end(); ++stack) {
    if (stack->ItemNumberInInventory != indexOfStackable || stack->TheItem->itemName != name) continue;
    if (stack->ItemStacks > 1) {
      --stack->ItemStacks;
      if (ItemProps* props = propsOf(entry->second)) props->ChangeStacks(stack->ItemStacks);
      return false;
    }
    // Erasing makes the iterator invalid, so the loop is left at once.
    ListOfStackables.erase(stack);
    return true;
  }
  return true;
}

void InventoryManager::RemoveItemFromInventory(int indexOfItemRemoved) {
  // The slot is freed even when Inventory has no entry for it.
  if (CustomBoolIntVector2* slot = slotAt(indexOfItemRemoved)) slot->IsOccupied = false;
  auto entry = Inventory.find(indexOfItemRemoved);
  if (entry == Inventory.end()) return;
  // Must come before the erase, which destroys the entry that leads to the object.
  if (ItemProps* props = propsOf(entry->second)) props->DestroyItem();
  Inventory.erase(entry);
}

}  // namespace game
