#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/text.h"

namespace {

// A stand-in font: every glyph is `advance` of the pixel size wide, rounded
// up per glyph as real fonts round per size, plus a fixed rim; lines are
// 1.2 pixel sizes high.
struct FakeBlock {
  int glyphs;
  int lines = 1;
  float advance = 0.62f;
  int rim = 3;
  int measured = 0;
  glm::vec2 operator()(int size) {
    ++measured;
    const float width =
        static_cast<float>(glyphs) * std::ceil(advance * static_cast<float>(size)) + static_cast<float>(rim);
    return {width, 1.2f * static_cast<float>(size * lines)};
  }
};

/// The same rule by trying every size from the top: the largest that fits, else the floor.
int largestFitting(int pixelSize, int minPixelSize, glm::vec2 box, FakeBlock block) {
  for (int size = pixelSize; size > minPixelSize; --size) {
    const glm::vec2 drawn = block(size);
    if (drawn.x <= box.x && drawn.y <= box.y) return size;
  }
  return std::min(minPixelSize, pixelSize);
}

struct FitCase {
  const char* name;
  int pixelSize, minPixelSize;
  glm::vec2 box;
  FakeBlock block;
  int expected;  // 0: whatever largestFitting says
};

TEST(TextFit, TheLargestSizeThatFitsIsChosen) {
  const std::vector<FitCase> cases = {
      {"fits as it is", 84, 12, {960, 140}, {10}, 84},
      {"exactly as wide as the box", 50, 12, {31 * 10 + 3, 140}, {10}, 50},
      {"one pixel too wide", 50, 12, {31 * 10 + 2, 140}, {10}, 0},
      {"the longest streak name", 84, 12, {960, 140}, {20}, 0},
      {"the banner at the start of its pop", 84, 12, {576, 84}, {20}, 0},
      {"too tall: three lines", 56, 12, {2000, 160}, {8, 3}, 0},
      {"wide glyphs", 96, 12, {1000, 160}, {14, 1, 0.9f, 0}, 0},
      {"nothing fits: the floor", 84, 30, {100, 140}, {20}, 30},
      {"a floor above the size: the size", 20, 30, {10, 10}, {20}, 20},
      {"an empty box", 40, 8, {0, 0}, {5}, 8},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int expected = c.expected ? c.expected : largestFitting(c.pixelSize, c.minPixelSize, c.box, c.block);
    FakeBlock block = c.block;
    const int chosen = engine::fittedPixelSize(c.pixelSize, c.minPixelSize, c.box, block);
    EXPECT_EQ(chosen, expected);
    EXPECT_LE(chosen, c.pixelSize) << "never larger than the text's own size";
    EXPECT_LE(block.measured, 6) << "a guess and a few steps, not a search from the top";
  }
}

TEST(TextFit, TheOptionIsOffUnlessAsked) {
  engine::Text plain;
  EXPECT_FALSE(plain.shrinkToFit());
  engine::Text shrinking(engine::TextDef{.text = "GODLIKE!", .shrinkToFit = true, .minFontSize = 0});
  EXPECT_TRUE(shrinking.shrinkToFit());
  EXPECT_EQ(shrinking.minFontSize(), 1) << "a floor of at least one pixel";
}

// A counter too long for its box is shortened the way phone games do; the
// cut never shows more than there is, and what is no whole number is left alone.
TEST(ShortNumber, ShortensWholeNumbersOfFourDigitsAndMore) {
  struct Case {
    const char* text;
    const char* shortened;
  };
  const Case cases[] = {
      {"1234567", "1.2M"},
      {"1299999", "1.2M"},
      {"1000000", "1M"},
      {"481234", "481K"},
      {"12345", "12K"},
      {"1000", "1K"},
      {"9999", "9.9K"},
      {"2500000000", "2.5B"},
      {"123456789012", "123B"},
      {"-1234567", "-1.2M"},
      {"999", ""},
      {"12a45", ""},
      {"", ""},
      {"0123", ""},
      {"Chest 550", ""},
      {"9999999999999999", "9999T"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::shortNumber(c.text), c.shortened) << c.text;
}

}  // namespace
