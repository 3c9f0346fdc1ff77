#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/life.h"
#include "engine/core/object.h"
#include "game/items/item.h"

namespace game {

/// One slot of a grid window.
struct CustomBoolIntVector2 {
  bool IsOccupied = false;
  /// World position of the slot's centre.
  glm::vec2 aPos{0.0f};
  std::int32_t TabNumber = 0;
};

/// An item and the object that shows it; the object may since have gone.
struct CustomItemAndGo {
  ItemRef TheItem;
  engine::Ref<engine::Object> TheGo;
};

/// A stack of pieces of one stackable item, shown by the object in one slot.
struct CustomItemIntInt {
  ItemRef TheItem;
  std::int32_t ItemStacks = 0;
  std::int32_t ItemNumberInInventory = 0;
};

/// What TakeIndexOfPos returns when every slot is taken.
inline constexpr int kNoFreeSlot = 99999;

}  // namespace game
