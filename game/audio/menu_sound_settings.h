#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace game {

/// The sound mixer panel's mute switches and volume sliders, as the main
/// menu keeps them: mute states in "MutedBG" / "MutedSFX", levels in the
/// mixer's "MusicVolume" / "SFXVolume" (decibels), saved when the menu closes.
class MenuSoundSettings : public engine::Component {
 public:
  engine::Ref<engine::Image> music_btn;
  std::string musicOFF;
  std::string musicON;
  engine::Ref<engine::Image> sound_btn;
  std::string soundOFF;
  std::string soundON;
  /// Their values are decibels.
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;

  void toggleBGmusic_clickEvent();
  void toggleSFX_clickEvent();
  void toggleBGmusic();
  void toggleSoundFX();
  void UpdateIconAndSound_BG();
  void UpdateIconAndSound_SFX();
  void SetBGMusicVolume(float volume);
  void SetSFXvolume(float volume);
  float VolumeToZero();
  float VolumeToNormal(int option);

  void onStart() override;
  void onDisable() override;
  bool onMessage(std::string_view operation) override;
};

}  // namespace game
