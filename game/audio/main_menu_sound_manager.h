#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

/// The main menu's music and button sounds. Other components raise a
/// request; it sounds in this component's next frame.
class mainMenuSoundManager : public engine::Component {
 public:
  // ----- shared run flags: sound requests, lowered when this is created -----
  static inline bool play_Click = false;
  static inline bool levels_Click = false;
  static inline bool back_Click = false;
  static inline bool exit_Click = false;
  static inline bool other_Click = false;
  static inline bool chestOpen_Click = false;
  static inline bool chestDenied_Click = false;

  engine::Ref<engine::AudioSource> aSource_BackgroundMusic;
  std::string aClip_BGmusic;
  /// Every button sound plays here.
  engine::Ref<engine::AudioSource> aSource_clickEvents;
  std::string aClip_PlayButtonPress;
  std::string aClip_LevelsButtonPress;
  std::string aClip_BackButtonPress;
  std::string aClip_ExitButtonPress;
  std::string aClip_OtherStuffButtonPress;
  std::string aClip_Chest;
  std::string aClip_ChestDenied;

  void PlaySoundtrack();
  void ManagePlayClickSound();
  void ManageLevelsClickSound();
  void ManageBackClickSound();
  void ManageExitClickSound();
  void ManageOtherClickSound();
  void setPlay_Click();
  void setLevels_Click();
  void setBack_Click();
  void setExit_Click();
  void setOther_Click();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void playClick(const std::string& clip);
};

}  // namespace game
