#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

class GoPlay;

/// Plays a rewarded video after a won level, then opens the level select.
class ExtraLifeEnd : public engine::Component {
 public:
  engine::Ref<GoPlay> fader;

  /// Only while the level is completed; lowers that flag.
  void NextLevelSir();

 private:
  void ShowRewardedVideo();
};

}  // namespace game
