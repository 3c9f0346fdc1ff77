#include "game/results/game_stats.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/services/saved_state.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

using engine::SavedState;

constexpr float kPanelDelaySeconds = 0.4f;
constexpr int kLevelCount = 21;

// Shortest form that reads back the same: 3.0 shows as 3.
std::string shortest(float value) {
  // to_chars adds no terminating zero, so the string is built from the returned end pointer; 32
  // characters are ample for the shortest form of a float.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

void show(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->setText(std::move(value));
}

engine::Object* objectOf(const engine::Ref<engine::Animator>& animator) {
  return animator ? &animator->object() : nullptr;
}

}  // namespace

// Kills, hits and misses are counted in the levels whether or not the menu
// was ever opened, so a first start keeps what is stored and only writes the
// keys that are missing (with their first values).
void gameStats::onCreate() {
  instance = refAs<gameStats>();
  load();
  if (!SavedState::HasKey("bestKillStreak")) Save();
}

// Defaults are the fields' first values.
void gameStats::load() {
  totalKills = storedInt("totalKills", totalKills);
  totalDeaths = storedInt("totalDeaths", totalDeaths);
  killDeathRatio = storedFloat("killDeathRatio", killDeathRatio);
  totalHits = storedInt("totalHits", totalHits);
  totalMisses = storedInt("totalMisses", totalMisses);
  accuracy = storedFloat("accuracy", accuracy);
  currentLevel = storedInt("currentLevelIndex", currentLevel);
  bestKillStreak = storedInt("bestKillStreak", bestKillStreak);
  highScore = storedInt("highScore", highScore);
}

void gameStats::onStart() {
  if (engine::Object* overlay = objectOf(darkenAnime)) overlay->setActive(false);
  // whole-number divisions: 10 hits and 3 misses give 3, not 3.33
  if (totalDeaths > 0) killDeathRatio = static_cast<float>(totalKills / totalDeaths);
  if (totalMisses > 0) accuracy = static_cast<float>(totalHits / totalMisses);
  // "a3" goes one past the last level once it is won (and up with every replay)
  currentLevel = std::min(storedInt("a3", 1), kLevelCount);
  Save();
  showTexts();
}

void gameStats::showTexts() {
  show(totalKillsTxt, std::to_string(totalKills));
  show(totalDeathsTxt, std::to_string(storedInt("totalDeaths", 0)));
  show(killDeathRatioTxt, shortest(storedFloat("killDeathRatio", 0.0f)));
  show(totalHitsTxt, std::to_string(storedInt("totalHits", 0)));
  show(totalMissesTxt, std::to_string(storedInt("totalMisses", 0)));
  show(accuracyTxt, shortest(storedFloat("accuracy", 0.0f)));
  show(currentLevelTxt, std::to_string(storedInt("currentLevelIndex", 1)));
  show(bestKillStreakTxt, std::to_string(storedInt("bestKillStreak", 0)));
  show(highScoreTxt, std::to_string(storedInt("highScore", 0)));
}

void gameStats::Save() {
  SavedState::SetInt("totalKills", totalKills);
  SavedState::SetInt("totalDeaths", totalDeaths);
  SavedState::SetFloat("killDeathRatio", killDeathRatio);
  SavedState::SetInt("totalHits", totalHits);
  SavedState::SetInt("totalMisses", totalMisses);
  SavedState::SetFloat("accuracy", accuracy);
  SavedState::SetInt("currentLevelIndex", currentLevel);
  SavedState::SetInt("bestKillStreak", bestKillStreak);
  SavedState::SetInt("highScore", highScore);
}

void gameStats::ShowGameStatistics() {
  if (engine::Object* overlay = objectOf(darkenAnime)) {
    // onStart switched the overlay off, so it is switched on before its trigger is set.
    overlay->setActive(true);
    darkenAnime->setTrigger("darken");
  }
  startRoutine(waitAndShow());
}

engine::Routine gameStats::waitAndShow() {
  co_await engine::WaitSeconds{kPanelDelaySeconds};
  if (StatsPanelAnime) StatsPanelAnime->setTrigger("windowShow");
}

void gameStats::ExitStats() {
  if (!StatsPanelGUI || !StatsPanelGUI->activeSelf()) return;
  if (StatsPanelAnime) StatsPanelAnime->setTrigger("windowGo");
  if (darkenAnime) darkenAnime->setTrigger("lighten");
}

// Acts on the darkening overlay, not on StatsPanelGUI.
void gameStats::disableStatsPanel() {
  if (engine::Object* overlay = objectOf(darkenAnime)) overlay->setActive(false);
}

bool gameStats::onMessage(std::string_view operation) {
  if (operation == "ShowGameStatistics") {
    ShowGameStatistics();
  } else if (operation == "ExitStats") {
    ExitStats();
  } else if (operation == "disableStatsPanel") {
    disableStatsPanel();
  } else if (operation == "Save") {
    Save();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
