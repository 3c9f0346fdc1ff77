#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// The phone's vibrator. Every pulse is counted; a backend, when one is
/// installed, makes it felt. Without one (headless, or no haptic device)
/// a pulse is only counted.
class Vibration {
 public:
  using Backend = std::function<void()>;

  void pulse() {
    ++pulses_;
    if (backend_) backend_();
  }
  std::uint64_t pulseCount() const { return pulses_; }
  /// An empty function removes the backend.
  void setBackend(Backend backend) { backend_ = std::move(backend); }

 private:
  std::uint64_t pulses_ = 0;
  Backend backend_;
};

}  // namespace engine
