#include "game/menus/pause_menu.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/menus/go_play.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {
constexpr int kMainMenuBuildIndex = 1;
}

void PauseMenu::onCreate() { GameIsPaused = false; }

// Game time stops with the level: a level left any way while its pause
// panel stood or was still opening (the won screen's video ending, say)
// would leave the next scene's panels and fades frozen.
void PauseMenu::onDestroy() { world().time().timeScale = 1.0f; }

void PauseMenu::OpenResumeMenu() {
  if (GameIsPaused)
    Resume();
  else
    Pause();
}

// Time freezes only once the panel's opening animation says so.
void PauseMenu::Pause() {
  if (anime) anime->setTrigger("Open");
  GameIsPaused = true;
  if (shoot) shoot->setEnabled(false);
}

void PauseMenu::Resume() {
  world().time().timeScale = 1.0f;
  if (anime) anime->setTrigger("Close");
  GameIsPaused = false;
  if (shoot) shoot->setEnabled(true);
}

// Time runs again first, so that the fade-out can play.
void PauseMenu::OpenMainMenu() {
  leavingLevel_ = true;
  world().time().timeScale = 1.0f;
  if (fader) fader->FadeToLevel(kMainMenuBuildIndex);
}

void PauseMenu::OpenShop() {
  leavingLevel_ = true;
  world().time().timeScale = 1.0f;
  if (fader) fader->OpenMainShop();
}

bool PauseMenu::onMessage(std::string_view operation) {
  if (operation == "OpenResumeMenu") {
    OpenResumeMenu();
  } else if (operation == "Pause") {
    Pause();
  } else if (operation == "Resume") {
    Resume();
  } else if (operation == "OpenMainMenu") {
    OpenMainMenu();
  } else if (operation == "OpenShop") {
    OpenShop();
  } else {
    return false;
  }
  return true;
}

// A panel still opening when the player leaves through it would freeze the
// time of the scene that comes next: its panels and fades would never move.
void PauseMenuaddOn::SetTimeScaleFreez() {
  if (const auto* menu = object().getComponent<PauseMenu>(); menu && menu->leavingLevel()) return;
  world().time().timeScale = 0.0f;
}

void PauseMenuaddOn::SetTimeScaleAction() { world().time().timeScale = 1.0f; }

bool PauseMenuaddOn::onMessage(std::string_view operation) {
  if (operation == "SetTimeScaleFreez") {
    SetTimeScaleFreez();
  } else if (operation == "SetTimeScaleAction") {
    SetTimeScaleAction();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
