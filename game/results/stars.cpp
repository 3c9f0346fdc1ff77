#include "game/results/stars.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/results/win_level.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {

// Channels far above 1 on purpose: the picture's every shade clamps to full
// red and green, so an awarded star draws as flat, opaque yellow.
constexpr glm::vec4 kAwardedStar{255.0f, 255.0f, 0.0f, 255.0f};
constexpr int kLevelCount = 21;

}  // namespace

int Stars::EarnedStars(int misses) {
  if (misses >= 0 && misses <= 2) return 3;
  if (misses >= 3 && misses <= 4) return 2;
  if (misses >= 5 && misses <= 9) return 1;
  return 0;
}

void Stars::onStart() {
  if (!aSource)
    if (auto* own = object().getComponent<engine::AudioSource>()) aSource = own->refAs<engine::AudioSource>();
  if (!anime)
    if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
}

void Stars::onUpdate() {
  value = Shoot::valueForStars;
  // The stars a run earned reach the disk as soon as the level is won, so a
  // player who leaves at once keeps them all; the fill below is the show.
  if (MoveUpwards::levelCompleted && storedStars != EarnedStars(value)) StoreEarnedStars();
  if (!WinLevel::display) return;
  // The showcase raises the flag again every frame, so a new routine starts
  // every frame; the once-flags keep each star's sound and count to one.
  switch (EarnedStars(value)) {
    case 3:
      startRoutine(ThreeStars());
      break;
    case 2:
      startRoutine(TwoStars());
      break;
    case 1:
      startRoutine(OneStar());
      break;
    default:
      break;
  }
  WinLevel::display = false;
  log().write("Number of stars: " + std::to_string(finnalNumOfStars));
  // each award writes again: whatever the won state changed since is made durable with it
  StoreEarnedStars();
}

void Stars::StoreEarnedStars() {
  const int earned = EarnedStars(value);
  const std::string& scene = world().sceneName();
  for (int level = 1; level <= kLevelCount; ++level) {
    if (scene != "Level" + std::to_string(level)) continue;
    engine::SavedState::SetInt("stars_lvl" + std::to_string(level), earned);
    // the won level is on disk before the player leaves, whatever happens next
    engine::SavedState::Save();
  }
  storedStars = earned;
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
