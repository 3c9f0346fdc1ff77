#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

/// The shop scenes' music and shop sounds, requested by the three shops.
class ShopAudioManager : public engine::Component {
 public:
  // ----- shared run flags: sound requests, lowered when this is switched on -----
  static inline bool playClickSound_other = false;
  static inline bool playBuyUpgradeClickSound = false;
  static inline bool playDenyBuyUpgradeClickSound = false;
  static inline bool playSelectSound = false;

  engine::Ref<engine::AudioSource> aSource_BG_Music;
  std::string aClip_BG_Music;
  /// Every shop sound plays here.
  engine::Ref<engine::AudioSource> aSource_ClickEvents;
  std::string aClip_ClickSound_other;
  std::string aClip_buy_upgrade_click;
  std::string aClip_deny_buy_upgrade_click;
  std::string aClip_Swish;
  std::string aClip_Select;

  void Denieeeed();
  void SWIIIIIISH();
  void SelectSound_audio();
  void ManageClickSound_other();
  void ManageBuyUpgradeClickSound();
  void ManageSelectSound();
  void ManageDenyBuyUpgradeClickSound();
  void setPlayClickSound_other();
  void setBuyUpgradeClickSound();
  void setDenyBuyUpgradeClickSound();
  void setSelectSound();

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  void playClick(const std::string& clip);
};

}  // namespace game
