#pragma once

#include <cstdint>

namespace engine {

/// The frame step from the performance counter: the time since the last
/// frame, at most `cap` seconds (a stall, a dragged window or a debugger
/// stop must not throw the game forward), and `first` for the first frame.
class FrameClock {
 public:
  FrameClock(double cap, double first) : cap_(cap), first_(first) {}
  /// `now` in counter ticks, `frequency` ticks per second.
  double step(std::uint64_t now, std::uint64_t frequency);

 private:
  double cap_;
  double first_;
  std::uint64_t last_ = 0;
  bool started_ = false;
};

/// Escape held on the main menu for `holdSeconds` (wall time, so a frozen
/// game still lets the player out) asks to quit.
class EscapeHold {
 public:
  explicit EscapeHold(double holdSeconds) : hold_(holdSeconds) {}
  /// Returns true once the hold is long enough.
  bool update(bool escapeHeld, bool onMainMenu, double seconds);

 private:
  double hold_;
  double held_ = 0.0;
};

}  // namespace engine
