/*
 * Reaches the world and its services through object_ on each call, so these methods need the
 * component to be attached to an object. Routines are started under life_.block(), the key by
 * which stopAllRoutines() finds them again.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
  // The world hears of real changes only, and enabled_ already holds the new value when it does.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().componentEnabledChanged(*this);
}

RoutineId Component::startRoutine(Routine routine) {
  startedRoutines_ = true;
  return world().routines().start(std::move(routine), object_->ref(), life_.block());
}

// A stopped routine may be waiting a long time; the frame's sweep frees it.
void Component::stopRoutine(RoutineId id) {
  world().routines().stop(id);
  world().needsSweep_ = true;
}
void Component::stopAllRoutines() {
  world().routines().stopAllOf(life_.block());
  world().needsSweep_ = true;
}

const FrameTime& Component::time() const { return world().time(); }
Input& Component::input() const { return world().input(); }
Log& Component::log() const { return world().log(); }
Random& Component::random() const { return world().random(); }

}  // namespace engine
