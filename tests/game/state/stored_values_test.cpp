// Hostile stored values read as the game means them, and the sums it
// stores saturate instead of overflowing.

#include "game/state/stored_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/services/saved_state.h"

namespace {

using engine::SavedState;
using game::storedFloat;
using game::storedInt;

constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();

class StoredValues : public testing::Test {
 protected:
  void SetUp() override { SavedState::OpenInMemory(); }
};

TEST_F(StoredValues, EachKindOfKeyReadsWithinItsRange) {
  struct Case {
    const char* key;
    int stored;
    int fallback;
    int read;
  };
  const Case cases[] = {
      // the unlocked levels: 1 to one past the last
      {"a3", kMost, 1, 22},
      {"a3", 30, 1, 22},
      {"a3", 0, 1, 1},
      {"a3", kLeast, 1, 1},
      {"a3", 7, 1, 7},
      // purses and counts never go below zero
      {"coins", -1, 0, 0},
      {"coins", kLeast, 0, 0},
      {"coins", kMost, 0, kMost},
      {"totalKills", -5, 0, 0},
      // hearts may be a little below zero (a hit on the last one), not billions
      {"playerHealth", -1, 4, -1},
      {"playerHealth", kLeast, 4, -1'000'000},
      {"playerHealth", kMost, 4, 1'000'000},
      // a damaged star count is no stars; a damaged bought mark is not bought
      {"stars_lvl9", 7, 0, 0},
      {"stars_lvl21", 3, 0, 3},
      {"stars_lvl1", -1, 0, 0},
      {"boughtGreen", 2, 0, 0},
      {"boughtGreen", 1, 0, 1},
      // a claimed gift stays claimed whatever nonzero value says so
      {"gift_3_opened", 2, 0, 1},
      {"gift_3_opened", kLeast, 0, 0},
      {"challangeEight_complete", kMost, 0, 1},
      // only the colours' and characters' bits of a mask count
      {"LaserAvailability", -1, 0, 31},
      {"LaserAvailability", 0b100101, 0, 0b00101},
      {"characterAvailability", kMost, 1, 7},
      // levels and what they raise stay far from overflowing their sums
      {"greenLevel", kMost, 1, 1'000'000},
      {"greenLevel", -3, 1, 0},
      {"atomicDamage", kMost, 10, 1'000'000'000},
      {"goldenBoost", kLeast, 10, 0},
      // an index is tested by its reader (one outside selects nothing)
      {"CurrentLaser", 9, 0, 9},
      // a key the game does not keep is read as it is
      {"somethingElse", kLeast, 0, kLeast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // a key made before the value is stored, as a reader of every frame keeps it
    const game::StoredKey kept(c.key);
    SavedState::SetInt(c.key, c.stored);
    EXPECT_EQ(storedInt(c.key, c.fallback), c.read);
    EXPECT_EQ(storedInt(kept, c.fallback), c.read);
  }
  // a missing key is the reader's default
  EXPECT_EQ(storedInt("stars_lvl4", 0), 0);
  EXPECT_EQ(storedInt("playerHealth_missing", 4), 4);
}

TEST_F(StoredValues, FloatsThatAreNoNumberReadAsTheDefaultAndVolumesStayOnTheSlider) {
  struct Case {
    const char* key;
    float stored;
    float read;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"MusicVolume", std::nanf(""), 0.0f}, {"MusicVolume", inf, 0.0f},        {"SFXVolume", -inf, -80.0f},
      {"SFXVolume", -3.5f, -3.5f},          {"accuracy", std::nanf(""), 0.0f}, {"killDeathRatio", -inf, 0.0f},
      {"killDeathRatio", 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    SavedState::SetFloat(c.key, c.stored);
    EXPECT_EQ(storedFloat(c.key, 0.0f), c.read);
  }
}

TEST(SaturatingSums, HoldAtTheEndsOfTheRange) {
  EXPECT_EQ(game::saturatingAdd(kMost, 1), kMost);
  EXPECT_EQ(game::saturatingAdd(kLeast, -1), kLeast);
  EXPECT_EQ(game::saturatingAdd(kMost, kLeast), -1);
  EXPECT_EQ(game::saturatingAdd(40, 2), 42);
  EXPECT_EQ(game::saturatingMul(1'000'000'000, 3), kMost);
  EXPECT_EQ(game::saturatingMul(kLeast, 2), kLeast);
  EXPECT_EQ(game::saturatingMul(-2, kLeast), kMost);
  EXPECT_EQ(game::saturatingMul(-6, 7), -42);
  EXPECT_EQ(game::saturatingDiv(kLeast, -1), kMost);
  EXPECT_EQ(game::saturatingDiv(10, 0), 0);
  EXPECT_EQ(game::saturatingDiv(10, 3), 3);
}

TEST_F(StoredValues, AnAdditionToAStoredNumberSaturatesAndIsWrittenBack) {
  SavedState::SetInt("coins", kMost - 10);
  EXPECT_EQ(game::addToStored("coins", 5000), kMost);
  EXPECT_EQ(SavedState::GetInt("coins"), kMost);
  SavedState::SetInt("totalKills", kLeast);
  EXPECT_EQ(game::addToStored("totalKills", 1), 1) << "a hostile count starts again from zero";
  EXPECT_EQ(game::addToStored("playerHealth", 1, 4), 5) << "a missing key adds to the reader's default";
}

}  // namespace
