#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "game/items/bar_manager.h"
#include "game/items/inventory_manager.h"

namespace scenes {

/// Scene glue: shows on a value bar how many inventory slots are taken.
class BagFillBar : public engine::Component {
 public:
  engine::Ref<game::BarManager> bar;
  engine::Ref<game::InventoryManager> inventory;

  void onUpdate() override {
    if (!bar || !inventory) return;
    int taken = 0;
    for (const game::CustomBoolIntVector2& slot : inventory->PositionsAndOccupation) taken += slot.IsOccupied ? 1 : 0;
    bar->ChangeBarSize(static_cast<float>(taken), static_cast<float>(inventory->MaxNumberOfItemsALLinventory), false);
  }
};

}  // namespace scenes
