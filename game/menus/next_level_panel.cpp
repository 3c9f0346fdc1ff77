/*
 * Hides the panel on creation, then polls the static MoveUpwards::levelCompleted and shows the
 * panel once it is set.
 */
#include "game/menus/next_level_panel.h"

#include "game/run/move_upwards.h"

namespace game {

void NextLevelPanel::onCreate() {
  if (engine::Object* shown = panel.get()) shown->setActive(false);
}

void NextLevelPanel::onUpdate() {
  engine::Object* shown = panel.get();
  if (shown && MoveUpwards::levelCompleted && !shown->activeSelf()) shown->setActive(true);
}

}  // namespace game
