#pragma once

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"

namespace scenes::level {

// The level screen in reference pixels of the 1080 x 1920 canvas, y from the
// bottom: a HUD band along the top, the firing deck along the bottom, and the
// tower in between. Both bands are opaque, so whatever of the tower lies
// behind them (floors far above, floors already cleared) never mixes with the
// hearts, the score or the fire button.

/// The top sixth, where a tap does not fire: hearts, floor badge, score, pause.
inline constexpr float kHudBandHeight = engine::kReferenceResolution.y / 6.0f;
/// The fire-readiness disc, the streak meter, the kill points and the "x2".
inline constexpr float kFiringDeckHeight = 380.0f;

inline constexpr float kHudBandBottom = engine::kReferenceResolution.y - kHudBandHeight;
inline constexpr float kFiringDeckTop = kFiringDeckHeight;

/// Where the slab of the floor the platform stands on shows: a little over
/// the deck, so the platform hanging under it and the launcher's lowest
/// swing stay clear of the deck.
inline constexpr float kCurrentFloorOnScreen = kFiringDeckTop + 80.0f;

}  // namespace scenes::level
