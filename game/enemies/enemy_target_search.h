#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/world.h"

namespace game {

/// Every enemy runs the same target search each frame, and they all get the
/// same answer; the world keeps that answer here, so a tower of enemies
/// searches only when the objects or the floor changed, and finds the target
/// of either side in that one search.
class EnemyTargetSearch : public engine::Module {
 public:
  /// The side the launcher is on: the target's name ends in it.
  enum class Side { None, Left, Right };

  static EnemyTargetSearch& of(engine::World& world);

  /// The last active object tagged "Enemy", in creation order, named exactly
  /// "Cactus<floor><side>" ("left", "right" or nothing); nullptr when none is.
  engine::Object* find(engine::World& world, int floor, Side side);

 private:
  void search(engine::World& world, int floor);

  static constexpr std::size_t kSides = 3;
  std::uint64_t objectListChanges_ = 0;
  bool searched_ = false;
  // the names are made again only when the floor changes
  int floor_ = -1;
  bool named_ = false;
  std::array<std::string, kSides> names_;
  std::array<engine::Ref<engine::Object>, kSides> found_;
  std::vector<engine::Object*> enemies_;
};

}  // namespace game
