#pragma once

namespace game {

/// Where a sound from one side of the tower sits (the shots and hits towards
/// a side, the enemies and boss halves standing there): well over to that
/// side, while the far ear still hears it 8 dB down, as across a room.
inline constexpr float kSidePan = 0.6f;

/// kSidePan towards the left (side < 0) or the right (side > 0); centred for 0.
constexpr float sidePan(int side) { return side < 0 ? -kSidePan : side > 0 ? kSidePan : 0.0f; }

}  // namespace game
