#include "game/results/stars.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/results/win_level.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {

// Channels far above 1 on purpose: the picture's every shade clamps to full
// red and green, so an awarded star draws as flat, opaque yellow.
constexpr glm::vec4 kAwardedStar{255.0f, 255.0f, 0.0f, 255.0f};
constexpr int kLevelCount = 21;

}  // namespace

void Stars::onStart() {
  if (!aSource)
    if (auto* own = object().getComponent<engine::AudioSource>()) aSource = own->refAs<engine::AudioSource>();
  if (!anime)
    if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
}

void Stars::onUpdate() {
  value = Shoot::valueForStars;
  if (!WinLevel::display) return;
  // The showcase raises the flag again every frame, so a new routine starts
  // every frame; the once-flags keep each star's sound and count to one.
  if (value >= 0 && value <= 2)
    startRoutine(ThreeStars());
  else if (value >= 3 && value <= 4)
    startRoutine(TwoStars());
  else if (value >= 5 && value <= 9)
    startRoutine(OneStar());
  WinLevel::display = false;
  log().write("Number of stars: " + std::to_string(finnalNumOfStars));
  const std::string& scene = world().sceneName();
  for (int level = 1; level <= kLevelCount; ++level) {
    if (scene != "Level" + std::to_string(level)) continue;
    engine::SavedState::SetInt("stars_lvl" + std::to_string(level), finnalNumOfStars);
    // the won level is on disk before the player leaves, whatever happens next
    engine::SavedState::Save();
  }
}

void Stars::Star(const engine::Ref<engine::Image>& star, const char* trigger, bool& counted) {
  if (engine::Image* image = star.get()) image->setColor(kAwardedStar);
  if (engine::Animator* animator = anime.get()) animator->setTrigger(trigger);
  if (counted) return;
  if (engine::AudioSource* source = aSource.get()) source->playOneShot(_getStar);
  finnalNumOfStars += 1;
  counted = true;
}

engine::Routine Stars::ThreeStars() {
  co_await engine::WaitSeconds{1.0f};
  Star(star1, "star", soundPlayed);
  co_await engine::WaitSeconds{1.0f};
  Star(star2, "star1", soundPlayed1);
  co_await engine::WaitSeconds{1.0f};
  Star(star3, "star2", soundPlayed2);
}

engine::Routine Stars::TwoStars() {
  co_await engine::WaitSeconds{1.0f};
  Star(star1, "star", soundPlayed);
  co_await engine::WaitSeconds{1.0f};
  Star(star2, "star1", soundPlayed1);
}

engine::Routine Stars::OneStar() {
  co_await engine::WaitSeconds{1.0f};
  Star(star1, "star", soundPlayed);
}

engine::Routine Stars::PlaySound(int starNum) {
  if (starNum < 1 || starNum > 3) co_return;
  for (int played = 0; played < starNum; ++played) {
    co_await engine::WaitSeconds{1.0f};
    if (engine::AudioSource* source = aSource.get()) source->playOneShot(_getStar);
  }
}

}  // namespace game
