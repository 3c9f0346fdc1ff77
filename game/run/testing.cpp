#include "game/run/testing.h"

#include "engine/core/object.h"

namespace game {

namespace {
constexpr int kClimbSteps = 46;
}

void Testing::onCreate() {
  if (engine::AudioSource* source = object().getComponent<engine::AudioSource>())
    audioSource = source->refAs<engine::AudioSource>();
  attempt = {};
}

void Testing::onUpdate() {
  for (int k = 1; k <= kClimbSteps; ++k) {
    const auto index = static_cast<std::size_t>(k);
    if (!playSoundAttempt[index] || attempt[index] != 0) continue;
    // Without a source the step still counts as played: a missing source
    // must not leave the request standing for ever.
    if (engine::AudioSource* source = audioSource.get()) source->playOneShot(LiftSoundClip);
    attempt[index] += 1;
    playSoundAttempt[index] = false;
    return;  // one lift sound per frame
  }
}

}  // namespace game
