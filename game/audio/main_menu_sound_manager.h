#pragma once

namespace game {

/// The menu's button-sound requests: the main menu raises them, the menu
/// sound component plays the clip in its next frame and lowers them.
class mainMenuSoundManager {
 public:
  static inline bool play_Click = false;
  static inline bool levels_Click = false;
  static inline bool back_Click = false;
  static inline bool other_Click = false;
  static inline bool exit_Click = false;
  static inline bool chestOpen_Click = false;
  static inline bool chestDenied_Click = false;
};

}  // namespace game
