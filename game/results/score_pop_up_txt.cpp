/*
 * Hides the pop-up when the DisableGO message arrives, and answers false to other names.
 */
#include "game/results/score_pop_up_txt.h"

namespace game {

void ScorePopUpTxt::DisableGO() {
  if (engine::Object* popUp = parent.get()) popUp->setActive(false);
}

bool ScorePopUpTxt::onMessage(std::string_view operation) {
  if (operation != "DisableGO") return false;
  DisableGO();
  return true;
}

}  // namespace game
