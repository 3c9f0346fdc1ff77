/*
 * Checks how LevelsStarSystem shows results on the level select screen: earned stars of unlocked
 * levels turn yellow, and rows past the unlock count get the empty star picture. The tests store
 * "a3" and the star counts, build the rows and then the system, step one frame and read the images
 * back. Colouring goes by each level's own key, but blanking goes by a row's position, so the last
 * test checks that the real screen supplies its rows in level order.
 */
#include "game/results/levels_star_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/image.h"
#include "game/state/shared_run_flags.h"
#include "scenes/level_select/level_select_scene.h"

namespace {

using engine::SavedState;

// 235/255 and 4/255 appear as 0.922 and 0.016 in the log line checked below. The colour is
// compared for exact equality.
constexpr glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr glm::vec4 kUnearned{0.3f, 0.3f, 0.3f, 1.0f};

// From level 10 on the name starts with "<", as in "<lvl10Stars", against "lvl9Stars". The bracket
// is part of the name and must stay, as the real screen is checked against it too.
std::string rowName(int level) { return (level >= 10 ? "<lvl" : "lvl") + std::to_string(level) + "Stars"; }

class LevelsStarSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    world.log().setCapture(true);
    world.log().setEchoToStderr(false);
  }

  /// `rows` star rows for levels 1, 2, ... (three images each), then the system.
  void build(int rows = 22) {
    // Rows are created in level order because their position among the tagged objects decides
    // which ones are blanked. The system comes last, when the rows exist.
    engine::World::BuildScope scope(world);
    for (int level = 1; level <= rows; ++level) {
      engine::Object& row = world.createObject(rowName(level));
      row.setTag("stars");
      for (int i = 0; i < 3; ++i)
        world.createObject("Star", &row)
            .addComponent<engine::Image>(engine::ImageDef{.picture = "star", .color = kUnearned});
    }
    world.createObject("System").addComponent<game::LevelsStarSystem>().emptyStar_sprite = "star_empty";
  }

  // The row must exist, since the result of the search is used without a check; ask only for
  // levels that build has created.
  std::vector<engine::Image*> images(int level) {
    return world.findIncludingInactive(rowName(level))->getComponentsInChildren<engine::Image>(true);
  }
  int yellow(int level) {
    int count = 0;
    for (engine::Image* image : images(level)) count += image->color() == kYellow;
    return count;
  }
  int blank(int level) {
    int count = 0;
    for (engine::Image* image : images(level)) count += image->picture() == "star_empty";
    return count;
  }

  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
};

// With "a3" at 13, levels 1 to 13 are unlocked. Level 14 has three stars stored but is locked, so
// none turns yellow. A stored 7 at level 9 is outside 1 to 3 and colours nothing, just like a
// missing key at level 5.
TEST_F(LevelsStarSystemTest, OnlyUnlockedLevelsAreColouredFromTheirOwnKey) {
  SavedState::SetInt("a3", 13);
  const struct {
    int level;
    int stored;  // -1: no key
    int yellow;
  } rows[] = {
      {1, 1, 1},  {2, 2, 2},   {3, 3, 3},  {4, 0, 0},  {5, -1, 0}, {9, 7, 0},
      {10, 3, 3}, {11, -1, 0}, {12, 2, 2}, {13, 1, 1}, {14, 3, 0}, {21, 3, 0},  // locked
  };
  for (const auto& row : rows)
    if (row.stored >= 0) SavedState::SetInt("stars_lvl" + std::to_string(row.level), row.stored);
  build();
  world.step(1.0f / 60.0f);

  EXPECT_TRUE(world.log().contains("22 num of objects --> stars"));
  for (const auto& row : rows) {
    SCOPED_TRACE(rowName(row.level));
    EXPECT_EQ(yellow(row.level), row.yellow);
    if (row.yellow > 0) {
      EXPECT_EQ(images(row.level).front()->color(), kYellow) << "the first stars fill first";
    }
  }
  // Levels 2 and 12 store two stars, and the line is written for each image of the row, so the
  // count is 2 * 3 = 6 and not 4.
  EXPECT_EQ(world.log().count("Show two stars (1.000, 0.922, 0.016, 1.000)"), 6u) << "two rows of three images";
}

TEST_F(LevelsStarSystemTest, TheLockedLevelsStarsAreBlanked) {
  const struct {
    int a3;          // 0: not stored
    int firstBlank;  // position of the first blanked row, 22: none
    bool finishedLine;
  } cases[] = {{0, 1, true},   {1, 1, true},    {2, 2, true},   {13, 13, true},
               {21, 21, true}, {22, 22, false}, {30, 22, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("a3 " + std::to_string(c.a3));
    SavedState::OpenInMemory();
    world.log().clearCaptured();
    // Rows left from the case before would carry the same tag and shift the positions, and an old
    // system could act again, so both are removed before the next build.
    for (engine::Object* old : world.findAllWithTag("stars")) world.destroyNow(*old);
    if (engine::Object* old = world.find("System")) world.destroyNow(*old);
    if (c.a3) SavedState::SetInt("a3", c.a3);
    build();
    world.step(1.0f / 60.0f);
    // the object at position J is blanked for J from "a3" to 21: row J + 1
    for (int level = 1; level <= 22; ++level) {
      SCOPED_TRACE(level);
      // Row n has position n - 1. With "a3" at 13, row 13 at position 12 keeps its picture and row
      // 14 at position 13 is the first blanked one. With 22 or more no position is left, and the
      // closing log line is missing too.
      EXPECT_EQ(blank(level), level - 1 >= c.firstBlank ? 3 : 0);
    }
    EXPECT_EQ(world.log().contains("Finnished Unlocking :)"), c.finishedLine);
  }
}

// Ten rows fill positions 0 to 9, so blanking from 3 must stop after row 10 although it could run
// to 21. The closing line is still written.
TEST_F(LevelsStarSystemTest, AScreenWithFewerRowsBlanksWhatItHas) {
  SavedState::SetInt("a3", 3);
  build(10);
  world.step(1.0f / 60.0f);
  EXPECT_TRUE(world.log().contains("10 num of objects --> stars"));
  EXPECT_EQ(blank(3), 0);
  EXPECT_EQ(blank(4), 3);
  EXPECT_EQ(blank(10), 3);
  EXPECT_TRUE(world.log().contains("Finnished Unlocking :)"));
}

TEST(LevelSelectStars, TheScreenHoldsOneNamedRowPerLevelInOrderAndOneMore) {
  game::resetSharedRunFlags();
  SavedState::OpenInMemory();
  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
  {
    engine::World::BuildScope scope(world);
    scenes::buildLevelSelect(world);
  }
  const std::vector<engine::Object*> rows = world.findAllWithTag("stars");
  // Stops the test on a wrong count, because the loop below indexes all 22 rows.
  ASSERT_EQ(rows.size(), 22u);
  for (int level = 1; level <= 22; ++level) {
    SCOPED_TRACE(level);
    const engine::Object& row = *rows[static_cast<std::size_t>(level - 1)];
    EXPECT_EQ(row.name(), rowName(level));
    EXPECT_EQ(row.getComponentsInChildren<engine::Image>(true).size(), 3u);
  }
  auto* system = world.findComponent<game::LevelsStarSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->emptyStar_sprite, "star_empty");
  // The list is already filled although no frame has been stepped since the scope closed.
  EXPECT_EQ(system->Stars.size(), 22u);
}

}  // namespace
