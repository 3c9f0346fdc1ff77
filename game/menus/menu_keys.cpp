/*
 * Polls the keys on every update and turns a press into a button click or a dialog call;
 * ExitDialogKey picks the call from the menu's exit_window_open, so Escape alternates.
 */
#include "game/menus/menu_keys.h"

#include "engine/core/input.h"
#include "game/menus/handle_main_menu.h"

namespace game {

void PauseKeys::onUpdate() {
  const engine::Input& in = input();
  if (!in.keyDown(engine::Key::Escape) && !in.keyDown(engine::Key::P) && !in.padButtonDown(engine::PadButton::Start))
    return;
  if (pauseButton && pauseButton->interactable() && pauseButton->isActiveAndEnabled()) pauseButton->click();
}

void ExitDialogKey::onUpdate() {
  if (!input().keyDown(engine::Key::Escape) || !menu) return;
  if (menu->exit_window_open)
    menu->option_No();
  else
    menu->show_Exit_UI();
}

}  // namespace game
