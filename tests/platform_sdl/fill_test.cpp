/*
 * Checks how meshes are built and cut, mainly by measuring the triangles that remain. applyFill is
 * given a 200 by 100 box and must leave the right share of its area within the expected bounds.
 * The Mesh tests then cover clipping to convex shapes, rounded corners and the special handling of
 * a box cut to a box. Coordinates have y up, and area, lowest and highest supply the measurements.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/fill_region.h"
#include "platform/sdl/mesh.h"

namespace {

using engine::FillMethod;
using engine::FillOrigin;
using engine::FillSpec;
using engine::Mesh;

// Each three vertices form a triangle, and the absolute value makes its turn irrelevant.
// Overlapping triangles count twice, so a mesh that covers a spot twice shows up as too large. An
// empty mesh gives 0.
float area(const Mesh& mesh) {
  float total = 0.0f;
  const auto& v = mesh.vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
    total += 0.5f * std::abs(a.x * b.y - a.y * b.x);
  }
  return total;
}

// An empty mesh returns the starting value of 1e9, which passes any lower bound. The bounds
// therefore prove nothing by themselves, and the area check beside them is what catches a fill
// that shows nothing.
glm::vec2 lowest(const Mesh& mesh) {
  glm::vec2 lo(1e9f);
  for (const auto& v : mesh.vertices()) lo = glm::min(lo, v.position);
  return lo;
}

glm::vec2 highest(const Mesh& mesh) {
  glm::vec2 hi(-1e9f);
  for (const auto& v : mesh.vertices()) hi = glm::max(hi, v.position);
  return hi;
}

// Where the shown part of a 200 × 100 box must lie, and how much of it shows.
struct FillCase {
  const char* name;
  // The limits are those the shown part must not cross. Filling 0.3 from the right gives 200 - 0.3
  // * 200 = 140 as the smallest x.
  FillSpec fill;
  glm::vec2 min;
  glm::vec2 max;
};

class FillShows : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillShows, TheAmountOfTheBoxFromItsOrigin) {
  const FillCase& c = GetParam();
  const glm::vec2 size(200.0f, 100.0f);
  Mesh box;
  box.rect({0.0f, 0.0f}, size, glm::vec4(1.0f));
  const Mesh shown = engine::applyFill(box, c.fill, size);
  // With the method None the amount is ignored, so its row passes 0.2 and still expects the whole
  // box.
  const float expected = c.fill.method == FillMethod::None ? 1.0f : c.fill.amount;
  // RadialLeftEighth shows why the sweep follows the box's proportions: it ends at the upper left
  // corner and leaves a triangle of 0.5 * 100 * 50 = 2500, an eighth of 20000. A true 45 degree
  // ray would leave through the top edge and show 3750.
  EXPECT_NEAR(area(shown), expected * size.x * size.y, 1.0f);
  const glm::vec2 lo = lowest(shown), hi = highest(shown);
  EXPECT_GE(lo.x, c.min.x - 0.01f);
  EXPECT_GE(lo.y, c.min.y - 0.01f);
  EXPECT_LE(hi.x, c.max.x + 0.01f);
  EXPECT_LE(hi.y, c.max.y + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillShows,
    ::testing::Values(
        FillCase{"None", {FillMethod::None, FillOrigin::Left, true, 0.2f}, {0, 0}, {200, 100}},
        FillCase{"HorizontalLeft", {FillMethod::Horizontal, FillOrigin::Left, true, 0.3f}, {0, 0}, {60, 100}},
        FillCase{"HorizontalRight", {FillMethod::Horizontal, FillOrigin::Right, true, 0.3f}, {140, 0}, {200, 100}},
        FillCase{"VerticalBottom", {FillMethod::Vertical, FillOrigin::Bottom, true, 0.25f}, {0, 0}, {200, 25}},
        FillCase{"VerticalTop", {FillMethod::Vertical, FillOrigin::Top, true, 0.25f}, {0, 75}, {200, 100}},
        // a quarter turn clockwise from the top is the upper-right quadrant
        FillCase{"RadialTopClockwise", {FillMethod::Radial, FillOrigin::Top, true, 0.25f}, {100, 50}, {200, 100}},
        FillCase{"RadialTopCounter", {FillMethod::Radial, FillOrigin::Top, false, 0.25f}, {0, 50}, {100, 100}},
        FillCase{"RadialBottomHalf", {FillMethod::Radial, FillOrigin::Bottom, true, 0.5f}, {0, 0}, {100, 100}},
        FillCase{"RadialRightHalf", {FillMethod::Radial, FillOrigin::Right, false, 0.5f}, {0, 50}, {200, 100}},
        // the sweep runs in the box's own proportions, so on whole eighths of
        // a turn (where a square's corners fall) the share shown is the amount
        FillCase{"RadialLeftMost", {FillMethod::Radial, FillOrigin::Left, true, 0.875f}, {0, 0}, {200, 100}},
        FillCase{"RadialLeftEighth", {FillMethod::Radial, FillOrigin::Left, true, 0.125f}, {0, 50}, {100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fill, NothingShowsAtZeroAndAllAtOne) {
  const glm::vec2 size(10.0f, 10.0f);
  Mesh box;
  box.rect({0.0f, 0.0f}, size, glm::vec4(1.0f));
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial}) {
    // An amount of 0 must give no triangles at all, not merely triangles without area.
    EXPECT_TRUE(engine::applyFill(box, {method, FillOrigin::Left, true, 0.0f}, size).empty());
    EXPECT_NEAR(area(engine::applyFill(box, {method, FillOrigin::Left, true, 1.0f}, size)), 100.0f, 1e-3f);
  }
}

TEST(Mesh, ClippingCutsTrianglesAndBlendsTheirColours) {
  Mesh band;
  band.verticalGradient({0.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  // the lower half, given clockwise: either turn must work
  const glm::vec2 lowerHalf[4] = {{-1.0f, -1.0f}, {-1.0f, 5.0f}, {11.0f, 5.0f}, {11.0f, -1.0f}};
  const Mesh cut = band.clippedTo(lowerHalf);
  // The clip shape reaches past the box on the other three sides, so only its edge at y = 5 cuts,
  // leaving 10 * 5 = 50.
  EXPECT_NEAR(area(cut), 50.0f, 1e-3f);
  for (const auto& v : cut.vertices()) {
    EXPECT_LE(v.position.y, 5.0f + 1e-4f);
    EXPECT_NEAR(v.color.r, v.position.y / 10.0f, 1e-4f) << "colour follows the gradient at the cut";
  }
  // This triangle turns counter-clockwise, the opposite of the shape above, and lies wholly
  // outside the band.
  const glm::vec2 elsewhere[3] = {{20.0f, 20.0f}, {30.0f, 20.0f}, {25.0f, 30.0f}};
  EXPECT_TRUE(band.clippedTo(elsewhere).empty());
}

TEST(Mesh, RoundedCornersStayInsideTheirBoxAndNeverPassHalfTheSide) {
  Mesh rounded;
  // The radius of 50 is held to half the shorter side, 10. The arcs are made of straight pieces
  // and so lose a little area, hence the wide tolerance below.
  rounded.roundedRect({0.0f, 0.0f}, {100.0f, 20.0f}, 50.0f, glm::vec4(1.0f));
  EXPECT_EQ(lowest(rounded), glm::vec2(0.0f, 0.0f));
  EXPECT_NEAR(highest(rounded).x, 100.0f, 1e-3f);
  EXPECT_NEAR(highest(rounded).y, 20.0f, 1e-3f);
  // a pill: two half discs of radius 10 and a 80 × 20 middle
  EXPECT_NEAR(area(rounded), 80.0f * 20.0f + 3.14159f * 100.0f, 8.0f);
}

TEST(Mesh, ABoxCutToABoxStaysOneBoxWithItsPictureAndColourFollowingTheCut) {
  // the layout the painter copies as a picture: (min, lower right, max), (min, max, upper left)
  auto isOneBox = [](const Mesh& mesh) {
    const auto& v = mesh.vertices();
    return v.size() == 6 && v[3].position == v[0].position && v[4].position == v[2].position &&
           v[1].position == glm::vec2(v[2].position.x, v[0].position.y) &&
           v[5].position == glm::vec2(v[0].position.x, v[2].position.y);
  };
  Mesh picture;
  picture.texturedRect({0.0f, 0.0f}, {200.0f, 100.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.3f, 0.6f, 0.9f, 0.7f});
  Mesh cut;
  picture.clipToBoxInto({0.0f, 0.0f}, {50.0f, 100.0f}, cut);
  ASSERT_TRUE(isOneBox(cut));
  EXPECT_EQ(cut.vertices()[2].position, glm::vec2(50.0f, 100.0f));
  // The cut at x = 50 of 200 moves the picture coordinate to 50 / 200 = 0.25. The lower edge keeps
  // 1 because picture rows run downwards.
  EXPECT_NEAR(cut.vertices()[2].uv.x, 0.25f, 1e-6f) << "the left quarter of the picture";
  EXPECT_NEAR(cut.vertices()[0].uv.y, 1.0f, 1e-6f);
  // Compared without tolerance: blending two equal colours at a cut can already round, so a box of
  // one colour must keep its exact values.
  for (const auto& v : cut.vertices()) EXPECT_EQ(v.color, glm::vec4(0.3f, 0.6f, 0.9f, 0.7f)) << "exactly one colour";

  Mesh band;
  band.verticalGradient({0.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  Mesh lower;
  band.clipToBoxInto({-5.0f, -5.0f}, {20.0f, 4.0f}, lower);
  ASSERT_TRUE(isOneBox(lower));
  // The box is cut at y = 4 of 10, where a gradient from 0 to 1 has reached 0.4.
  EXPECT_NEAR(lower.vertices()[2].color.r, 0.4f, 1e-5f) << "the gradient at the cut";
  EXPECT_NEAR(area(lower), 40.0f, 1e-3f);

  Mesh outside;
  picture.clipToBoxInto({300.0f, 0.0f}, {400.0f, 100.0f}, outside);
  EXPECT_TRUE(outside.empty());

  // other triangles are cut as any clip cuts them
  Mesh disc;
  disc.circle({0.0f, 0.0f}, 10.0f, glm::vec4(1.0f), 16);
  Mesh half;
  disc.clipToBoxInto({0.0f, -20.0f}, {20.0f, 20.0f}, half);
  const glm::vec2 rightHalf[4] = {{0.0f, -20.0f}, {20.0f, -20.0f}, {20.0f, 20.0f}, {0.0f, 20.0f}};
  // For a mesh that is not a box, both ways of clipping must agree on what remains of the disc.
  EXPECT_NEAR(area(half), area(disc.clippedTo(rightHalf)), 1e-3f);
  EXPECT_GE(lowest(half).x, -1e-4f);
}

}  // namespace
