// The drawing benchmark measures the picture a player sees: the frame it
// draws is the game's own screenshot of the same moment, pixel for pixel, at
// the window's default size and at full size.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "bench/level_play.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "platform/sdl/sdl_window.h"
#include "run_binary.h"

namespace {

// Ten seconds in: shots, beams and pop-ups on the screen, and soon enough
// that the test stays short.
constexpr int kFrame = 600;
// Only the frame compared is drawn, where the game drew every one before it:
// what a frame shows must not depend on the frames drawn before it.
constexpr int kDrawnBefore = 1;

struct Size {
  int width;
  int height;
};
void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class BenchFrame : public testing::TestWithParam<Size> {
 protected:
  void TearDown() override {
    engine::SavedState::Close();
    game::resetSharedRunFlags();
  }
};

SDL_Surface* loadRgba(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

TEST_P(BenchFrame, DrawsTheGamesOwnScreenshotOfTheSameMoment) {
  const Size size = GetParam();
  const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
  e2e::TempDir dir;
  const std::string gameShot = (dir / "game.png").string();
  const std::string benchShot = (dir / "bench.png").string();
  auto result = e2e::runGame({"--headless", "--quiet", "--bot", "--scene", "Level21", "--window", window, "--frames",
                              std::to_string(kFrame), "--screenshot", gameShot, "--data-dir", (dir / "data").string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;

  engine::WindowOptions options;
  options.size = {size.width, size.height};
  options.offscreen = true;
  options.vsync = false;
  engine::SdlPlatform platform(options);
  ASSERT_TRUE(platform.ready()) << platform.error();
  {
    bench::LevelPlay play("Level21");
    for (int frame = 1; frame <= kFrame; ++frame) {
      if (frame == kFrame) platform.screenshotNextFrame(benchShot);
      play.frame(&platform, frame > kFrame - kDrawnBefore ? &platform : nullptr);
    }
  }
  ASSERT_EQ(platform.screenshotsWritten(), 1u) << platform.screenshotError();

  SDL_Surface* game = loadRgba(gameShot);
  SDL_Surface* drawn = loadRgba(benchShot);
  ASSERT_NE(game, nullptr) << IMG_GetError();
  ASSERT_NE(drawn, nullptr) << IMG_GetError();
  EXPECT_EQ(drawn->w, game->w);
  EXPECT_EQ(drawn->h, game->h);
  std::int64_t differing = 0;
  if (drawn->w == game->w && drawn->h == game->h) {
    for (int y = 0; y < game->h; ++y) {
      const auto* a = static_cast<const Uint32*>(game->pixels) + y * game->pitch / 4;
      const auto* b = static_cast<const Uint32*>(drawn->pixels) + y * drawn->pitch / 4;
      for (int x = 0; x < game->w; ++x) differing += a[x] != b[x];
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of " << window << " that differ from the game's screenshot";
  SDL_FreeSurface(game);
  SDL_FreeSurface(drawn);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, BenchFrame, testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
