/*
 * Opens the first haptic device for rumble and plays pulses on it, counting requests even when
 * there is no device.
 */
#include "platform/sdl/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

Haptics::Haptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  subsystemStarted_ = true;
  if (SDL_NumHaptics() <= 0) return;
  device_ = SDL_HapticOpen(0);
  // A device that cannot rumble is closed again, so a non-null device_ means one that is ready to
  // play.
  if (device_ && SDL_HapticRumbleInit(device_) != 0) {
    SDL_HapticClose(device_);
    device_ = nullptr;
  }
}

Haptics::~Haptics() {
  if (device_) SDL_HapticClose(device_);
  // The device has to be closed before its subsystem shuts down.
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::pulse(float seconds, float strength) {
  ++asked_;
  if (!device_) return;
  const auto ms = static_cast<Uint32>(std::lround(std::max(0.0f, seconds) * 1000.0f));
  SDL_HapticRumblePlay(device_, std::clamp(strength, 0.0f, 1.0f), ms);
}

}  // namespace engine
