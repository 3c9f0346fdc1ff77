/*
 * Turns counter readings into bounded frame steps and adds up how long Escape is held, each
 * keeping its state between calls.
 */
#include "platform/sdl/frame_pacing.h"

#include <algorithm>

namespace engine {

double FrameClock::step(std::uint64_t now, std::uint64_t frequency) {
  // A counter that ran backwards would wrap the unsigned subtraction into a huge step, so timing
  // restarts here.
  if (!started_ || frequency == 0 || now < last_) {
    started_ = true;
    last_ = now;
    return first_;
  }
  const double seconds = static_cast<double>(now - last_) / static_cast<double>(frequency);
  last_ = now;
  return std::clamp(seconds, 0.0, cap_);
}

bool EscapeHold::update(bool escapeHeld, bool onMainMenu, double seconds) {
  if (!escapeHeld || !onMainMenu) {
    held_ = 0.0;
    return false;
  }
  held_ += seconds;
  return held_ >= hold_;
}

}  // namespace engine
