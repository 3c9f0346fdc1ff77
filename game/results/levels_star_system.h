#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace game {

/// The level select's stars: each unlocked level's stars coloured from the
/// store, the locked levels' stars blanked.
class LevelsStarSystem : public engine::Component {
 public:
  /// The objects tagged "stars", in the engine's order, found when created.
  /// Named with "lvl" and the level number ("<" first for levels 10 to 21);
  /// position J is blanked while level J + 1 is locked.
  std::vector<engine::Ref<engine::Object>> Stars;
  /// The picture of an empty star.
  std::string emptyStar_sprite;

  void FetchStarsAndManageColors();
  void ManageEmptyStars();

  void onCreate() override;
  void onStart() override;
};

}  // namespace game
