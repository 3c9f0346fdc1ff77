/*
 * Checks each row of the level table against the arithmetic that ties its columns together, then
 * checks that looking up a scene name finds exactly that row or none.
 */
#include "game/run/level_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelCatalogue, RowsFollowTheirRules) {
  for (const game::LevelRow& row : game::kLevelCatalogue) {
    SCOPED_TRACE(row.sceneName);
    EXPECT_EQ(row.sceneName, "Level" + std::to_string(row.level));
    // the elevator never climbs at the limit: half the limit is at least the top floor
    EXPECT_GE(row.killLimit / 2, row.topFloor);
    // Level8 has limit 46, top floor 21 and cap 22: 46 / 2 = 23 covers floor 21, and 22 is 21 + 1.
    EXPECT_EQ(row.floorNumberCap, row.level <= 2 ? row.topFloor : row.topFloor + 1);
    EXPECT_EQ(row.killLimit % 2, 0);
  }
}

TEST(LevelCatalogue, LookupIsExactAndCaseSensitive) {
  struct Case {
    const char* name;
    int level;  // 0: no row
  };
  for (Case c : {Case{"Level1", 1}, Case{"Level8", 8}, Case{"Level21", 21}, Case{"level1", 0}, Case{"LEVEL3", 0},
                 Case{"Level22", 0}, Case{"Level0", 0}, Case{"Level1 ", 0}, Case{"", 0}, Case{"MainMenu", 0}}) {
    const game::LevelRow* row = game::findLevelRow(c.name);
    // A null row is mapped to 0, so one comparison covers both found and missing names.
    EXPECT_EQ(row ? row->level : 0, c.level) << c.name;
  }
  const game::LevelRow* eight = game::findLevelRow("Level8");
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->killLimit, 46);
  EXPECT_EQ(eight->topFloor, 21);
  EXPECT_EQ(eight->floorNumberCap, 22);
}

}  // namespace
