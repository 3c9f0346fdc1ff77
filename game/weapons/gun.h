#pragma once

#include "engine/core/component.h"

namespace game {

/// Marks the hand-held gun; switched off, the gun may not be used (a reload
/// runs).
class Gun : public engine::Component {};

}  // namespace game
