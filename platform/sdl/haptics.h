#pragma once

#include <cstdint>

typedef struct _SDL_Haptic SDL_Haptic;

namespace engine {

/// The phone's vibrator, as far as SDL sees one: the first haptic device,
/// when there is any. Without one a pulse does nothing.
class Haptics {
 public:
  Haptics();
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  bool available() const { return device_ != nullptr; }
  /// One rumble; seconds and strength (0 to 1).
  void pulse(float seconds = 0.04f, float strength = 0.75f);
  /// Pulses asked for, felt or not.
  std::uint64_t pulsesAsked() const { return asked_; }

 private:
  SDL_Haptic* device_ = nullptr;
  bool subsystemStarted_ = false;
  std::uint64_t asked_ = 0;
};

}  // namespace engine
