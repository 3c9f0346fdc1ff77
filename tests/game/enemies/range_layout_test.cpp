// Where the level scenes put the enemies and the player decides on which
// floors a living target comes within attack range after its second or
// third missed-shot step. The floors that cannot meet that are listed at
// kPlayerPosition; this check keeps the list true.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/enemies/enemy_attck.h"
#include "game/run/level_catalogue.h"
#include "game/state/shared_run_flags.h"
#include "scenes/level/level_layout.h"
#include "scenes/scene_table.h"

namespace {

using game::EnemyAttck;
using namespace scenes::level;

// First step (0 … 3) at which the target is in range, or -1 for none.
int firstStepInRange(int floor, bool left) {
  const float side = left ? -1.0f : 1.0f;
  const float limit = EnemyAttck::RangeLimit(floor, left);
  glm::vec3 at{side * kEnemyStartX, floorTop(floor) + kEnemySize.y / 2, 0.0f};
  for (int step = 0; step <= 3; ++step) {
    if (glm::distance(at, kPlayerPosition) <= limit) return step;
    at.x -= side * 1.3f;
  }
  return -1;
}

TEST(RangeLayout, TargetsComeInRangeOnTheSecondOrThirdMissExceptOnTheListedFloors) {
  std::set<std::string> neverInRange{"7R", "23L", "23R", "24L", "24R", "27L", "27R", "28L", "29R", "47L", "47R"};
  for (int floor = 30; floor <= 45; ++floor)
    for (const char* side : {"L", "R"}) neverInRange.insert(std::to_string(floor) + side);
  const std::set<std::string> tooEarly{"21R", "28R", "29L"};

  for (int floor = 1; floor <= 47; ++floor)
    for (bool left : {true, false}) {
      const std::string key = std::to_string(floor) + (left ? "L" : "R");
      SCOPED_TRACE(key);
      const int step = firstStepInRange(floor, left);
      if (neverInRange.contains(key))
        EXPECT_EQ(step, -1);
      else if (tooEarly.contains(key))
        EXPECT_TRUE(step == 0 || step == 1) << step;
      else
        EXPECT_TRUE(step == 2 || step == 3) << step;
    }
}

// No enemy of a built level scene may start within attack range: neither of
// its own floor nor of a floor number under which it can still be the target
// later (on the top floor the floor number goes one past the top before the
// level is won in Level3 to Level18, and the target stays on the top floor).
// A target that starts in range attacks a player who has never missed.
TEST(RangeLayout, NoEnemyOfAnyLevelStartsWithinReachOfAFloorNumberItMeets) {
  struct Case {
    int level;
    int lastFloorNumberOnTop;  // the highest floor number a living top-floor enemy meets
  };
  const Case cases[] = {
      {1, 5},   {2, 7},   {3, 10},  {4, 13},  {5, 16},  {6, 18},  {7, 21},  {8, 22},  {9, 24},  {10, 27}, {11, 30},
      {12, 33}, {13, 36}, {14, 39}, {15, 40}, {16, 41}, {17, 42}, {18, 44}, {19, 45}, {20, 46}, {21, 47},
  };
  game::resetSharedRunFlags();
  engine::SavedState::OpenInMemory();
  const engine::SceneTable scenes = scenes::makeSceneTable();
  engine::World world{&scenes, engine::World::Options{.echoLog = false}};
  for (const Case& c : cases) {
    const game::LevelRow& row = game::kLevelCatalogue.at(static_cast<std::size_t>(c.level - 1));
    SCOPED_TRACE(row.sceneName);
    ASSERT_TRUE(world.loadSceneNow(row.sceneName));
    EXPECT_EQ(lastFloorNumberMeasured(row, row.topFloor), c.lastFloorNumberOnTop);
    const engine::Object* player = world.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    int enemies = 0;
    for (const engine::Object* enemy : world.findAllWithTag("Enemy")) {
      const std::string& name = enemy->name();
      SCOPED_TRACE(name);
      const bool left = name.ends_with("left");
      const int floor = std::stoi(name.substr(std::string("Cactus").size()));
      const int last = floor == row.topFloor ? c.lastFloorNumberOnTop : floor;
      const float distance = glm::distance(enemy->transform().position(), player->transform().position());
      for (int floorNum = floor; floorNum <= last; ++floorNum)
        EXPECT_GT(distance, EnemyAttck::RangeLimit(floorNum, left)) << "floor number " << floorNum;
      ++enemies;
    }
    EXPECT_EQ(enemies, row.killLimit) << "one enemy for every kill the level needs";
  }
}

}  // namespace
