/*
 * Checks how a 9:16 picture is fitted into a window and how positions are converted between the
 * two. Window positions count y down from the window's top, screen positions count y up from the
 * picture's bottom. toScreen gives nothing for a point on a bar, while toScreenClamped moves it to
 * the nearest edge.
 */
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

#include "tests/case_name.h"

namespace {

using engine::Letterbox;

struct FitCase {
  glm::ivec2 window;
  glm::ivec2 picture;
  glm::ivec2 origin;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

// Sizes and bars are rounded down: 1000 by 1000 gives a width of 562.5, so 562, and a left bar of
// (1000 - 562) / 2 = 219. A window without area still gives a picture of one pixel.
TEST_P(LetterboxFit, PictureIsTheLargestCentredNineBySixteen) {
  const FitCase& c = GetParam();
  const Letterbox box(c.window);
  EXPECT_EQ(box.pictureSize(), c.picture);
  EXPECT_EQ(box.pictureOrigin(), c.origin);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(FitCase{{540, 960}, {540, 960}, {0, 0}},       // exact: no bars
                                           FitCase{{1000, 1000}, {562, 1000}, {219, 0}},  // bars left and right
                                           FitCase{{1920, 1080}, {607, 1080}, {656, 0}},  // a desktop screen
                                           FitCase{{540, 1200}, {540, 960}, {0, 120}},    // bars above and below
                                           FitCase{{541, 960}, {540, 960}, {0, 0}},       // a spare column
                                           FitCase{{1, 1}, {1, 1}, {0, 0}}, FitCase{{0, -5}, {1, 1}, {0, 0}}),
                         [](const testing::TestParamInfo<LetterboxFit::ParamType>& info) {
                           return test_names::numbersName(info.param.window.x, info.param.window.y);
                         });

TEST(Letterbox, BarsAreOutsideAndTheGameSeesYFromTheBottom) {
  const Letterbox box({1000, 1000});
  EXPECT_FALSE(box.toScreen({100.0f, 500.0f})) << "left bar";
  EXPECT_FALSE(box.toScreen({218.5f, 500.0f})) << "last column of the left bar";
  // The picture covers columns 219 to 780, as 219 + 562 = 781 is the first one past it.
  EXPECT_FALSE(box.toScreen({781.5f, 500.0f})) << "first column of the right bar";
  EXPECT_FALSE(box.toScreen({900.0f, 10.0f})) << "right bar";

  auto lowerLeft = box.toScreen({219.5f, 999.5f});
  ASSERT_TRUE(lowerLeft);
  // x is 219.5 - 219 and y is 1000 - 999.5.
  EXPECT_EQ(*lowerLeft, glm::vec2(0.5f, 0.5f));
  auto upperRight = box.toScreen({780.5f, 0.5f});
  ASSERT_TRUE(upperRight);
  EXPECT_EQ(*upperRight, glm::vec2(561.5f, 999.5f));
}

TEST(Letterbox, WindowAndScreenPositionsConvertBothWays) {
  const Letterbox box({540, 1200});
  for (glm::vec2 screen : {glm::vec2(0.5f), glm::vec2(270.0f, 480.0f), glm::vec2(539.5f, 959.5f)}) {
    auto back = box.toScreen(box.toWindow(screen));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, screen);
  }
  EXPECT_EQ(box.toWindow({0.0f, 960.0f}), glm::vec2(0.0f, 120.0f)) << "the picture's top edge sits under the top bar";
}

TEST(Letterbox, ClampedPositionsStopAtThePictureEdge) {
  const Letterbox box({1000, 1000});
  EXPECT_EQ(box.toScreenClamped({0.0f, 250.0f}), glm::vec2(0.0f, 750.0f));
  // Clamping reaches the edge itself, 562, and not just the centre of the last pixel, 561.5.
  EXPECT_EQ(box.toScreenClamped({2000.0f, -40.0f}), glm::vec2(562.0f, 1000.0f));
  EXPECT_EQ(box.toScreenClamped({300.0f, 400.0f}), *box.toScreen({300.0f, 400.0f}));
}

}  // namespace
