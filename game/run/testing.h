#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

/// Plays the lift sound once per climb step.
class Testing : public engine::Component {
 public:
  /// Index k (1 … 46): the lift sound of climb step k is requested.
  static inline std::array<bool, 47> playSoundAttempt{};

  /// The object's own source, found when the component is created.
  engine::Ref<engine::AudioSource> audioSource;
  std::string LiftSoundClip;
  /// Index k (1 … 46): the lift sound of climb step k has played in this scene.
  std::array<int, 47> attempt{};

  void onCreate() override;
  void onUpdate() override;
};

}  // namespace game
