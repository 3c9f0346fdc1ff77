/*
 * Answers which enemy is the target for a floor and side from a cache kept per world. One pass
 * over the tagged enemies fills the answers for all three sides, and repeated questions reuse them
 * until the floor or the object list changes.
 */
#include "game/enemies/enemy_target_search.h"

#include <memory>

#include "engine/core/text.h"

namespace game {

namespace {
// Indexed by Side's values, so the order must match that enum.
constexpr const char* kSideEnding[] = {"", "left", "right"};
}

EnemyTargetSearch& EnemyTargetSearch::of(engine::World& world) {
  if (EnemyTargetSearch* existing = world.module<EnemyTargetSearch>()) return *existing;
  return world.addModule(std::make_unique<EnemyTargetSearch>());
}

engine::Object* EnemyTargetSearch::find(engine::World& world, int floor, Side side) {
  // the answer changes only with the floor asked for, or once an object is
  // made, removed, shown, hidden, renamed or retagged
  if (world.objectListChanges() != objectListChanges_ || floor != floor_ || !searched_) search(world, floor);
  return found_[static_cast<std::size_t>(side)].get();
}

void EnemyTargetSearch::search(engine::World& world, int floor) {
  objectListChanges_ = world.objectListChanges();
  searched_ = true;
  if (!named_ || floor != floor_) {
    for (std::size_t i = 0; i < kSides; ++i) {
      names_[i].assign("Cactus");
      engine::appendText(names_[i], floor);
      names_[i] += kSideEnding[i];
    }
    named_ = true;
  }
  floor_ = floor;
  // Cleared first, so a side without a match answers nullptr instead of the previous floor's
  // enemy.
  for (auto& found : found_) found = nullptr;
  world.findAllWithTag("Enemy", enemies_);
  for (engine::Object* enemy : enemies_)
    for (std::size_t i = 0; i < kSides; ++i)
      if (enemy->name() == names_[i]) found_[i] = enemy->ref();
}

}  // namespace game
