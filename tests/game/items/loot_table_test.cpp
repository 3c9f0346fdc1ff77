/*
 * Checks how a weighted loot table turns a roll into an entry and how repeated draws behave. The
 * first half feeds exact rolls to entryForRoll, so the order in which weights are walked is fixed
 * without chance. The second half goes through GenerateItemsFromLootTable with seeded generators,
 * which makes even the statistical checks repeat from run to run. Items are compared as shared
 * pointers, so equality means the same object rather than the same name.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/random.h"
#include "game/items/item.h"
#include "tests/case_name.h"

namespace {

using game::ItemRef;
using game::LootTable;

ItemRef item(const std::string& name) {
  auto made = std::make_shared<game::Item>();
  made->itemName = name;
  return made;
}

LootTable table(std::initializer_list<std::pair<ItemRef, int>> entries) {
  LootTable made;
  for (const auto& [what, weight] : entries) made.Items_DropChance.push_back({what, weight});
  return made;
}

// The roll counts from the back of the list. With weights 1, 1, 2 the rolls 1 and 2 belong to the
// last entry, 3 to the middle one and 4 to the first. With all weights zero, a roll of 1 gets past
// each entry and ends at index 0.
struct RollCase {
  std::vector<int> weights;
  std::int64_t roll;
  int expected;  // -1: nothing drawn
};

class WeightedRoll : public testing::TestWithParam<RollCase> {};

TEST_P(WeightedRoll, LandsOnTheEntryTheWalkReaches) {
  LootTable t;
  for (int weight : GetParam().weights) t.Items_DropChance.push_back({item("x"), weight});
  const auto picked = t.entryForRoll(GetParam().roll);
  if (GetParam().expected < 0)
    EXPECT_FALSE(picked.has_value());
  else
    EXPECT_EQ(picked, std::optional<std::size_t>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rolls, WeightedRoll,
                         testing::Values(RollCase{{1, 1, 2}, 4, 0}, RollCase{{1, 1, 2}, 3, 1},
                                         RollCase{{1, 1, 2}, 2, 2}, RollCase{{1, 1, 2}, 1, 2},
                                         RollCase{{0, 0, 0}, 1, 0}, RollCase{{5}, 1, 0},
                                         // a roll beyond the total passes every entry
                                         RollCase{{1, 1}, 3, 0}, RollCase{{}, 1, -1}),
                         [](const testing::TestParamInfo<WeightedRoll::ParamType>& info) {
                           // The three cases with weights 1, 1, 2 differ in nothing but the roll,
                           // so the roll has to be part of the name to keep the names unique.
                           std::vector<std::string> weights;
                           for (int w : info.param.weights) weights.push_back(std::to_string(w));
                           std::string name = "Weights_";
                           name += test_names::caseName(weights);
                           name += "_Roll";
                           name += std::to_string(info.param.roll);
                           return name;
                         });

TEST(LootTable, AllZeroWeightsYieldTheFirstItemEveryTime) {
  const ItemRef first = item("first");
  const LootTable t = table({{first, 0}, {item("second"), 0}, {item("third"), 0}});
  engine::Random random(7);
  const auto drawn = t.GenerateItemsFromLootTable(20, random);
  ASSERT_EQ(drawn.size(), 20u);
  for (const ItemRef& got : drawn) EXPECT_EQ(got, first);
}

// Counts of 0 and -3 both give an empty result, and so does asking an empty table for five items,
// so callers need no check of their own.
TEST(LootTable, NoDrawsForZeroOrFewerAndNoneFromAnEmptyTable) {
  engine::Random random(1);
  const LootTable t = table({{item("a"), 1}});
  EXPECT_TRUE(t.GenerateItemsFromLootTable(0, random).empty());
  EXPECT_TRUE(t.GenerateItemsFromLootTable(-3, random).empty());
  EXPECT_TRUE(LootTable{}.GenerateItemsFromLootTable(5, random).empty());
}

TEST(LootTable, SeededDrawsRepeatAndFollowTheWeights) {
  const ItemRef rare = item("rare");
  const ItemRef common = item("common");
  const LootTable t = table({{rare, 1}, {common, 3}});
  // Two generators with the same seed must yield the same items in the same order, since the
  // vectors are compared element by element.
  engine::Random a(42);
  engine::Random b(42);
  const auto first = t.GenerateItemsFromLootTable(4000, a);
  EXPECT_EQ(first, t.GenerateItemsFromLootTable(4000, b));
  std::map<const game::Item*, int> counts;
  for (const ItemRef& got : first) ++counts[got.get()];
  // one in four, give or take a few percent
  EXPECT_NEAR(counts[rare.get()] / 4000.0, 0.25, 0.03);
  // The two counts must add up to all 4000 draws, which rules out empty results. The tolerance
  // above allows a share of 0.22 to 0.28, or about 880 to 1120 rare items.
  EXPECT_EQ(counts[rare.get()] + counts[common.get()], 4000);
}

// A null item keeps its place in GetAllItems and its weight in the draw. With weights 1 and 1,
// about 100 of the 200 draws should come back null; the bounds leave 51 to 149.
TEST(LootTable, AnEmptyEntryWeighsInButYieldsAnEmptyItem) {
  const LootTable t = table({{nullptr, 1}, {item("a"), 1}});
  EXPECT_EQ(t.GetAllItems().size(), 2u);
  EXPECT_EQ(t.GetAllItems()[0], nullptr);
  engine::Random random(3);
  int empty = 0;
  for (const ItemRef& got : t.GenerateItemsFromLootTable(200, random)) empty += got ? 0 : 1;
  EXPECT_GT(empty, 50);
  EXPECT_LT(empty, 150);
}

}  // namespace
