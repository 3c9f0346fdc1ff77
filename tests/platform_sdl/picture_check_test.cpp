// The gallery's check of a picture: readable, its size, how much of it is one colour.

#include "platform/sdl/picture_check.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Gives each test a temporary folder named after the process id, so that test programs running
// side by side do not share files.
class PictureCheckTest : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// A 10x20 PNG of one colour with `marked` pixels of another in its first row.
  std::string png(const std::string& name, int marked) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 10, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 20, 30, 60, 255));
    // The row is ten pixels wide and SDL clips a fill to the surface, so a larger count would
    // still mark only ten.
    SDL_Rect row{0, 0, marked, 1};
    if (marked > 0) SDL_FillRect(surface, &row, SDL_MapRGBA(surface->format, 250, 200, 40, 255));
    const std::string path = (dir_ / name).string();
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // that returns a string.
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    return path;
  }

  // The lambda runs as the fixture is built, so the folder exists before the test body writes to
  // it.
  std::filesystem::path dir_ = [] {
    auto made = std::filesystem::temp_directory_path() / ("picture-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
};

TEST_F(PictureCheckTest, MeasuresSizeAndTheShareOfTheCommonestColour) {
  // The picture has 200 pixels; marking ten leaves 190 of the main colour, a share of 0.95.
  const struct {
    int marked;
    double share;
  } cases[] = {{0, 1.0}, {1, 199.0 / 200.0}, {10, 190.0 / 200.0}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.marked);
    const engine::PictureCheck check =
        engine::checkPicture(png("p" + std::to_string(each.marked) + ".png", each.marked));
    ASSERT_TRUE(check.readable) << check.whyNot;
    EXPECT_EQ(check.width, 10);
    EXPECT_EQ(check.height, 20);
    EXPECT_DOUBLE_EQ(check.commonestShare, each.share);
  }
}

TEST_F(PictureCheckTest, AMissingOrBrokenFileIsNotReadableAndSaysWhy) {
  const std::string broken = (dir_ / "broken.png").string();
  std::FILE* file = std::fopen(broken.c_str(), "wb");
  // The text begins with the PNG signature, so looking at the first bytes is not enough to turn
  // this file down; reading the picture has to fail.
  std::fputs("\x89PNG\r\n\x1a\n not a picture after all", file);
  std::fclose(file);
  for (const std::string& path : {(dir_ / "missing.png").string(), broken}) {
    SCOPED_TRACE(path);
    const engine::PictureCheck check = engine::checkPicture(path);
    EXPECT_FALSE(check.readable);
    EXPECT_FALSE(check.whyNot.empty());
  }
}

}  // namespace
