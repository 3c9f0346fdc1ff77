#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

/// The level select's music, button sounds and challenge-board sounds,
/// called straight from buttons and the board.
class LevelAudioManager : public engine::Component {
 public:
  /// Own source, taken when created.
  engine::Ref<engine::AudioSource> aSource_bg;
  std::string aClip_bg;
  engine::Ref<engine::AudioSource> aSource_clicks;
  std::string aClip_SelectLevel;
  std::string aClip_other;
  std::string aClip_BackExit;
  engine::Ref<engine::AudioSource> aSource_Challanges;
  std::string aClip_GET_REWARD_SOUND;
  std::string aClip_CloseOpenUI_SOUND;
  std::string aClip_CollectAll_SOUND;
  std::string aClip_GetCoins_SOUND;

  void PLAY_SOUND_SelectLevel();
  void PLAY_SOUND_Other();
  void PLAY_SOUND_BackExit();
  void CHALLANGES_SOUNDS_GetReward();
  void CHALLANGES_SOUNDS_CloseOpenUI();
  void CHALLANGES_SOUNDS_CollectAll();
  void CHALLANGES_SOUNDS_GetCoins();

  void onCreate() override;
  void onStart() override;
  bool onMessage(std::string_view operation) override;
};

}  // namespace game
