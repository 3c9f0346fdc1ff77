#pragma once

namespace game {

/// Puts every class-wide value of the game back to its value at program
/// start. The game itself never calls this (the flags outlive scenes on
/// purpose); tests do, so that each starts from a fresh program.
void resetSharedRunFlags();

}  // namespace game
