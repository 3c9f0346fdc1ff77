#include "game/enemies/enemy_target_search.h"

#include <memory>

namespace game {

EnemyTargetSearch& EnemyTargetSearch::of(engine::World& world) {
  if (EnemyTargetSearch* existing = world.module<EnemyTargetSearch>()) return *existing;
  return world.addModule(std::make_unique<EnemyTargetSearch>());
}

engine::Object* EnemyTargetSearch::find(engine::World& world, std::string_view name) {
  // objects are removed only between frames, so within a frame the answer
  // changes only with the name asked for or with objects made meanwhile
  const std::uint64_t frame = world.time().frameCount;
  if (frame == frame_ && world.objectsCreated() == objectsCreated_ && name == name_) return found_.get();
  frame_ = frame;
  objectsCreated_ = world.objectsCreated();
  name_.assign(name);
  found_ = nullptr;
  world.findAllWithTag("Enemy", enemies_);
  for (engine::Object* enemy : enemies_)
    if (enemy->name() == name) found_ = enemy->ref();
  return found_.get();
}

}  // namespace game
