/*
 * Works out the points per kill from the chosen launcher and the current streak, and shows them in
 * a pop-up beside the enemy that was hit. The shooting code and this component talk through static
 * flags and values: hits raise the flags, and the steps here lower them once handled. Each frame
 * settles the points first, then the side, then the pop-up, because the pop-up reads the results
 * of the other two.
 */
#include "game/results/manager.h"

#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/audio/audio_manager.h"
#include "game/state/stored_values.h"
#include "game/weapons/shoot.h"

namespace game {

using engine::SavedState;

namespace {

struct LauncherRule {
  std::string_view baseScoreKey;
  /// How many of the milestones (2, 4, 6, ... 40) the launcher doubles at.
  std::size_t milestones;
  /// The atomic launcher's milestones also speed the swing and change the hit sound.
  bool extraFlags;
};

// A launcher with fewer milestones uses the front of this list: five means 2, 4, 6, 8 and 10.
constexpr std::array<int, 12> kMilestones{2, 4, 6, 8, 10, 14, 18, 22, 26, 30, 35, 40};

// By "currentWeaponIndex": atomic, triple, supersonic.
constexpr std::array<LauncherRule, 3> kLauncherRules{{
    {"atomicDamage", 12, true},
    {"tripleDamage", 5, false},
    {"sonicDamage", 5, false},
}};

}  // namespace

// Every level start is kept, so the main menu's Play returns to the level
// the player last started, not to the first one ever played.
void Manager::onCreate() {
  lastScene = world().sceneName();
  SavedState::SetString("lastScene", lastScene);
}

void Manager::onStart() {
  if (engine::Animator* indicator = multiplyAnime.get())
    if (auto* text = indicator->object().getComponent<engine::Text>()) multiplyText = text->refAs<engine::Text>();
  if (engine::Object* popUp = hitScoreParent.get()) popUp->setActive(false);
  // The score is static and outlives the component, so without this the previous scene's score
  // would carry over.
  scoreValue = 0;
}

void Manager::onUpdate() {
  ScorePointsRule();
  SetScorePosition();
  ShowScorePoints();
}

int* Manager::MilestoneCounter(int streak) {
  // Must stay in the same order and length as kMilestones, since the index found there picks the
  // counter here.
  int* const counters[] = {&streak2,  &streak4,  &streak6,  &streak8,  &streak10, &streak14,
                           &streak18, &streak22, &streak26, &streak30, &streak35, &streak40};
  for (std::size_t i = 0; i < kMilestones.size(); ++i)
    if (kMilestones[i] == streak) return counters[i];
  return nullptr;
}

void Manager::ScorePointsRule() {
  // read every frame: the keys' ranges are looked up once, not hashed per read
  static const StoredKey weaponKey("currentWeaponIndex");
  static const std::array<StoredKey, kLauncherRules.size()> baseScoreKeys{StoredKey(kLauncherRules[0].baseScoreKey),
                                                                          StoredKey(kLauncherRules[1].baseScoreKey),
                                                                          StoredKey(kLauncherRules[2].baseScoreKey)};
  const int index = storedInt(weaponKey);
  if (index < 0 || index >= static_cast<int>(kLauncherRules.size())) return;
  const LauncherRule& rule = kLauncherRules[static_cast<std::size_t>(index)];

  if (engine::Text* text = multiplyText.get(); text && text->text() != "x2") text->setText("x2");
  // Rewritten on every frame without a streak, which undoes earlier doublings and picks up a
  // changed launcher.
  if (Shoot::killStreak == 0) Shoot::scorePoints = storedInt(baseScoreKeys[static_cast<std::size_t>(index)]);

  for (std::size_t i = 0; i < rule.milestones; ++i) {
    if (Shoot::killStreak != kMilestones[i]) continue;
    int* used = MilestoneCounter(kMilestones[i]);
    // The streak stays at a milestone over many frames, so without the counter the points would
    // double on each of them. Counters are not cleared when a streak breaks, so each milestone
    // pays once per scene.
    if (*used != 0) return;
    // Doublings build on each other: a base of 10 becomes 20 at streak 2 and 40 at streak 4.
    // Twelve of them multiply the base by 4096, hence the saturating product.
    Shoot::scorePoints = saturatingMul(Shoot::scorePoints, multiplierx2);
    if (engine::Animator* indicator = multiplyAnime.get()) indicator->setTrigger("multiply");
    if (rule.extraFlags) {
      audioManager::multiply = true;
      Shoot::IncreaseSpeedOfLauncher = true;
      Shoot::diffSoundEffect = true;
    }
    *used += 1;
    return;
  }
}

void Manager::SetScorePosition() {
  // If both flags are up, the left side is taken now and the right one waits for the next frame.
  if (Shoot::LeftShotHit) {
    ScorePosition = leftPosForScoreTxt;
    Shoot::LeftShotHit = false;
  } else if (Shoot::RightShotHit) {
    ScorePosition = rightPosForScoreTxt;
    Shoot::RightShotHit = false;
  }
}

void Manager::ShowScorePoints() {
  if (!activateScorePoints) return;
  if (engine::Object* popUp = hitScoreParent.get()) {
    popUp->setActive(true);
    for (engine::Object* child : popUp->children())
      if (auto* animator = child->getComponentInChildren<engine::Animator>()) {
        animator->setTrigger("score");
        break;
      }
  }
  if (engine::Text* text = hitScoreText.get()) text->setText("+" + std::to_string(Shoot::scorePoints));
  // Before the first hit no side is chosen, and the pop-up stays where it is.
  if (engine::Object* popUp = hitScoreParent.get())
    if (engine::Object* at = ScorePosition.get()) popUp->transform().setPosition(at->transform().position());
  audioManager::scoreEffect = true;
  activateScorePoints = false;
}

}  // namespace game
