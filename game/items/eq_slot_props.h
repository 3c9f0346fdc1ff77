#pragma once

#include "engine/core/component.h"
#include "game/items/item.h"

namespace game {

/// On each equipment slot object: the gear type it holds.
class EqSlotProps : public engine::Component {
 public:
  GearMainType GearType = GearMainType::Weapon;
};

}  // namespace game
