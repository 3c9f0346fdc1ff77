#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/life.h"
#include "engine/core/module.h"

namespace engine {

class Animator;
class World;

/// Advances the world's animators in the animate step of each frame: every
/// enabled Animator on an active object, in the creation order of their
/// objects (one object's in the order they were added), each by the frame
/// step (scaled, or unscaled if it asks) × its speed. A frame in which no
/// time passes for an animator (time scale 0) leaves it as it is: clip,
/// transitions and pending triggers wait.
///
/// Trigger counts start at 0 with each animator; those of animators kept
/// alive through a scene change start again at 0 when the old scene goes.
class AnimationSystem : public Module {
 public:
  /// The world's animation system, added on first use.
  static AnimationSystem& of(World& world);

  void onAnimate(World& world) override;
  void onSceneUnloaded(World& world) override;

 private:
  friend class Animator;

  void animatorCreated(Animator& animator);
  /// A dormant animator left out of the walk is due again: back in at its
  /// place, so a walk under way still reaches it if it comes later.
  void wake(Animator& animator);
  /// An animator was switched on or off or removed: the play order is rebuilt before the next step.
  void animatorsChanged() { orderStale_ = true; }

  std::vector<Ref<Animator>> created_;  // every animator created and not yet found gone
  struct Playing {
    Ref<Animator> animator;
    // its object's, then its own among those of one object: kept here, as a
    // removed one's object is gone
    std::uint64_t serial;
    std::uint64_t ownSerial;
    bool dormantAfterStep = false;
    bool before(const Playing& other) const {
      return serial != other.serial ? serial < other.serial : ownSerial < other.ownSerial;
    }
  };
  // the enabled ones on active objects, in creation order, but for those
  // left out while dormant
  std::vector<Playing> playing_;
  std::size_t walked_ = 0;  // the walk's place in playing_
  bool walking_ = false;
  bool orderStale_ = true;
};

}  // namespace engine
