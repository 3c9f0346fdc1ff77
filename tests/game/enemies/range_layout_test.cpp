// Where the level scenes put the enemies and the player decides on which
// floors a living target comes within attack range after its second or
// third missed-shot step. The floors that cannot meet that are listed at
// kPlayerPosition; this check keeps the list true.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <set>
#include <string>

#include "game/enemies/enemy_attck.h"
#include "scenes/level/level_layout.h"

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

}  // namespace
