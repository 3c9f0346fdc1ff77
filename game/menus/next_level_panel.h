#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

/// Brings up the level's "level complete" panel once the level is won, so
/// the player can go on to the next level or back to the level select.
class NextLevelPanel : public engine::Component {
 public:
  /// The panel; hidden until the win.
  engine::Ref<engine::Object> panel;

  void onCreate() override;
  void onUpdate() override;
};

}  // namespace game
