#include "game/results/score_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/saved_state.h"
#include "game/results/manager.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

void setText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* shown = text.get()) shown->setText(std::move(value));
}

void setShown(const engine::Ref<engine::Text>& text, bool shown) {
  if (engine::Text* each = text.get()) each->object().setActive(shown);
}

// Boosts grow without a cap and streaks double the score, so a purse that
// would pass the largest stored number stays there instead of turning negative.
int saturated(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int coinsWithBonus(int factor, int coins) { return saturated(std::int64_t{factor} * coins); }

}  // namespace

void ScoreManager::onStart() { setText(numOfCoinsWithBonus, ""); }

void ScoreManager::onUpdate() {
  Score = Manager::scoreValue;
  setText(scoreText, "Score:  " + std::to_string(Score));
  setText(scoreTextWin, "Score: " + std::to_string(Score));
  // A score of 23 gives 4 coins. This comes before the trigger test because both the credit and
  // the display use it.
  coins = Score / 5;
  if (trigger) {
    // raised again every frame of the won state: each frame starts a bonus
    // display (all show the same numbers), the credit happens only once
    startRoutine(AddBonus());
    Save();
    trigger = false;
  }
}

// The bonus the player bought with a colour is paid, not only shown: the
// credit is the number the won screen turns to 4 s later.
void ScoreManager::Save() {
  if (firstTry != 0) return;
  addToStored("coins", coinsWithBonus(BonusFactor(), coins));
  firstTry += 1;
}

engine::Routine ScoreManager::AddBonus() {
  ConfigureBonusFromLaser();
  setText(coinsText, std::to_string(coins));
  log().write("before bonus: " + std::to_string(coins));
  co_await engine::WaitSeconds{4.0f};
  setShown(coinsText, false);
  setShown(numOfCoinsWithBonus, true);
  if (engine::Animator* bonus = animeBonus.get()) bonus->setTrigger("bonus");
  setText(bonusText, "x " + std::to_string(bonusMultiplyer));
  const int withBonus = coinsWithBonus(bonusMultiplyer, coins);
  setText(numOfCoinsWithBonus, std::to_string(withBonus));
  log().write("after bonus: " + std::to_string(withBonus));
}

void ScoreManager::ConfigureBonusFromLaser() {
  if (storedInt("CurrentLaser") == 0) log().write("red boost!!");
  bonusMultiplyer = BonusFactor();
}

int ScoreManager::BonusFactor() {
  switch (storedInt("CurrentLaser")) {
    case 0:
      return storedInt("redBoost", 1);
    case 1:
      return storedInt("greenBoost", 4);
    case 2:
      return storedInt("blueBoost", 6);
    case 3:
      return storedInt("purpleBoost", 8);
    case 4:
      return storedInt("goldenBoost", 10);
    default:
      return 1;
  }
}

}  // namespace game
