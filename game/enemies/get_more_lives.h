#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

/// The panel of the game-over screen that offers more lives.
class GetMoreLives : public engine::Component {
 public:
  /// Triggers "getMoreLives" (open) and "backout" (close).
  engine::Ref<engine::Animator> getMoreLivesAnime;

  void clickEventGetMoreLives();
  void clickCloseGetMoreLives();
};

}  // namespace game
