/*
 * Plays the shop's looping music and its button sounds, which arrive by two paths. Static flags
 * are polled in onUpdate, where each Manage method plays its clip and lowers its flag; named
 * messages reach onMessage and play at once without a flag. Both paths end in playClick on one
 * shared source.
 */
#include "game/audio/shop_audio_manager.h"

namespace game {

void ShopAudioManager::onEnable() {
  // A shop request raised while no shop was open is dropped, not played late.
  playClickSound_other = false;
  playBuyUpgradeClickSound = false;
  playDenyBuyUpgradeClickSound = false;
  playSelectSound = false;
}

void ShopAudioManager::onStart() {
  // The shop music loops as the other screens' music does, however long the player browses.
  engine::AudioSource* music = aSource_BG_Music.get();
  if (!music) return;
  music->setClip(aClip_BG_Music);
  music->setLoop(true);
  music->play();
}

// The four checks are independent, so different requests raised in the same frame are all served
// in that frame.
void ShopAudioManager::onUpdate() {
  ManageClickSound_other();
  ManageBuyUpgradeClickSound();
  ManageSelectSound();
  ManageDenyBuyUpgradeClickSound();
}

void ShopAudioManager::playClick(const std::string& clip) {
  if (engine::AudioSource* source = aSource_ClickEvents.get()) source->playOneShot(clip);
}

void ShopAudioManager::Denieeeed() { playClick(aClip_deny_buy_upgrade_click); }
void ShopAudioManager::SWIIIIIISH() { playClick(aClip_Swish); }
void ShopAudioManager::SelectSound_audio() { playClick(aClip_Select); }

// A bool holds no count, so raising it twice between two updates gives one sound. Without the
// lowering at the end the clip would start again every frame.
void ShopAudioManager::ManageClickSound_other() {
  if (!playClickSound_other) return;
  playClick(aClip_ClickSound_other);
  setPlayClickSound_other();
}

void ShopAudioManager::ManageBuyUpgradeClickSound() {
  if (!playBuyUpgradeClickSound) return;
  playClick(aClip_buy_upgrade_click);
  setBuyUpgradeClickSound();
}

void ShopAudioManager::ManageSelectSound() {
  if (!playSelectSound) return;
  playClick(aClip_Select);
  setSelectSound();
}

void ShopAudioManager::ManageDenyBuyUpgradeClickSound() {
  if (!playDenyBuyUpgradeClickSound) return;
  playClick(aClip_deny_buy_upgrade_click);
  setDenyBuyUpgradeClickSound();
}

// These four setters take no value: each one only lowers its flag.
void ShopAudioManager::setPlayClickSound_other() { playClickSound_other = false; }
void ShopAudioManager::setBuyUpgradeClickSound() { playBuyUpgradeClickSound = false; }
void ShopAudioManager::setDenyBuyUpgradeClickSound() { playDenyBuyUpgradeClickSound = false; }
void ShopAudioManager::setSelectSound() { playSelectSound = false; }

// Names must match exactly, including case; an unknown one plays nothing and returns false.
bool ShopAudioManager::onMessage(std::string_view operation) {
  if (operation == "Denieeeed")
    Denieeeed();
  else if (operation == "SWIIIIIISH")
    SWIIIIIISH();
  else if (operation == "SelectSound_audio")
    SelectSound_audio();
  else
    return false;
  return true;
}

}  // namespace game
