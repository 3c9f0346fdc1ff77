// Seeded random numbers and two-dimensional noise.

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "engine/core/noise.h"

namespace {

using engine::perlinNoise;
using engine::Random;

// Checks the seeded number generator and the noise function by their properties, without fixed
// expected values. The generator has to repeat itself for a seed and keep to its ranges. The noise
// has to stay between 0 and 1, repeat itself, change smoothly and still vary. Fixed seeds and
// sample points make each run draw the same numbers.
TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(42);
  Random b(42);
  Random other(43);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t drawn = a.next();
    EXPECT_EQ(drawn, b.next());
    if (drawn != other.next()) ++differences;
  }
  // Two seeds may give the same number now and then by chance, so up to nine matches in 1000 draws
  // are allowed.
  EXPECT_GT(differences, 990);

  // After 1000 draws, reseeding must leave nothing of the old state behind.
  a.reseed(42);
  Random fresh(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(0, 1000), fresh.range(0, 1000));
}

TEST(Random, WholeNumberRangeCoversEveryValueAndNeverTheMaximum) {
  struct Case {
    int min, max;
  };
  for (const Case c :
       {Case{0, 2}, Case{0, 7}, Case{-5, 5}, Case{10, 11}, Case{INT_MAX - 3, INT_MAX}, Case{INT_MIN, INT_MIN + 4}}) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
    Random random(7);
    std::set<int> seen;
    // The widest range has ten values, so 2000 draws are ample to meet each of them.
    for (int i = 0; i < 2000; ++i) {
      const int drawn = random.range(c.min, c.max);
      ASSERT_GE(drawn, c.min);
      ASSERT_LT(drawn, c.max);
      seen.insert(drawn);
    }
    // The maximum is left out, so [-5, 5) must give 10 different values.
    EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
  }
}

TEST(Random, EmptyWholeNumberRangeGivesItsMinimum) {
  Random random(1);
  EXPECT_EQ(random.range(5, 5), 5);
  // A reversed range counts as empty too.
  EXPECT_EQ(random.range(5, 2), 5);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float min, max;
  };
  for (const Case c : {Case{0, 1}, Case{-2.5f, 2.5f}, Case{100, 100.5f}, Case{-0.1f, 0.3f}, Case{3, 3}}) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
    Random random(11);
    // Each starts at the opposite end, so that the draws move them outwards.
    float lowest = c.max;
    float highest = c.min;
    for (int i = 0; i < 20000; ++i) {
      const float drawn = random.range(c.min, c.max);
      ASSERT_GE(drawn, c.min);
      // Unlike whole numbers, a float may equal the maximum.
      ASSERT_LE(drawn, c.max);
      lowest = std::min(lowest, drawn);
      highest = std::max(highest, drawn);
    }
    // spread over the whole range, not bunched at one end
    EXPECT_LE(lowest - c.min, (c.max - c.min) * 0.01f);
    // For -2.5 to 2.5 the highest draw must reach at least 2.45. For 3 to 3 both sides are zero.
    EXPECT_GE(highest - c.min, (c.max - c.min) * 0.99f);
  }
}

TEST(Noise, StaysWithinZeroAndOne) {
  for (float x = -300.0f; x < 300.0f; x += 0.731f)
    for (float y = -50.0f; y < 50.0f; y += 3.37f) {
      const float value = perlinNoise(x, y);
      ASSERT_GE(value, 0.0f) << x << ", " << y;
      ASSERT_LE(value, 1.0f) << x << ", " << y;
    }
}

TEST(Noise, IsTheSameForTheSameArguments) {
  const float points[][2] = {{0.5f, 0.5f}, {12.34f, -7.5f}, {-100.1f, 3.3f}, {255.9f, 256.1f}};
  for (const auto& p : points) EXPECT_EQ(perlinNoise(p[0], p[1]), perlinNoise(p[0], p[1]));
}

TEST(Noise, SmallStepsGiveSmallChanges) {
  constexpr float kStep = 1e-3f;
  float largest = 0.0f;
  for (float x = -20.0f; x < 20.0f; x += 0.0173f) {
    // A slanted path, so that both coordinates change along the way.
    const float y = x * 0.37f + 1.1f;
    largest = std::max(largest, std::abs(perlinNoise(x + kStep, y) - perlinNoise(x, y)));
    largest = std::max(largest, std::abs(perlinNoise(x, y + kStep) - perlinNoise(x, y)));
  }
  // A step of 0.001 may change the value by less than 0.01; a jump between neighbouring cells
  // would exceed that.
  EXPECT_LT(largest, 0.01f);
}

TEST(Noise, VariesAcrossThePlane) {
  float lowest = 1.0f;
  float highest = 0.0f;
  std::set<float> distinct;
  for (float x = 0.1f; x < 30.0f; x += 0.29f) {
    const float value = perlinNoise(x, 0.37f * x + 0.5f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    distinct.insert(value);
  }
  EXPECT_GT(highest - lowest, 0.3f);
  // The loop takes a little over 100 samples, so only a few may repeat a value.
  EXPECT_GT(distinct.size(), 90u);
}

}  // namespace
