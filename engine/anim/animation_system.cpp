#include "engine/anim/animation_system.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace engine {

AnimationSystem& AnimationSystem::of(World& world) {
  if (AnimationSystem* existing = world.module<AnimationSystem>()) return *existing;
  return world.addModule(std::make_unique<AnimationSystem>());
}

void AnimationSystem::animatorCreated(Animator& animator) {
  created_.push_back(animator.refAs<Animator>());
  orderStale_ = true;
}

void AnimationSystem::onAnimate(World& world) {
  if (orderStale_) {
    orderStale_ = false;
    // The world keeps components in creation order; animators created on a
    // hidden object register late, so their own registration order would not do.
    playing_.clear();
    for (Animator* animator : world.findComponents<Animator>()) playing_.push_back(animator->refAs<Animator>());
    std::erase_if(created_, [](const Ref<Animator>& ref) { return !ref; });
  }
  // Handlers of animation events only mark the order stale, so playing_
  // stays as it is during the walk; removed animators read empty.
  const FrameTime& time = world.time();
  for (const Ref<Animator>& ref : playing_) {
    Animator* animator = ref.get();
    if (animator && animator->isActiveAndEnabled()) animator->step(time);
  }
}

void AnimationSystem::onSceneUnloaded(World& /*world*/) {
  for (const Ref<Animator>& ref : created_)
    if (Animator* survivor = ref.get()) survivor->resetTriggerCounts();
  std::erase_if(created_, [](const Ref<Animator>& ref) { return !ref; });
  orderStale_ = true;
}

}  // namespace engine
