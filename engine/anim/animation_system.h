#pragma once

#include <vector>

#include "engine/core/life.h"
#include "engine/core/module.h"

namespace engine {

class Animator;
class World;

/// Advances the world's animators in the animate step of each frame: every
/// enabled Animator on an active object, in creation order, each by the
/// frame step (scaled, or unscaled if it asks) × its speed. A frame in which
/// no time passes for an animator (time scale 0) leaves it as it is:
/// clip, transitions and pending triggers wait.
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
  /// An animator was switched on or off or removed: the play order is rebuilt before the next step.
  void animatorsChanged() { orderStale_ = true; }

  std::vector<Ref<Animator>> created_;  // every animator created and not yet found gone
  std::vector<Ref<Animator>> playing_;  // the enabled ones on active objects, in creation order
  bool orderStale_ = true;
};

}  // namespace engine
