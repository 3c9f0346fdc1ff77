#pragma once

#include "engine/core/component.h"

namespace game {

// Marks a level-select object; it has no data and no behaviour.
class ChooseLevel : public engine::Component {};

}  // namespace game
