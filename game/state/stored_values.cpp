#include "game/state/stored_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/services/saved_state.h"

namespace game {

namespace {

constexpr int kMostInt = std::numeric_limits<int>::max();
constexpr int kLeastInt = std::numeric_limits<int>::min();

// Designer choices: what each kind of stored number can mean.
constexpr int kLevels = 21;
// "a3" is one past the last level once Level21 is won (every win adds one).
constexpr StoredRange kUnlocked{1, kLevels + 1};
// a damaged star count is no stars, not three
constexpr StoredRange kStars{0, 3, StoredRange::Outside::Fallback};
constexpr StoredRange kFlag{0, 1};
// bought only when it reads 1, as the shops test it
constexpr StoredRange kBoughtMark{0, 1, StoredRange::Outside::Fallback};
// Purses and lifetime counts: never negative, otherwise anything.
constexpr StoredRange kCount{0, kMostInt};
// Hearts go below zero when a hit lands on the last one (the game-over
// buttons add to what is left); a million either way is past any play.
constexpr StoredRange kHearts{-1'000'000, 1'000'000};
// An upgrade adds one level; a million is past any purse's reach at the
// shops' prices and keeps every sum of levels far from overflowing.
constexpr StoredRange kUpgradeLevel{0, 1'000'000};
// Boosts, powers and launcher points grow by a step per upgrade level.
constexpr StoredRange kPoints{0, 1'000'000'000};
constexpr StoredRange kFiveColours{0, 4, StoredRange::Outside::Mask};
constexpr StoredRange kThreeOwned{0, 2, StoredRange::Outside::Mask};

// The sound levels' sliders run from silence to full.
constexpr float kSilentDecibels = -80.0f;
constexpr float kFullDecibels = 0.0f;

using RangeTable = std::map<std::string, StoredRange, std::less<>>;

// Not here: "CurrentLaser", "characterIndex" and "currentWeaponIndex". Each
// reader tests its index against what it can select, and one outside selects
// nothing (no colour, character or launcher), which is the game's rule.

RangeTable makeRanges() {
  RangeTable table{
      {"a3", kUnlocked},
      {"currentLevelIndex", kUnlocked},
      {"playerHealth", kHearts},
      {"coins", kCount},
      {"LaserAvailability", kFiveColours},
      {"characterAvailability", kThreeOwned},
      {"weaponAvailability", kThreeOwned},
      {"ClaimedAll", kFlag},
      {"MutedBG", kFlag},
      {"MutedSFX", kFlag},
  };
  for (const char* key :
       {"EmeraldRed", "EmeraldGreen", "EmeraldBlue", "EmeraldPurple", "EmeraldGold", "totalKills", "totalHits",
        "totalMisses", "totalDeaths", "bestKillStreak", "highScore", "UPGsoldier", "UPGcyborg", "UPGchan"})
    table.emplace(key, kCount);
  for (const char* key : {"boughtGreen", "boughtBlue", "boughtPurple", "boughtGold", "cyborgBought", "chanBought",
                          "tripleBought", "sonicBought"})
    table.emplace(key, kBoughtMark);
  for (const char* key : {"redLevel", "greenLevel", "blueLevel", "purpleLevel", "goldenLevel", "levelSoldier",
                          "levelCyborg", "levelChan", "atomicLevel", "tripleLevel", "sonicLevel"})
    table.emplace(key, kUpgradeLevel);
  for (const char* key : {"redBoost", "greenBoost", "blueBoost", "purpleBoost", "goldenBoost", "powerSoldier",
                          "powerCyborg", "powerChan", "atomicDamage", "tripleDamage", "sonicDamage"})
    table.emplace(key, kPoints);
  for (const char* word : {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"})
    table.emplace(std::string("challange") + word + "_complete", kFlag);
  for (int n = 1; n <= 8; ++n) {
    table.emplace("gift_" + std::to_string(n) + "_opened", kFlag);
    table.emplace("Challange_" + std::to_string(n) + "_Animated", kFlag);
  }
  for (int level = 1; level <= kLevels; ++level) table.emplace("stars_lvl" + std::to_string(level), kStars);
  return table;
}

const RangeTable& ranges() {
  static const RangeTable table = makeRanges();
  return table;
}

}  // namespace

// Readers ask every frame (the hearts, the score rules): hashed, not a walk
// down the ordered table by string comparisons. The views are of the
// table's own keys.
namespace {

using RangeIndex = std::unordered_map<std::string_view, StoredRange>;

const RangeIndex& rangeIndex() {
  static const RangeIndex index = [] {
    RangeIndex made;
    for (const auto& [key, range] : ranges()) made.emplace(key, range);
    return made;
  }();
  return index;
}

}  // namespace

std::optional<StoredRange> storedRangeOf(std::string_view key) {
  const RangeIndex& index = rangeIndex();
  if (auto found = index.find(key); found != index.end()) return found->second;
  return std::nullopt;
}

std::vector<std::string> keysWithRange() {
  std::vector<std::string> keys;
  for (const auto& [key, range] : ranges()) keys.push_back(key);
  return keys;
}

int storedInt(std::string_view key, int fallback) { return storedInt(StoredKey(key), fallback); }

int storedInt(const StoredKey& key, int fallback) {
  const int value = engine::SavedState::GetInt(key.name, fallback);
  const std::optional<StoredRange>& range = key.range;
  if (!range) return value;
  switch (range->outside) {
    case StoredRange::Outside::Clamp:
      return std::clamp(value, range->low, range->high);
    case StoredRange::Outside::Fallback:
      return value < range->low || value > range->high ? fallback : value;
    case StoredRange::Outside::Mask: {
      const unsigned bits = static_cast<unsigned>(value) >> range->low;
      const int width = range->high - range->low + 1;
      return static_cast<int>((bits & ((1u << width) - 1u)) << range->low);
    }
  }
  return value;
}

float storedFloat(std::string_view key, float fallback) {
  const float value = engine::SavedState::GetFloat(key, fallback);
  if (std::isnan(value)) return fallback;
  if (key == "MusicVolume" || key == "SFXVolume") return std::clamp(value, kSilentDecibels, kFullDecibels);
  // the statistics' ratios are whole-number quotients of counts
  if (key == "killDeathRatio" || key == "accuracy") return std::clamp(value, 0.0f, static_cast<float>(kMostInt));
  return value;
}

int saturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMostInt : kLeastInt;
  return sum;
}

int saturatingMul(int a, int b) {
  int product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? kLeastInt : kMostInt;
  return product;
}

int saturatingDiv(int a, int b) {
  if (b == 0) return 0;
  if (a == kLeastInt && b == -1) return kMostInt;
  return a / b;
}

int addToStored(std::string_view key, int amount, int fallback) {
  const int value = saturatingAdd(storedInt(key, fallback), amount);
  engine::SavedState::SetInt(key, value);
  return value;
}

}  // namespace game
