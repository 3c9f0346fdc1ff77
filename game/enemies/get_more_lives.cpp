/*
 * Opens and closes the panel through animator triggers; opening also raises the audio manager's
 * click flag, even without an animator.
 */
#include "game/enemies/get_more_lives.h"

#include "game/audio/audio_manager.h"

namespace game {

void GetMoreLives::clickEventGetMoreLives() {
  if (engine::Animator* animator = getMoreLivesAnime.get()) animator->setTrigger("getMoreLives");
  audioManager::getMoreLives_click = true;
}

void GetMoreLives::clickCloseGetMoreLives() {
  if (engine::Animator* animator = getMoreLivesAnime.get()) animator->setTrigger("backout");
}

}  // namespace game
