#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

/// The player's lifetime statistics: kept in the store, the two ratios and
/// the current level worked out when the menu starts, shown on its panel.
class gameStats : public engine::Component {
 public:
  /// The gameStats created last.
  static inline engine::Ref<gameStats> instance;
  static gameStats* Instance() { return instance.get(); }

  int totalKills = 0;
  int totalDeaths = 0;
  float killDeathRatio = 0.0f;
  int totalHits = 0;
  int totalMisses = 0;
  float accuracy = 0.0f;
  int currentLevel = 1;
  int bestKillStreak = 0;
  int highScore = 0;

  engine::Ref<engine::Text> totalKillsTxt;
  engine::Ref<engine::Text> totalDeathsTxt;
  engine::Ref<engine::Text> killDeathRatioTxt;
  engine::Ref<engine::Text> totalHitsTxt;
  engine::Ref<engine::Text> totalMissesTxt;
  engine::Ref<engine::Text> accuracyTxt;
  engine::Ref<engine::Text> currentLevelTxt;
  engine::Ref<engine::Text> bestKillStreakTxt;
  engine::Ref<engine::Text> highScoreTxt;
  /// The dimming overlay: triggers "darken" and "lighten".
  engine::Ref<engine::Animator> darkenAnime;
  /// Triggers "windowShow" and "windowGo".
  engine::Ref<engine::Animator> StatsPanelAnime;
  engine::Ref<engine::Object> StatsPanelGUI;

  void ShowGameStatistics();
  void ExitStats();
  /// For the end of the closing animation.
  void disableStatsPanel();
  engine::Routine waitAndShow();
  void Save();

  void onCreate() override;
  void onStart() override;
  bool onMessage(std::string_view operation) override;

 private:
  void load();
  void showTexts();
};

}  // namespace game
