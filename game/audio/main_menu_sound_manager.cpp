/*
 * Runs the main menu's music and turns static request flags into one-shot sounds. onCreate lowers
 * the flags, onStart starts the soundtrack, and onUpdate then checks each flag, plays its clip
 * through playClick and lowers it again. The flags are plain booleans, so several raises of one
 * request between two updates give a single sound.
 */
#include "game/audio/main_menu_sound_manager.h"

namespace game {

void mainMenuSoundManager::onCreate() {
  // A request raised just before the scene change must not sound here.
  play_Click = false;
  levels_Click = false;
  back_Click = false;
  exit_Click = false;
  other_Click = false;
  chestOpen_Click = false;
  chestDenied_Click = false;
}

void mainMenuSoundManager::onStart() { PlaySoundtrack(); }

// Sets the clip before playing, since the source plays whatever clip it holds. An empty source
// leaves the menu without music.
void mainMenuSoundManager::PlaySoundtrack() {
  engine::AudioSource* music = aSource_BackgroundMusic.get();
  if (!music) return;
  music->setClip(aClip_BGmusic);
  music->play();
}

// Requests raised in the same frame all sound in that frame.
void mainMenuSoundManager::onUpdate() {
  ManagePlayClickSound();
  ManageLevelsClickSound();
  ManageBackClickSound();
  ManageExitClickSound();
  ManageOtherClickSound();
  if (chestOpen_Click) {
    playClick(aClip_Chest);
    chestOpen_Click = false;
  }
  if (chestDenied_Click) {
    playClick(aClip_ChestDenied);
    chestDenied_Click = false;
  }
}

// Does nothing when the source is empty, yet the callers lower their flag all the same, so a
// request never waits for a source to appear.
void mainMenuSoundManager::playClick(const std::string& clip) {
  if (engine::AudioSource* source = aSource_clickEvents.get()) source->playOneShot(clip);
}

void mainMenuSoundManager::ManagePlayClickSound() {
  if (!play_Click) return;
  playClick(aClip_PlayButtonPress);
  setPlay_Click();
}

void mainMenuSoundManager::ManageLevelsClickSound() {
  if (!levels_Click) return;
  playClick(aClip_LevelsButtonPress);
  setLevels_Click();
}

void mainMenuSoundManager::ManageBackClickSound() {
  if (!back_Click) return;
  playClick(aClip_BackButtonPress);
  setBack_Click();
}

void mainMenuSoundManager::ManageExitClickSound() {
  if (!exit_Click) return;
  playClick(aClip_ExitButtonPress);
  setExit_Click();
}

void mainMenuSoundManager::ManageOtherClickSound() {
  if (!other_Click) return;
  playClick(aClip_OtherStuffButtonPress);
  setOther_Click();
}

// These setters only lower a request; raising one is done by writing the static flag directly.
void mainMenuSoundManager::setPlay_Click() { play_Click = false; }
void mainMenuSoundManager::setLevels_Click() { levels_Click = false; }
void mainMenuSoundManager::setBack_Click() { back_Click = false; }
void mainMenuSoundManager::setExit_Click() { exit_Click = false; }
void mainMenuSoundManager::setOther_Click() { other_Click = false; }

}  // namespace game
