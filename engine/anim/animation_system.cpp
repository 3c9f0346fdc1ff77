#include "engine/anim/animation_system.h"

#include <algorithm>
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
    // Animators created on a hidden object register late, so they are put
    // back into creation order; both lists keep their storage between frames.
    std::erase_if(created_, [](const Ref<Animator>& ref) { return !ref; });
    playing_.clear();
    for (const Ref<Animator>& ref : created_)
      if (Animator* animator = ref.get(); animator->isActiveAndEnabled()) playing_.push_back(ref);
    std::sort(playing_.begin(), playing_.end(), [](const Ref<Animator>& a, const Ref<Animator>& b) {
      return a.rawTarget()->serial() < b.rawTarget()->serial();
    });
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
