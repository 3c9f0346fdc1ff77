/*
 * Compares the pixel runs that bandRuns makes for a tapering band with a separate geometric test
 * of each pixel in the clip. The parameterised test counts how often each pixel is drawn and holds
 * that against covers(), then checks the clip limits and the order of the runs. A second test
 * follows the colour steps along a straight band and tries one of no length.
 */
#include "platform/sdl/band_runs.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "convex.h"

namespace {

using engine::Band;
using engine::BandRun;

// whether the pixel's centre lies in the band's four corners
bool covers(const Band& band, glm::vec2 point) {
  const glm::vec2 along = glm::normalize(band.to - band.from);
  const glm::vec2 side(-along.y, along.x);
  const glm::vec2 corners[4] = {band.from + side * (0.5f * band.widthFrom), band.to + side * (0.5f * band.widthTo),
                                band.to - side * (0.5f * band.widthTo), band.from - side * (0.5f * band.widthFrom)};
  return sdl_test::insideConvex(corners, point);
}

struct BandCase {
  const char* name;
  Band band;
  SDL_Rect clip;
};

class BandRuns : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandRuns, CoverThePixelsWhoseCentresLieInTheBandOnceEachFromItsStart) {
  const BandCase& c = GetParam();
  std::vector<BandRun> runs;
  engine::bandRuns(c.band, c.clip, runs);
  ASSERT_FALSE(runs.empty());
  // Counts draws per pixel instead of just marking them, so that two overlapping runs show up as
  // 2.
  std::map<std::pair<int, int>, int> drawn;
  for (const BandRun& run : runs) {
    EXPECT_TRUE(run.pixels.w == 1.0f || run.pixels.h == 1.0f) << "a run is one pixel thick";
    for (int y = static_cast<int>(run.pixels.y); y < static_cast<int>(run.pixels.y + run.pixels.h); ++y)
      for (int x = static_cast<int>(run.pixels.x); x < static_cast<int>(run.pixels.x + run.pixels.w); ++x)
        ++drawn[{x, y}];
  }
  int missing = 0, extra = 0;
  for (int y = c.clip.y; y < c.clip.y + c.clip.h; ++y)
    for (int x = c.clip.x; x < c.clip.x + c.clip.w; ++x) {
      const bool inside = covers(c.band, {x + 0.5f, y + 0.5f});
      const auto found = drawn.find({x, y});
      const int times = found == drawn.end() ? 0 : found->second;
      EXPECT_LE(times, 1) << x << "," << y;
      if (inside && times == 0) ++missing;
      if (!inside && times > 0) ++extra;
    }
  // pixels whose centres fall within a rounding error of an edge may go either way
  EXPECT_LE(missing, 2);
  EXPECT_LE(extra, 2);
  // The loop above visits only pixels inside the clip, so anything drawn outside it is caught
  // here.
  for (const auto& [pixel, times] : drawn) {
    EXPECT_GE(pixel.first, c.clip.x);
    EXPECT_LT(pixel.first, c.clip.x + c.clip.w);
    EXPECT_GE(pixel.second, c.clip.y);
    EXPECT_LT(pixel.second, c.clip.y + c.clip.h);
  }
  for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_GE(runs[i].step, runs[i - 1].step) << "in order from the start";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BandRuns,
    ::testing::Values(BandCase{"Upwards", {{20, 90}, {24, 5}, 10, 3, {1, 0, 0, 1}, {1, 0, 0, 0}}, {0, 0, 60, 100}},
                      BandCase{"Downwards", {{24, 5}, {20, 90}, 3, 10, {1, 0, 0, 1}, {1, 0, 0, 0}}, {0, 0, 60, 100}},
                      BandCase{"Leftwards", {{90, 30}, {5, 40}, 12, 4, {0, 1, 0, 1}, {0, 1, 0, 0}}, {0, 0, 100, 60}},
                      BandCase{"Diagonal", {{5, 5}, {70, 60}, 8, 8, {0, 0, 1, 1}, {0, 0, 1, 1}}, {0, 0, 80, 80}},
                      BandCase{
                          "CutByTheClip", {{30, 95}, {40, -20}, 14, 6, {1, 1, 1, 1}, {1, 1, 1, 0}}, {10, 20, 40, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BandRunsColour, RunsStepFromTheStartColourToTheEndColour) {
  const Band band{{10, 0}, {10, 200}, 4, 4, {1, 0, 0, 1}, {1, 0, 0, 0}};
  std::vector<BandRun> runs;
  engine::bandRuns(band, {0, 0, 20, 200}, runs);
  // The band is vertical and 200 pixels long, so it gives one horizontal run per row. Run 100 lies
  // about halfway, where alpha has fallen from 1 to about 0.5, give or take one colour step.
  ASSERT_EQ(runs.size(), 200u);
  EXPECT_EQ(runs.front().step, 0);
  EXPECT_EQ(runs.back().step, engine::kBandColourSteps - 1);
  EXPECT_EQ(engine::bandColour(band, runs.front().step), band.colorFrom);
  EXPECT_EQ(engine::bandColour(band, runs.back().step), band.colorTo);
  EXPECT_NEAR(engine::bandColour(band, runs[100].step).a, 0.5f, 1.0f / engine::kBandColourSteps);
  // Emptied first, so that the check below speaks for the second call alone, whether bandRuns
  // appends or replaces.
  runs.clear();
  engine::bandRuns({{5, 5}, {5, 5}, 4, 4, {1, 1, 1, 1}, {1, 1, 1, 1}}, {0, 0, 20, 20}, runs);
  EXPECT_TRUE(runs.empty()) << "a band of no length covers nothing";
}

}  // namespace
