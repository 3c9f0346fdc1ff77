#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_receiver.h"
#include "engine/ui/text.h"
#include "game/items/item.h"

namespace game {

class HoverManager;
class InventoryManager;
class ShopManager;
class EquipmentManager;

/// On every item object on screen: which item it shows and where it lives,
/// and what a secondary click on it does there.
class ItemProps : public engine::Component, public engine::PointerReceiver {
 public:
  /// Held this long, a press counts as a secondary click (touch screens
  /// have no right button).
  static constexpr double kLongPressSeconds = 0.5;

  ItemRef MyItem;
  /// The slot in its window; 0 in equipment.
  std::int32_t MyPlaceInHome = 0;
  ItemHome MyHome = ItemHome::Inventory;
  engine::Ref<engine::Image> MyImage;
  engine::Ref<engine::Text> CounterText;
  // Each stays empty when its window is not in the scene.
  engine::Ref<HoverManager> AccHM;
  engine::Ref<InventoryManager> AccInv;
  engine::Ref<ShopManager> AccShop;
  engine::Ref<EquipmentManager> AccEq;

  void onCreate() override;

  void TakeInfo(const ItemRef& TheItem, int ThePlaceInInventroy, ItemHome TheHome);
  void ChangeStacks(int NumberOfStacks);
  void MouseOn();
  void MouseOut();
  void OnPointerClick(engine::PointerButton eventData);
  void MouseClick();
  void ConsumeItem();
  void FromBuyToInventory();
  void FromInventoryToEquip();
  void FromEquipToInventory();
  void FromInventoryToSell();
  /// Hides the tooltip, then removes this object.
  void DestroyItem();

  void onPointerEnter() override { MouseOn(); }
  void onPointerExit() override { MouseOut(); }
  void onPointerClick(engine::PointerButton button) override { OnPointerClick(button); }
  void onPointerDown(glm::vec2 screenPosition) override;
  void onPointerUp(glm::vec2 screenPosition) override;

 private:
  double pressedAt_ = -1.0;
};

/// The object name an item object gets in its home, for scripts and tests:
/// "InventoryItem4", "ShopItem0", "EquippedHelmet".
std::string itemObjectName(ItemHome home, int slot, const Item* item);

}  // namespace game
