#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/core/input.h"

namespace engine {

/// SDL's game controllers as the game's pad (Input's pad buttons and
/// sticks). A pad plugged in while the game runs is opened at once, one
/// pulled out is closed and lets go of what it held; every connected pad
/// feeds the same buttons (a button is held while any pad holds it) and
/// the same sticks (the pad pushed furthest wins).
class PadFeed {
 public:
  /// Starts SDL's game-controller subsystem; without it there are no pads.
  PadFeed();
  ~PadFeed();
  PadFeed(const PadFeed&) = delete;
  PadFeed& operator=(const PadFeed&) = delete;

  bool started() const { return started_; }
  /// Returns whether the event was a pad's.
  bool handle(const SDL_Event& event, Input& input);
  /// Lets go of every button held and centres the sticks (focus lost).
  void releaseAll(Input& input);
  int count() const { return static_cast<int>(pads_.size()); }
  /// One rumble on every pad that has a motor; seconds and strength (0 to
  /// 1). Returns how many pads took it.
  int rumble(float seconds, float strength);

 private:
  static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
  static constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::Count);
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, kButtons> held{};
    std::array<float, kAxes> axes{};
  };

  void add(int deviceIndex, Input& input);
  void remove(SDL_JoystickID id, Input& input);
  void button(Pad& pad, PadButton which, bool down, Input& input);
  void feedAxis(PadAxis axis, Input& input) const;
  Pad* find(SDL_JoystickID id);

  bool started_ = false;
  std::vector<Pad> pads_;
  std::array<int, kButtons> holders_{};  // pads holding each button
};

}  // namespace engine
