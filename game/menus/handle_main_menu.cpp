/*
 * Runs the main menu: its panels, the free-gift countdown, the sound settings and the rewarded
 * video. Buttons arrive by name in onMessage, and many handlers raise a static flag in
 * mainMenuSoundManager for their click sound, while scene changes are handed to the GoPlay on
 * Fader. onStart has to come first, because it finds the texts and reads the last gift opening
 * that onUpdate then checks each frame. Coins, hearts, mute flags and volumes live in SavedState,
 * which this component writes to disk in onDisable.
 */
#include "game/menus/handle_main_menu.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/enemies/player_health.h"
#include "game/menus/go_play.h"
#include "game/rewards/chest.h"
#include "game/rewards/gift_clock.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

using engine::SavedState;

constexpr float kMutedDecibels = -80.0f;
constexpr int kReadyFontSize = 37;
constexpr int kCountdownFontSize = 61;
// These two indices repeat the ones GoPlay uses in OpenLevels and OpenLaserShop and have to change
// together with them.
constexpr int kLevelSelectBuildIndex = 23;
constexpr int kLaserShopBuildIndex = 24;

engine::Ref<engine::Text> textOn(const engine::Ref<engine::Object>& object) {
  if (!object) return {};
  engine::Text* text = object->getComponentInChildren<engine::Text>(true);
  return text ? text->refAs<engine::Text>() : engine::Ref<engine::Text>{};
}

// A missing panel counts as hidden, so GoBack can use a panel without a further check once this
// returns true.
bool shown(const engine::Ref<engine::Object>& panel) { return panel && panel->activeSelf(); }

void addOneHeart() { SavedState::SetInt("playerHealth", storedHearts() + 1); }

}  // namespace

// Looked up on each call and null when Fader or its GoPlay is missing, so callers test the result
// before fading.
GoPlay* HandleMainMenu::goPlay() const { return Fader ? Fader->getComponent<GoPlay>() : nullptr; }

// Computed anew from the device clock on each call. With msToWait at 60000 and the last opening 10
// seconds ago, 50 seconds are left.
float HandleMainMenu::secondsLeft() const {
  return giftSecondsLeft(engine::Services::of(world()).clock().ticks(), lastChestOpen, msToWait);
}

void HandleMainMenu::setLabel(const char* label) {
  if (chestText) chestText->setText(label);
}

void HandleMainMenu::onStart() {
  if (world().sceneName() == "MainShop" && anime) anime->setTrigger("openShopAddOn");
  exit_window_open = false;
  open_state = false;
  coinNumTxt = textOn(coinNum);
  numOfLivesTxt = textOn(numOfLives);
  if (chestButton) {
    engine::Object* label = nullptr;
    // Takes the first direct child that carries a text as the button's label; later ones are
    // ignored.
    for (engine::Object* child : chestButton->object().children())
      if (child->getComponent<engine::Text>()) {
        label = child;
        break;
      }
    chestText = label ? label->getComponent<engine::Text>()->refAs<engine::Text>() : engine::Ref<engine::Text>{};
  }
  UpdateIconAndSound_SFX();
  UpdateIconAndSound_BG();
  if (musicSlider) musicSlider->setValue(storedFloat("MusicVolume", 0.0f));
  if (sfxSlider) sfxSlider->setValue(storedFloat("SFXVolume", 0.0f));
  // Has to be read before the IsChestReady call below, which measures the wait from it.
  lastChestOpen = parseLastChestOpen(SavedState::GetString("LastChestOpen", ""));
  // Cleared before the check, because IsChestReady raises it again when the gift is ready.
  alertStatus = false;
  if (!IsChestReady()) {
    if (chestButton) chestButton->setInteractable(false);
    setLabel("Not Ready");
  }
}

void HandleMainMenu::onUpdate() {
  // Read from the store each frame, so a change made elsewhere, such as a heart from a video,
  // shows without any notification.
  if (coinNumTxt) coinNumTxt->setText(std::to_string(storedInt("coins", 0)));
  if (numOfLivesTxt) numOfLivesTxt->setText(std::to_string(storedHearts()));
  // A disabled button means the gift was still waiting at the last check, so the countdown is
  // refreshed only in that state.
  if (chestButton && !chestButton->interactable()) {
    if (IsChestReady()) {
      chestButton->setInteractable(true);
      // IsChestReady has already set the texts and raised alertStatus, so the alert trigger first
      // fires on the next frame.
      return;
    }
    alertStatus = false;
    if (chestTimer) {
      chestTimer->setFontSize(kCountdownFontSize);
      // 245 seconds left, for instance, reads "0h 04m 05s".
      chestTimer->setText(giftCountdownText(secondsLeft()));
    }
  }
  if (alertStatus && BaseGiftAlert) BaseGiftAlert->setTrigger("rewardReady");
  if (!IsChestReady()) setLabel("Not Ready");
}

// Leaving the scene switches every component off, so this is where the
// slider levels reach the disk. A menu with no mixer has no levels to save
// and leaves the stored ones as they are.
void HandleMainMenu::onDisable() {
  float music = 0.0f;
  float sfx = 0.0f;
  if (audioMixer) {
    // A level the mixer cannot report is skipped, which keeps the stored value instead of
    // overwriting it with 0.
    if (audioMixer->getFloat("MusicVolume", music)) SavedState::SetFloat("MusicVolume", music);
    if (audioMixer->getFloat("SFXVolume", sfx)) SavedState::SetFloat("SFXVolume", sfx);
  }
  // Runs with or without a mixer, so other pending changes, such as the mute flags, are written
  // too.
  SavedState::Save();
}

// More than a query: when the gift is ready it also rewrites the timer and the label and raises
// alertStatus. The wait has to be below 0, so -0.1 is ready and exactly 0 is not.
bool HandleMainMenu::IsChestReady() {
  if (!(secondsLeft() < 0.0f)) return false;
  if (chestTimer) {
    chestTimer->setFontSize(kReadyFontSize);
    chestTimer->setText("Collect your reward!");
  }
  setLabel("Open");
  alertStatus = true;
  return true;
}

// The coins and the emeralds they buy are written in this one call (the card
// shows the roll when the chest's animation ends): paid at the click and
// rolled 0.6 s later, an exit in between saved the payment alone.
void HandleMainMenu::OpenChest() {
  Chest* contents = chest.get();
  // A missing chest and a refused purchase take the same path: the denied sound and no animation.
  if (contents && contents->Buy(priceOfChest)) {
    mainMenuSoundManager::chestOpen_Click = true;
    if (chestAnime) chestAnime->setTrigger("openChestMenu");
  } else {
    mainMenuSoundManager::chestDenied_Click = true;
  }
}

// Closes one layer per call, in a fixed order. With the mixer and the settings both open, the
// first call hides the mixer, the second the settings, and the third fades to "BeforeIntro".
void HandleMainMenu::GoBack() {
  if (shown(SecondBaseShop)) {
    SecondBaseShop->setActive(false);
    if (anime) anime->setTrigger("closeShopAddOn");
    // Undoes what ShopCategories set up: the panel, the animation and open_state change together
    // in both places.
    open_state = false;
    mainMenuSoundManager::back_Click = true;
  } else if (shown(SoundMixer)) {
    SoundMixer->setActive(false);
    mainMenuSoundManager::back_Click = true;
  } else if (shown(Settings)) {
    Settings->setActive(false);
    mainMenuSoundManager::back_Click = true;
  } else {
    if (GoPlay* fader = goPlay()) fader->FadeToLevelTxt("BeforeIntro");
    mainMenuSoundManager::other_Click = true;
  }
}

void HandleMainMenu::ShopCategories() {
  mainMenuSoundManager::other_Click = true;
  if (anime) anime->setTrigger("openShopAddOn");
  if (SecondBaseShop) SecondBaseShop->setActive(true);
  open_state = true;
}

void HandleMainMenu::show_Exit_UI() {
  mainMenuSoundManager::exit_Click = true;
  if (anime_Exit) anime_Exit->setTrigger("darkenExit");
  exit_window_open = true;
}

void HandleMainMenu::option_No() {
  // Ignores the button while the exit window is closed, so no closing trigger is set for a window
  // that was never opened.
  if (!exit_window_open) return;
  mainMenuSoundManager::other_Click = true;
  if (anime_Exit) anime_Exit->setTrigger("closeDarkenExit");
  exit_window_open = false;
}

// The world ends after this frame and the store is saved on the way out.
void HandleMainMenu::option_Yes() {
  mainMenuSoundManager::exit_Click = true;
  engine::Services::of(world()).quit();
}

void HandleMainMenu::PlayLastLevel() {
  mainMenuSoundManager::play_Click = true;
  if (GoPlay* fader = goPlay()) fader->GoToLastPlayedLevel();
}

void HandleMainMenu::GoToLevels() {
  mainMenuSoundManager::levels_Click = true;
  if (GoPlay* fader = goPlay()) fader->FadeToLevel(kLevelSelectBuildIndex);
}

void HandleMainMenu::OpenLaserShop() {
  mainMenuSoundManager::other_Click = true;
  if (GoPlay* fader = goPlay()) fader->FadeToLevel(kLaserShopBuildIndex);
}

void HandleMainMenu::FlyAwayCard() {
  if (cardAnime) cardAnime->setTrigger("OffYouGo");
}

void HandleMainMenu::RewardVideo() {
  engine::RewardedVideo& video = engine::Services::of(world()).rewardedVideo();
  if (!video.isReady(engine::kRewardedPlacement)) return;
  // The callback holds a reference that tests empty once the menu is gone. The log is captured
  // separately because log() is a member and cannot be called without the menu.
  engine::Ref<HandleMainMenu> self = refAs<HandleMainMenu>();
  // the menu may be gone when the result comes; the reward is the store's either way
  video.show(engine::kRewardedPlacement, [self, &log = log()](engine::AdResult result) {
    // Both paths have to give the same outcome per result: a heart for Finished, a log line for
    // Skipped, nothing for Failed. A change to HandleAdResult belongs in the branches below as
    // well.
    if (self) {
      self->HandleAdResult(result);
    } else if (result == engine::AdResult::Finished) {
      addOneHeart();
    } else if (result == engine::AdResult::Skipped) {
      log.write("Ad was skipped");
    }
  });
}

void HandleMainMenu::HandleAdResult(engine::AdResult result) {
  switch (result) {
    case engine::AdResult::Finished:
      addOneHeart();
      break;
    case engine::AdResult::Skipped:
      log().write("Ad was skipped");
      break;
    case engine::AdResult::Failed:
      break;
  }
}

// A missing flag reads as 0, so the first toggle mutes; any nonzero value goes back to 0.
void HandleMainMenu::toggleBGmusic() { SavedState::SetInt("MutedBG", storedInt("MutedBG", 0) == 0 ? 1 : 0); }

void HandleMainMenu::toggleSoundFX() { SavedState::SetInt("MutedSFX", storedInt("MutedSFX", 0) == 0 ? 1 : 0); }

void HandleMainMenu::toggleBGmusic_clickEvent() {
  // The flag is flipped first, because the update below reads it back from the store to choose the
  // picture and the volume.
  toggleBGmusic();
  UpdateIconAndSound_BG();
}

void HandleMainMenu::toggleSFX_clickEvent() {
  toggleSoundFX();
  UpdateIconAndSound_SFX();
}

void HandleMainMenu::UpdateIconAndSound_BG() {
  const bool muted = storedInt("MutedBG", 0) != 0;
  if (music_btn) music_btn->setPicture(muted ? musicOFF : musicON);
  if (audioMixer) audioMixer->setFloat("MusicVolume", muted ? VolumeToZero() : VolumeToNormal(true));
}

void HandleMainMenu::UpdateIconAndSound_SFX() {
  const bool muted = storedInt("MutedSFX", 0) != 0;
  if (sound_btn) sound_btn->setPicture(muted ? soundOFF : soundON);
  if (audioMixer) audioMixer->setFloat("SFXVolume", muted ? VolumeToZero() : VolumeToNormal(true));
}

// Changes the mixer only. The level reaches the store when onDisable reads it back, so dragging a
// slider writes nothing to SavedState here.
void HandleMainMenu::SetBGMusicVolume(float volume) {
  if (audioMixer) audioMixer->setFloat("MusicVolume", volume);
}

void HandleMainMenu::SetSFXvolume(float volume) {
  if (audioMixer) audioMixer->setFloat("SFXVolume", volume);
}

float HandleMainMenu::VolumeToZero() { return kMutedDecibels; }

// The argument has no effect: the result is 0 decibels either way, against -80 when muted.
float HandleMainMenu::VolumeToNormal(bool /*option*/) { return 0.0f; }

void HandleMainMenu::CheckSceneAndSetTrigger() {
  if (world().sceneName() == "MainShop" && anime) anime->setTrigger("openShopAddOn");
}

// Names are matched exactly, and false tells the caller that this component has no such operation.
// The bare toggles are not offered, since only their _clickEvent forms also refresh the icon and
// the mixer.
bool HandleMainMenu::onMessage(std::string_view operation) {
  if (operation == "GoBack") {
    GoBack();
  } else if (operation == "ShopCategories") {
    ShopCategories();
  } else if (operation == "OpenLaserShop") {
    OpenLaserShop();
  } else if (operation == "GoToLevels") {
    GoToLevels();
  } else if (operation == "PlayLastLevel") {
    PlayLastLevel();
  } else if (operation == "OpenChest") {
    OpenChest();
  } else if (operation == "show_Exit_UI") {
    show_Exit_UI();
  } else if (operation == "option_No") {
    option_No();
  } else if (operation == "option_Yes") {
    option_Yes();
  } else if (operation == "FlyAwayCard") {
    FlyAwayCard();
  } else if (operation == "RewardVideo") {
    RewardVideo();
  } else if (operation == "toggleBGmusic_clickEvent") {
    toggleBGmusic_clickEvent();
  } else if (operation == "toggleSFX_clickEvent") {
    toggleSFX_clickEvent();
  } else if (operation == "CheckSceneAndSetTrigger") {
    CheckSceneAndSetTrigger();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
