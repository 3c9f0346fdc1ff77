/*
 * Shows the kill streak that Shoot keeps as a static value, and remembers the highest one seen.
 * Creation finds the animator on the slider's object, and the start sets the slider's maximum and
 * the stage thresholds, which the updates then compare against. Each update copies the streak
 * first, because the animation, slider and texts all work from that copy.
 */
#include "game/weapons/streak_masterr.h"

#include <array>

#include "engine/core/world.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {

struct Efficiency {
  std::string_view level;
  int a, b, c;
};

constexpr std::array<Efficiency, 6> kEfficiency{{
    {"Level1", 5, 8, 10},
    {"Level2", 9, 12, 14},
    {"Level3", 13, 16, 20},
    {"Level4", 19, 24, 26},
    {"Level5", 25, 30, 32},
    {"Level6", 29, 34, 36},
}};

}  // namespace

void StreakMasterr::onCreate() {
  if (engine::Slider* slider = streakMaster.get())
    if (auto* animator = slider->object().getComponent<engine::Animator>()) anime = animator->refAs<engine::Animator>();
}

void StreakMasterr::onStart() {
  longestStreakValue = 0;
  SetMaxStreakForLevel(streakMaster.get());
  // At 0 the meter would sit in its last stage all level; the table gives the first six levels real stages.
  SetAmountOfEfficiency(world().sceneName());
}

void StreakMasterr::onUpdate() {
  killStreak = Shoot::killStreak;
  if (killStreak > longestStreakValue) longestStreakValue = killStreak;
  StreakMasterFX();
  if (engine::Slider* slider = streakMaster.get()) slider->setValue(static_cast<float>(killStreak));
  // The shown value starts at -1, so the first update writes the text even for a streak of 0.
  if (engine::Text* text = multiplierText.get(); text && shownStreak_ != killStreak) {
    text->setText(std::to_string(killStreak));
    shownStreak_ = killStreak;
  }
  if (engine::Text* text = longestStreakText.get(); text && shownLongest_ != longestStreakValue) {
    text->setText("Streak: " + std::to_string(longestStreakValue));
    shownLongest_ = longestStreakValue;
  }
}

void StreakMasterr::SetMaxStreakForLevel(engine::Slider* slider) {
  // Counted once at the start, so enemies that appear later do not raise the maximum.
  maxStreak = static_cast<int>(world().findAllWithTag("Enemy").size());
  if (slider) slider->setMaxValue(static_cast<float>(maxStreak));
}

// With the Level1 row, streaks 5 to 7 give streak1, 8 and 9 give streak2, and 10 or more streak3.
// Below a no trigger is set.
void StreakMasterr::StreakMasterFX() {
  engine::Animator* animator = anime.get();
  if (!animator) return;
  if (a <= killStreak && killStreak < b)
    animator->setTrigger("streak1");
  else if (b <= killStreak && killStreak < c)
    animator->setTrigger("streak2");
  else if (killStreak >= c)
    animator->setTrigger("streak3");
}

void StreakMasterr::SetAmountOfEfficiency(std::string_view level) {
  for (const Efficiency& row : kEfficiency)
    if (row.level == level) {
      a = row.a;
      b = row.b;
      c = row.c;
      return;
    }
}

}  // namespace game
