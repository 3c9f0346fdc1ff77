#include "game/results/score_manager.h"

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

}  // namespace

void ScoreManager::onStart() { setText(numOfCoinsWithBonus, ""); }

void ScoreManager::onUpdate() {
  Score = Manager::scoreValue;
  setText(scoreText, "Score:  " + std::to_string(Score));
  setText(scoreTextWin, "Score: " + std::to_string(Score));
  coins = Score / 5;
  if (trigger) {
    // raised again every frame of the won state: each frame starts a bonus
    // display (all show the same numbers), the credit happens only once
    startRoutine(AddBonus());
    Save();
    trigger = false;
  }
}

void ScoreManager::Save() {
  if (firstTry != 0) return;
  addToStored("coins", coins);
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
  const int withBonus = saturatingMul(bonusMultiplyer, coins);
  setText(numOfCoinsWithBonus, std::to_string(withBonus));
  log().write("after bonus: " + std::to_string(withBonus));
}

void ScoreManager::ConfigureBonusFromLaser() {
  switch (storedInt("CurrentLaser")) {
    case 0:
      log().write("red boost!!");
      bonusMultiplyer = storedInt("redBoost", 1);
      break;
    case 1:
      bonusMultiplyer = storedInt("greenBoost", 4);
      break;
    case 2:
      bonusMultiplyer = storedInt("blueBoost", 6);
      break;
    case 3:
      bonusMultiplyer = storedInt("purpleBoost", 8);
      break;
    case 4:
      bonusMultiplyer = storedInt("goldenBoost", 10);
      break;
    default:
      bonusMultiplyer = 1;
      break;
  }
}

}  // namespace game
