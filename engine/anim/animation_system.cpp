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
    for (const Ref<Animator>& ref : created_) {
      Animator* animator = ref.get();
      animator->leftOut_ = false;
      if (animator->isActiveAndEnabled())
        playing_.push_back({ref, animator->object().serial(), animator->serial(), false});
    }
    std::sort(playing_.begin(), playing_.end(), [](const Playing& a, const Playing& b) { return a.before(b); });
  }
  // Handlers of animation events only mark the order stale, so playing_
  // stays as it is during the walk (but for dormant animators woken, which
  // go back in at their place); removed animators read empty.
  const FrameTime& time = world.time();
  bool anyDormant = false;
  walking_ = true;
  for (walked_ = 0; walked_ < playing_.size(); ++walked_) {
    Animator* animator = playing_[walked_].animator.get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    animator->step(time);
    // read again through the list: a handler may have put an animator in before this one
    if (animator->dormant()) playing_[walked_].dormantAfterStep = anyDormant = true;
  }
  walking_ = false;
  if (!anyDormant) return;
  std::erase_if(playing_, [](Playing& entry) {
    if (!entry.dormantAfterStep) return false;
    entry.dormantAfterStep = false;
    Animator* animator = entry.animator.get();
    if (!animator || !animator->isActiveAndEnabled() || !animator->dormant()) return false;
    animator->leftOut_ = true;
    return true;
  });
}

void AnimationSystem::wake(Animator& animator) {
  // Only one left out while dormant comes back, so the list is again the one
  // every animator stepped in every frame would see; the walk itself skips
  // it while it is switched off.
  if (orderStale_ && !walking_) return;  // the next walk lists every animator afresh
  const Playing woken{animator.refAs<Animator>(), animator.object().serial(), animator.serial(), false};
  const auto at = std::partition_point(playing_.begin(), playing_.end(),
                                       [&woken](const Playing& entry) { return entry.before(woken); });
  const std::size_t index = static_cast<std::size_t>(at - playing_.begin());
  playing_.insert(at, woken);
  animator.leftOut_ = false;
  // one that comes before the walk's place was passed this frame already, as it would have been
  if (walking_ && index <= walked_) ++walked_;
}

void AnimationSystem::onSceneUnloaded(World& /*world*/) {
  for (const Ref<Animator>& ref : created_)
    if (Animator* survivor = ref.get()) survivor->resetTriggerCounts();
  std::erase_if(created_, [](const Ref<Animator>& ref) { return !ref; });
  orderStale_ = true;
}

}  // namespace engine
