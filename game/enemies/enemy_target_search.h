#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/world.h"

namespace game {

/// Every enemy runs the same target search each frame, and within a frame
/// they all get the same answer; the world keeps that answer here, so a
/// tower of enemies searches once a frame instead of once per enemy.
class EnemyTargetSearch : public engine::Module {
 public:
  static EnemyTargetSearch& of(engine::World& world);

  /// The last active object tagged "Enemy", in creation order, named exactly
  /// `name`; nullptr when none is.
  engine::Object* find(engine::World& world, std::string_view name);

 private:
  std::uint64_t frame_ = ~std::uint64_t{0};
  std::uint64_t objectsCreated_ = ~std::uint64_t{0};
  std::string name_;
  engine::Ref<engine::Object> found_;
  std::vector<engine::Object*> enemies_;
};

}  // namespace game
