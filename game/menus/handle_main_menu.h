#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
class AudioMixer;
}

namespace game {

class Chest;
class GoPlay;

/// Drives the main menu and its twin "MainShop": coins and lives, the free
/// gift's countdown, the paid chest, the panels, the exit dialog, the mute
/// switches and volume sliders, and the extra life for a video.
class HandleMainMenu : public engine::Component {
 public:
  // ----- shared run flag -----
  /// Local-time ticks of the last free-gift opening; 0: never opened.
  static inline std::uint64_t lastChestOpen = 0;

  // Designer values; each may be empty.
  engine::Ref<engine::Object> SoundMixer;
  engine::Ref<engine::Object> Settings;
  engine::Ref<engine::Object> SecondBaseShop;
  /// Carries the scene's GoPlay.
  engine::Ref<engine::Object> Fader;
  /// Triggers "openShopAddOn" and "closeShopAddOn".
  engine::Ref<engine::Animator> anime;
  /// Trigger "openChestMenu".
  engine::Ref<engine::Animator> chestAnime;
  /// What the paid chest holds: the purchase takes the coins and rolls it at once.
  engine::Ref<Chest> chest;
  /// Trigger "OffYouGo".
  engine::Ref<engine::Animator> cardAnime;
  engine::Ref<engine::Object> coinNum;
  engine::Ref<engine::Object> numOfLives;
  /// Triggers "darkenExit" and "closeDarkenExit".
  engine::Ref<engine::Animator> anime_Exit;
  engine::Ref<engine::Image> music_btn;
  std::string musicOFF;
  std::string musicON;
  engine::Ref<engine::Image> sound_btn;
  std::string soundOFF;
  std::string soundON;
  /// The world's mixer (a module of the world, so it outlives this component); may be null.
  engine::AudioMixer* audioMixer = nullptr;
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;
  /// The free-gift button; its child text is the label.
  engine::Ref<engine::Button> chestButton;
  engine::Ref<engine::Text> chestTimer;
  /// Trigger "rewardReady".
  engine::Ref<engine::Animator> BaseGiftAlert;

  int priceOfChest = 550;
  /// Milliseconds between two free gifts.
  int msToWait = 5000;

  // Working values.
  engine::Ref<engine::Text> coinNumTxt;
  engine::Ref<engine::Text> numOfLivesTxt;
  engine::Ref<engine::Text> chestText;
  bool open_state = false;
  bool exit_window_open = false;
  bool alertStatus = false;

  void GoBack();
  void ShopCategories();
  void OpenLaserShop();
  void GoToLevels();
  void PlayLastLevel();
  void OpenChest();
  void show_Exit_UI();
  void option_No();
  void option_Yes();
  void FlyAwayCard();
  void RewardVideo();
  void HandleAdResult(engine::AdResult result);
  void toggleBGmusic_clickEvent();
  void toggleSFX_clickEvent();
  void toggleBGmusic();
  void toggleSoundFX();
  void UpdateIconAndSound_BG();
  void UpdateIconAndSound_SFX();
  void SetBGMusicVolume(float volume);
  void SetSFXvolume(float volume);
  float VolumeToZero();
  float VolumeToNormal(bool option);
  bool IsChestReady();
  void CheckSceneAndSetTrigger();

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  bool onMessage(std::string_view operation) override;

 private:
  GoPlay* goPlay() const;
  float secondsLeft() const;
  void setLabel(const char* label);
};

}  // namespace game
