#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

/// On the main menu's canvas: one effect of its own, or a menu sound request.
class mainMenuSFX : public engine::Component {
 public:
  /// Own source, taken at scene start.
  engine::Ref<engine::AudioSource> aSource_Canvas;
  std::string aClip_SFX;

  void PlaySFX();
  void ShopSFX();
  void AdSFX();

  void onStart() override;
  bool onMessage(std::string_view operation) override;
};

/// The sound mixer's marker on the menu: no data, no behaviour.
class audioMixer : public engine::Component {};

}  // namespace game
