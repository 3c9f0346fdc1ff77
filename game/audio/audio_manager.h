#pragma once

#include <array>

namespace game {

/// The in-level audio director's requests. Index 0 is `PlatformHasArrived`,
/// index k (1 … 45) is `PlatformHasArrived`k.
class audioManager {
 public:
  static inline std::array<bool, 46> PlatformHasArrived{};
  static inline bool multiply = false;
  static inline bool scoreEffect = false;
  static inline bool chestSoundPlay = false;
  static inline bool giveExtraLife = false;
  static inline bool clickOnCardPlay = false;
  static inline bool getMoreLives_click = false;
};

}  // namespace game
