/*
 * Disables the buttons of levels above the stored unlock count "a3", then derives the padlocks
 * from the buttons. Choosing a level hands its name to the fader. A reset writes only the store,
 * so buttons already on screen keep their state until onCreate runs again.
 */
#include "game/menus/levels.h"

#include <utility>

#include "engine/services/saved_state.h"
#include "game/state/stored_values.h"

namespace game {

void Levels::onCreate() {
  const int unlocked = storedInt("a3", 1);
  for (std::size_t i = 0; i < levelButtons.size(); ++i) {
    // With 3 unlocked, i = 2 (level 3) stays enabled and i = 3 (level 4) is disabled.
    if (static_cast<int>(i) + 1 > unlocked) {
      if (levelButtons[i]) levelButtons[i]->setInteractable(false);
      refreshLocks();
    }
  }
}

void Levels::refreshLocks() {
  for (int level = 2; level <= 21; ++level) {
    engine::Ref<engine::Object>* lock = lockImageOfLevel(level);
    const std::size_t button = static_cast<std::size_t>(level - 1);
    // A screen with fewer buttons than levels leaves the extra padlocks alone.
    if (!*lock || button >= levelButtons.size() || !levelButtons[button]) continue;
    (*lock)->setActive(!levelButtons[button]->interactable());
  }
}

engine::Ref<engine::Object>* Levels::lockImageOfLevel(int level) {
  engine::Ref<engine::Object>* locks[] = {
      &LockImglvl2,  &LockImglvl3,  &LockImglvl4,  &LockImglvl5,  &LockImglvl6,  &LockImglvl7,  &LockImglvl8,
      &LockImglvl9,  &LockImglvl10, &LockImglvl11, &LockImglvl12, &LockImglvl13, &LockImglvl14, &LockImglvl15,
      &LockImglvl16, &LockImglvl17, &LockImglvl18, &LockImglvl19, &LockImglvl20, &LockImglvl21,
  };
  if (level < 2 || level > 21) return nullptr;
  // Level 1 has no padlock, so level 2 maps to entry 0 and level 21 to entry 19.
  return locks[level - 2];
}

void Levels::Select(std::string levelName) {
  if (fader) fader->FadeToSpecificLevel(std::move(levelName));
}

void Levels::SET_PREF_ResetLevel() { engine::SavedState::SetInt("a3", 1); }

}  // namespace game
