#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

/// The run score on screen, and the coins of a won level: credited once
/// with the bonus of the selected emerald colour, as the won screen shows them.
class ScoreManager : public engine::Component {
 public:
  // ----- shared run flags -----
  /// Copy of Manager::scoreValue, refreshed every frame.
  static inline int Score = 0;
  /// Score / 5, whole-number division, refreshed every frame.
  static inline int coins = 0;
  /// The level is won: raised in every frame of the won state, lowered here.
  static inline bool trigger = false;

  // Each may be empty.
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> scoreTextWin;
  /// Coins before the bonus.
  engine::Ref<engine::Text> coinsText;
  /// "x " and the factor.
  engine::Ref<engine::Text> bonusText;
  /// Coins after the bonus: what the won level credits.
  engine::Ref<engine::Text> numOfCoinsWithBonus;
  /// Trigger "bonus".
  engine::Ref<engine::Animator> animeBonus;
  int bonusMultiplyer = 1;
  /// Coins already credited in this scene.
  int firstTry = 0;

  void onStart() override;
  void onUpdate() override;

 private:
  /// Credits the coins with the bonus, once per scene.
  void Save();
  engine::Routine AddBonus();
  void ConfigureBonusFromLaser();
  /// The selected colour's coin factor: its stored boost, 1 for no colour.
  static int BonusFactor();
};

}  // namespace game
