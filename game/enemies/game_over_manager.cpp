#include "game/enemies/game_over_manager.h"

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/player_health.h"
#include "game/menus/go_play.h"
#include "game/state/stored_values.h"
#include "game/weapons/shoot.h"

namespace game {

void GameOverManager::onCreate() {
  gameOver = false;
  if (engine::Object* screen = gameOverGUI.get()) screen->setActive(false);
}

void GameOverManager::onStart() {
  auto* source = object().getComponent<engine::AudioSource>();
  gameOverSound = source ? source->refAs<engine::AudioSource>() : nullptr;
  counter = 0;
}

void GameOverManager::onUpdate() {
  if (!gameOver) return;
  // The flag is raised again every frame while the hearts are at zero, so a
  // routine starts every such frame; counter keeps the sound to one play.
  if (anime) startRoutine(EndGameInStyle());
  enemies.clear();
  for (engine::Object* enemy : world().findAllWithTag("Enemy")) {
    enemies.push_back(enemy->ref());
    if (auto* attack = enemy->getComponent<EnemyAttck>()) attack->setEnabled(false);
  }
}

engine::Routine GameOverManager::EndGameInStyle() {
  if (engine::Object* screen = gameOverGUI.get()) screen->setActive(true);
  co_await engine::WaitSeconds{2.0f};
  if (counter == 0) {
    if (engine::AudioSource* source = gameOverSound.get()) source->playOneShot(aClip_gameOverSound);
    counter += 1;
  }
  if (engine::Animator* animator = anime.get()) animator->setTrigger("gameover");
  if (Shoot* cannon = shoot.get()) cannon->setEnabled(false);
  gameOver = false;
}

void GameOverManager::StartOver() {
  engine::SavedState::SetInt("a3", 1);
  if (PlayerHealth* hearts = health.get()) {
    hearts->playerHealth = saturatingAdd(hearts->playerHealth, 4);
    hearts->SavePlayerHealth();
  }
  if (GoPlay* fade = fader.get()) fade->FadeToLevel(2);
  log().write("START OVER!!");
}

void GameOverManager::GoToMenu() {
  engine::SavedState::SetInt("a3", 1);
  engine::SavedState::SetInt("playerHealth", 1);
  // The heart owner writes its field back every frame of the fade-out; left
  // at zero it would overwrite the one heart the menu is meant to get.
  if (PlayerHealth* hearts = health.get()) hearts->playerHealth = 1;
  if (GoPlay* fade = fader.get()) fade->FadeToLevel(1);
}

}  // namespace game
