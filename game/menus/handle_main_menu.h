#pragma once

#include <cstdint>

namespace game {

/// The main menu's driver. Only its class-wide value lives here so far: the
/// free gift writes it when opened.
class HandleMainMenu {
 public:
  /// Local-time ticks of the last free-gift opening; 0 until known.
  static inline std::uint64_t lastChestOpen = 0;
};

}  // namespace game
