// Every scene played on a store whose every key holds a hostile value:
// -1, 0, INT_MIN, INT_MAX, a million, NaN and both infinities. Each scene
// must start, take random presses (the soak's player) and step on without a
// hang, a crash or, under the sanitizers, any undefined behaviour.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/soak_player.h"
#include "engine/core/resource_folder.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "game/state/stored_values.h"
#include "scenes/scene_table.h"

namespace {

using engine::SavedState;

constexpr float kDt = 1.0f / 60.0f;
// a scene's start (where it reads the store), its first frames and a few
// presses; under the sanitizers every frame costs (the whole run is a minute
// there at twice this)
constexpr int kFramesPerScene = 45;
constexpr int kSceneCount = 30;

struct Hostile {
  const char* name;
  double value;
};

const Hostile kValues[] = {
    {"-1", -1},
    {"0", 0},
    {"INT_MIN", std::numeric_limits<int>::min()},
    {"INT_MAX", std::numeric_limits<int>::max()},
    {"10^6", 1e6},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
};

// The keys the game keeps that have no range of their own: read by
// readers that test them, floats and texts.
const std::vector<std::string> kIndexKeys = {"CurrentLaser", "characterIndex", "currentWeaponIndex"};
const std::vector<std::string> kFloatKeys = {"MusicVolume", "SFXVolume", "killDeathRatio", "accuracy"};
const std::vector<std::string> kTextKeys = {"LastChestOpen", "lastScene"};

std::string asText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return std::to_string(static_cast<long long>(value));
}

// Every key at the value: as a whole number where it is one, as a float
// (which a whole-number read does not take) where it is not a whole number.
void fillStore(const std::vector<std::string>& intKeys, double value) {
  const bool whole = std::isfinite(value);
  for (const std::string& key : intKeys) {
    if (whole)
      SavedState::SetInt(key, static_cast<int>(value));
    else
      SavedState::SetFloat(key, static_cast<float>(value));
  }
  for (const std::string& key : kFloatKeys) SavedState::SetFloat(key, static_cast<float>(value));
  for (const std::string& key : kTextKeys) SavedState::SetString(key, asText(value));
}

TEST(HostileStore, EveryScenePlaysOnWithEveryKeyAtEveryHostileValue) {
  engine::SceneTable table = scenes::makeSceneTable();
  std::vector<std::string> intKeys = game::keysWithRange();
  intKeys.insert(intKeys.end(), kIndexKeys.begin(), kIndexKeys.end());
  for (const Hostile& hostile : kValues) {
    SCOPED_TRACE(hostile.name);
    SavedState::OpenInMemory();
    game::resetSharedRunFlags();
    engine::World world(&table, engine::World::Options{.seed = 5, .echoLog = false});
    // the item screens read the real item data
    engine::ResourceFolder::of(world).setPath(std::filesystem::path(LIFTSIEGE_BUILD_DIR) / "share/liftsiege");
    app::SoakPlayer player(11);
    std::set<std::string> started;
    for (int scene = 0; scene < kSceneCount; ++scene) {
      SCOPED_TRACE("scene " + std::to_string(scene));
      // the keys the scenes before have written are made hostile again too
      std::vector<std::string> keys = intKeys;
      for (const engine::StoredValue& entry : SavedState::Entries())
        if (entry.kind == engine::StoredValue::Kind::Int) keys.push_back(entry.key);
      fillStore(keys, hostile.value);
      ASSERT_TRUE(world.loadSceneNow(scene));
      started.insert(world.sceneName());
      for (int frame = 0; frame < kFramesPerScene; ++frame) {
        player.beforeFrame(world);
        world.step(kDt);
      }
      SavedState::Save();
    }
    EXPECT_EQ(started.size(), static_cast<std::size_t>(kSceneCount));
  }
}

}  // namespace
