/*
 * Checks radialShare(), which cuts a radial fill into pixel rectangles to copy, against the exact
 * shape given by fillPieces(). The parameterised test marks every pixel the rectangles cover and
 * compares it with shown() at the pixel's centre; a separate test takes the fills that need no
 * cutting and one made of whole quarters.
 */
#include "platform/sdl/radial_share.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "convex.h"

namespace {

using engine::CopyPiece;
using engine::FillMethod;
using engine::FillOrigin;
using engine::FillSpec;

// whether a point of the box (y up) lies in one of the convex pieces the fill shows
bool shown(const FillSpec& fill, glm::vec2 size, glm::vec2 point) {
  const engine::FillPieces pieces = engine::fillPieces(fill, size);
  for (int p = 0; p < pieces.count; ++p)
    if (sdl_test::insideConvex(
            std::span(pieces.pieces[p].corners.data(), static_cast<std::size_t>(pieces.pieces[p].count)), point))
      return true;
  return false;
}

// GoogleTest builds the test's name from the name field, so it must be unique and hold only
// letters, digits and underscores.
struct ShareCase {
  const char* name;
  FillSpec fill;
  glm::ivec2 size;
};

class RadialShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(RadialShare, CopiesThePixelsTheSweepShowsOnceEachAndNothingElse) {
  const ShareCase& c = GetParam();
  // The corner is away from zero so that mixing up texture and window coordinates shows: the
  // target (30, 40) must come from the source (0, 0).
  const SDL_Rect area{30, 40, c.size.x, c.size.y};
  std::vector<CopyPiece> pieces;
  engine::radialShare(c.fill, area, pieces);
  std::map<std::pair<int, int>, int> drawn;
  for (const CopyPiece& piece : pieces) {
    EXPECT_EQ(piece.source.w, piece.target.w);
    EXPECT_EQ(piece.source.h, piece.target.h);
    EXPECT_EQ(piece.target.x - area.x, piece.source.x) << "the texture at its own place";
    EXPECT_EQ(piece.target.y - area.y, piece.source.y);
    for (int y = piece.target.y; y < piece.target.y + piece.target.h; ++y)
      for (int x = piece.target.x; x < piece.target.x + piece.target.w; ++x) ++drawn[{x, y}];
  }
  int wrong = 0;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      // Rows count down from the top but the fill's y goes up: with a height of 85, row 0 has its
      // centre at 84.5 and row 84 at 0.5.
      const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(area.h - y) - 0.5f);
      const auto found = drawn.find({area.x + x, area.y + y});
      const int times = found == drawn.end() ? 0 : found->second;
      EXPECT_LE(times, 1);
      if ((times > 0) != shown(c.fill, glm::vec2(c.size), centre)) ++wrong;
    }
  // pixels whose centres lie on the sweep's edge may go either way
  EXPECT_LE(wrong, c.size.x / 8 + 1);
  // At most three whole quarters, plus one strip for each row of the quarter the edge crosses: for
  // a height of 85 that is 3 + 42 + 1 = 46.
  EXPECT_LE(pieces.size(), static_cast<std::size_t>(3 + c.size.y / 2 + 1)) << "whole quarters go in one piece";
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, RadialShare,
    ::testing::Values(ShareCase{"TopClockwiseTenth", {FillMethod::Radial, FillOrigin::Top, true, 0.1f}, {85, 85}},
                      ShareCase{"TopClockwiseMost", {FillMethod::Radial, FillOrigin::Top, true, 0.9f}, {85, 85}},
                      ShareCase{"TopCounterHalf", {FillMethod::Radial, FillOrigin::Top, false, 0.5f}, {64, 64}},
                      ShareCase{"LeftClockwise", {FillMethod::Radial, FillOrigin::Left, true, 0.37f}, {120, 60}},
                      ShareCase{"BottomCounter", {FillMethod::Radial, FillOrigin::Bottom, false, 0.62f}, {51, 77}},
                      ShareCase{"RightClockwise", {FillMethod::Radial, FillOrigin::Right, true, 0.81f}, {170, 170}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RadialShareEnds, NothingToCopyWhenNoneOrAllShowsOrTheFillIsNotRadial) {
  std::vector<CopyPiece> pieces;
  const SDL_Rect area{0, 0, 40, 40};
  engine::radialShare({FillMethod::Radial, FillOrigin::Top, true, 0.0f}, area, pieces);
  engine::radialShare({FillMethod::Radial, FillOrigin::Top, true, 1.0f}, area, pieces);
  engine::radialShare({FillMethod::Horizontal, FillOrigin::Left, true, 0.5f}, area, pieces);
  EXPECT_TRUE(pieces.empty());
  // 0.75 of a turn ends exactly between two quarters, so no quarter is cut into strips.
  engine::radialShare({FillMethod::Radial, FillOrigin::Top, true, 0.75f}, area, pieces);
  EXPECT_EQ(pieces.size(), 3u) << "three whole quarters";
}

}  // namespace
