/*
 * Turns pointer input on an item object into moves between shop, inventory and equipment. TakeInfo
 * binds the object to an item, a home and a slot; a secondary click and a long press then both end
 * in MouseClick, which picks the action from the home. The managers looked up in onCreate do the
 * bookkeeping, and a purchase or a gear change destroys this object only after the receiving side
 * has accepted the item.
 */
#include "game/items/item_props.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/items/equipment_manager.h"
#include "game/items/error_message_text.h"
#include "game/items/hover_manager.h"
#include "game/items/inventory_manager.h"
#include "game/items/named_part.h"
#include "game/items/shop_manager.h"
#include "game/state/stored_values.h"

namespace game {

// The slot appears only in inventory and shop names. Equipment is told apart by gear type, and a
// null item there gives plain "Equipped".
std::string itemObjectName(ItemHome home, int slot, const Item* item) {
  switch (home) {
    case ItemHome::Inventory:
      return "InventoryItem" + std::to_string(slot);
    case ItemHome::PlayerBuyTab:
      return "ShopItem" + std::to_string(slot);
    case ItemHome::Equiped:
      return "Equipped" + std::string(item ? nameOf(item->gearMainType) : "");
    case ItemHome::Dropped:
      break;
  }
  return "DroppedItem";
}

void ItemProps::onCreate() {
  AccHM = componentOnObjectNamed<HoverManager>(world(), "ItemHoverer");
  AccInv = componentOnObjectNamed<InventoryManager>(world(), "InventoryWindow");
  AccShop = componentOnObjectNamed<ShopManager>(world(), "ShopWindow");
  AccEq = componentOnObjectNamed<EquipmentManager>(world(), "EquipmentWindow");
}

void ItemProps::TakeInfo(const ItemRef& TheItem, int ThePlaceInInventroy, ItemHome TheHome) {
  MyItem = TheItem;
  MyHome = TheHome;
  MyPlaceInHome = ThePlaceInInventroy;
  object().setName(itemObjectName(TheHome, ThePlaceInInventroy, TheItem.get()));
  if (engine::Object* icon = object().findChild("ItemSpriteIcon"))
    if (auto* image = icon->getComponent<engine::Image>()) MyImage = image->refAs<engine::Image>();
  if (engine::Object* counter = object().findChild("ItemCounter"))
    if (auto* text = counter->getComponent<engine::Text>()) CounterText = text->refAs<engine::Text>();
  // Blanks the counter, since counts below 2 show as empty text; a caller with a real stack has to
  // call ChangeStacks afterwards.
  ChangeStacks(0);
  if (MyImage && MyItem) MyImage->setPicture(MyItem->itemIcon);
}

void ItemProps::ChangeStacks(int NumberOfStacks) {
  if (!CounterText) return;
  CounterText->setText(NumberOfStacks < 2 ? "" : std::to_string(NumberOfStacks));
}

void ItemProps::MouseOn() {
  if (AccHM) AccHM->CallHoverer(glm::vec2(transform().position()), object());
}

void ItemProps::MouseOut() {
  if (AccHM) AccHM->HideTooltip();
}

void ItemProps::OnPointerClick(engine::PointerButton eventData) {
  if (eventData == engine::PointerButton::Secondary) MouseClick();
}

void ItemProps::onPointerDown(glm::vec2 /*screenPosition*/) { pressedAt_ = time().time; }

void ItemProps::onPointerUp(glm::vec2 /*screenPosition*/) {
  // The limit is inclusive: pressed at 10.0, a release at 10.5 is a long press and one at 10.4 is
  // not. A negative pressedAt_ means no press is pending, so a stray release does nothing.
  const bool longPress = pressedAt_ >= 0.0 && time().time - pressedAt_ >= kLongPressSeconds;
  pressedAt_ = -1.0;
  if (longPress) MouseClick();
}

void ItemProps::MouseClick() {
  if (!MyItem) return;
  switch (MyHome) {
    case ItemHome::Equiped:
      FromEquipToInventory();
      break;
    case ItemHome::PlayerBuyTab:
      FromBuyToInventory();
      break;
    case ItemHome::Inventory:
      // Sell mode is tested before the item type, so while it is raised a consumable is sold
      // instead of consumed.
      if (ShopManager::IsSellMode)
        FromInventoryToSell();
      else if (MyItem->itemType == ItemType::Consumable)
        ConsumeItem();
      else if (MyItem->itemType == ItemType::Gear)
        FromInventoryToEquip();
      break;
    case ItemHome::Dropped:
      break;
  }
}

void ItemProps::ConsumeItem() {
  if (!AccInv) return;
  log().write("ITEM CONSUMED");
  if (ErrorMessageText::instance) ErrorMessageText::instance->ShowMessage("item is consumed");
  // An unstackable item leaves its slot at once; a stackable one is reduced first, and its slot is
  // cleared only when ReduceStackableSize returns true.
  if (!MyItem->IsStackable || AccInv->ReduceStackableSize(MyPlaceInHome))
    AccInv->RemoveItemFromInventory(MyPlaceInHome);
}

void ItemProps::FromBuyToInventory() {
  if (AccShop && AccShop->BuyFromShop(MyPlaceInHome)) DestroyItem();
}

void ItemProps::FromInventoryToEquip() {
  if (AccEq && AccEq->AddItemToEquipmentInventory(*this)) DestroyItem();
}

void ItemProps::FromEquipToInventory() {
  if (!AccInv || !AccEq) return;
  // The inventory goes first: if it refuses the item, the return leaves it worn. Unequipping first
  // would lose the item on a refusal.
  if (!AccInv->AddItemToInventory(MyItem)) return;
  AccEq->RemoveItemFromEquipmentInventory(MyItem->gearMainType);
  DestroyItem();
}

void ItemProps::FromInventoryToSell() {
  if (!AccInv || !AccShop) return;
  AccShop->TestScenePlayerGold = saturatingAdd(AccShop->TestScenePlayerGold, MyItem->SellPrice);
  if (!MyItem->IsStackable || AccInv->ReduceStackableSize(MyPlaceInHome))
    AccInv->RemoveItemFromInventory(MyPlaceInHome);
}

void ItemProps::DestroyItem() {
  if (AccHM) AccHM->HideTooltip();
  if (!object().alive() || object().removalPending()) return;
  // switched off at once, so a new object under this name is the one found
  object().setActive(false);
  world().destroy(object());
}

}  // namespace game
