#pragma once

#include "engine/core/component.h"

namespace game {

/// Marks a pop-up; it has no data and no behaviour of its own.
class PopUpController : public engine::Component {};

}  // namespace game
