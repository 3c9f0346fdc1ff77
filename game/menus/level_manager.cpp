/*
 * Plays the progress-reset dialog through animator triggers and outlines the slide that the stored
 * unlock count "a3" indexes. Operations arrive by name in onMessage: the request darkens the
 * screen, and both answers send the same pair of closing triggers, the yes answer resetting "a3"
 * first. The outline is not among those names, so it needs a direct call with the elapsed time.
 */
#include "game/menus/level_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/saved_state.h"
#include "engine/ui/outline.h"
#include "game/state/stored_values.h"

namespace game {

void LevelManager::executeBeforeReset() {
  if (anime_DarkenLighten) anime_DarkenLighten->setTrigger("darken");
  if (anime_ResetGame) anime_ResetGame->setTrigger("resetGame");
}

void LevelManager::YES_option() {
  ResetLevels();
  if (anime_DarkenLighten) anime_DarkenLighten->setTrigger("lighten");
  if (anime_ResetGame) anime_ResetGame->setTrigger("noOption");
}

void LevelManager::NO_option() {
  if (anime_DarkenLighten) anime_DarkenLighten->setTrigger("lighten");
  if (anime_ResetGame) anime_ResetGame->setTrigger("noOption");
}

// Only the unlock count goes back; stars, coins and purchases stay.
void LevelManager::ResetLevels() { engine::SavedState::SetInt("a3", 1); }

void LevelManager::LastAccomplishedLevel(float timer) {
  const int slideIndex = storedInt("a3", 1);
  // Drawn ahead of the checks, so even a call that changes no outline advances the random
  // sequence.
  const int n = random().range(5, 13);
  if (slideIndex < 0 || slideIndex >= static_cast<int>(slides_levels.size())) return;
  // The parameter hides the field of the same name; a value equal to repeatTime still returns.
  if (!(timer > repeatTime)) return;
  engine::Object* slide = slides_levels[static_cast<std::size_t>(slideIndex)].get();
  if (!slide) return;
  engine::Outline* outline = slide->getComponent<engine::Outline>();
  if (!outline) return;
  outline->setEffectDistance({static_cast<float>(n), static_cast<float>(n)});
  outline->setEffectColor({0.5f, 0.5f, 0.0f, 1.0f});
  log().write("OUTLINEEEE");
}

bool LevelManager::onMessage(std::string_view operation) {
  if (operation == "executeBeforeReset") {
    executeBeforeReset();
  } else if (operation == "YES_option") {
    YES_option();
  } else if (operation == "NO_option") {
    NO_option();
  } else if (operation == "ResetLevels") {
    ResetLevels();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
