/*
 * Draws small worlds through the SDL platform, saves screenshots and checks single pixels in them.
 * The tests cover an ordinary window, the offscreen surface that must match it exactly, resizing,
 * and the shape and colour of particles. Each works in its own temporary folder from the fixture.
 * World and interface positions have y up while picture rows count down, so expected positions are
 * flipped before a pixel is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/fx/particle_effect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/text_cache.h"
#include "sdl_test_env.h"
#include "small_world.h"

namespace {

using sdl_test::SmallWorld;

class DrawingTest : public ::testing::Test {
 protected:
  // Drivers are chosen before the test body runs, because SDL reads its driver settings when its
  // subsystems start.
  void SetUp() override {
    sdl_test::chooseDrivers();
    folder_ = sdl_test::tempFolder("drawing");
  }
  // GoogleTest also calls this after a failed ASSERT has left the test body, so the pictures are
  // removed then too.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(DrawingTest, ScreenshotAfterTheLastFrameShowsSceneAndInterface) {
  SmallWorld small;
  engine::WindowOptions options;
  options.frames = 120;
  options.fixedStep = 1.0 / 60.0;
  options.screenshotFile = file("frame120.png");
  ASSERT_EQ(engine::runWindowed(small.world, options), 0);
  EXPECT_EQ(small.world.time().frameCount, 120u);

  sdl_test::Picture shot(options.screenshotFile);
  ASSERT_TRUE(shot.loaded());
  ASSERT_EQ(shot.size(), glm::ivec2(540, 960));
  EXPECT_GE(shot.distinctColors(), 5u);

  // the panel's own rect, from screen pixels (y up) to the picture's rows (y down)
  const engine::RectF rect = small.panel->screenRect();
  const glm::ivec2 inside(static_cast<int>(rect.center().x), static_cast<int>(960 - rect.center().y));
  EXPECT_EQ(shot.at(inside.x, inside.y), glm::ivec4(0, 255, 0, 255));
  const glm::ivec2 beside(static_cast<int>(rect.max().x) + 10, inside.y);
  EXPECT_EQ(shot.at(beside.x, beside.y), glm::ivec4(26, 26, 77, 255)) << "the camera's background";
  EXPECT_EQ(shot.at(270, 480), glm::ivec4(255, 128, 0, 255)) << "the disc at the scene's origin";

  // the score text: white pixels somewhere in its rect, none outside the text's rows
  const engine::RectF textRect = small.score->object().getComponent<engine::UiRect>()->screenRect();
  int white = 0;
  // The flip swaps the limits: the rect's upper edge, max().y, gives the first row and min().y the
  // end. Only pure white counts, so the blended pixels at the edges of the letters are left out of
  // the total.
  for (int y = static_cast<int>(960 - textRect.max().y); y < static_cast<int>(960 - textRect.min().y); ++y)
    for (int x = static_cast<int>(textRect.min().x); x < static_cast<int>(textRect.max().x); ++x)
      if (shot.at(x, y) == glm::ivec4(255, 255, 255, 255)) ++white;
  EXPECT_GT(white, 200);
}

TEST_F(DrawingTest, OffscreenDrawingMatchesTheWindowAndNeedsNoDevices) {
  // Each call builds a fresh world and runs it for the same 20 fixed steps, so the two pictures
  // can differ only through the way they were drawn.
  auto shoot = [&](bool offscreen, const std::string& path, std::vector<std::string>& log) {
    SmallWorld small;
    engine::WindowOptions options;
    options.frames = 20;
    options.fixedStep = 1.0 / 60.0;
    options.offscreen = offscreen;
    options.screenshotFile = path;
    EXPECT_EQ(engine::runWindowed(small.world, options), 0);
    log = small.world.log().captured();
  };
  std::vector<std::string> windowLog, memoryLog;
  shoot(false, file("window.png"), windowLog);
  {
    // no video driver at all, and a sound driver that would fail
    sdl_test::ScopedEnv video("SDL_VIDEODRIVER", "no-such-video");
    // Both overrides belong to the offscreen run alone: the window picture is taken before this
    // block, since it needs a working video driver.
    sdl_test::ScopedEnv audio("SDL_AUDIODRIVER", "no-such-audio");
    shoot(true, file("memory.png"), memoryLog);
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(memoryLog.empty()) << memoryLog.front();

  sdl_test::Picture window(file("window.png")), memory(file("memory.png"));
  ASSERT_TRUE(window.loaded());
  ASSERT_TRUE(memory.loaded());
  ASSERT_EQ(memory.size(), window.size());
  int differing = 0;
  int worst = 0;
  // The box of differing pixels starts inside out, so the first difference sets both corners. It
  // serves the failure message, to show where the pictures part.
  glm::ivec2 lo(100000), hi(-1);
  for (int y = 0; y < window.size().y; ++y)
    for (int x = 0; x < window.size().x; ++x) {
      const glm::ivec4 d = glm::abs(window.at(x, y) - memory.at(x, y));
      if (d != glm::ivec4(0)) {
        ++differing;
        lo = glm::min(lo, glm::ivec2(x, y));
        hi = glm::max(hi, glm::ivec2(x, y));
        worst = std::max({worst, d.r, d.g, d.b, d.a});
      }
    }
  EXPECT_EQ(differing, 0) << "worst " << worst << " in " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
}

TEST_F(DrawingTest, AnOffscreenSurfaceCanBeResized) {
  SmallWorld small;
  engine::WindowOptions options;
  options.offscreen = true;
  engine::SdlPlatform platform(options);
  ASSERT_TRUE(platform.ready()) << platform.error();
  platform.resize({1080, 1000});
  // Both the new size and the screenshot request must be in place before frame(), which draws the
  // picture that is saved.
  platform.screenshotNextFrame(file("resized.png"));
  platform.frame(small.world, 1.0 / 60.0);
  // The view keeps its 540 to 960 shape: 1000 rows allow 1000 * 540 / 960 = 562.5 columns, cut to
  // 562. That leaves about 259 columns on each side of the 1080, so x = 100 falls in a bar.
  EXPECT_EQ(small.world.input().screenSize(), glm::ivec2(562, 1000));
  sdl_test::Picture picture(file("resized.png"));
  ASSERT_EQ(picture.size(), glm::ivec2(1080, 1000));
  EXPECT_EQ(picture.at(540, 500), glm::ivec4(255, 128, 0, 255)) << "the disc in the middle";
  EXPECT_EQ(picture.at(100, 500), glm::ivec4(0, 0, 0, 255)) << "a bar";
  const engine::TextTexture* text = platform.texts().line("after", 20, false, glm::vec4(1.0f));
  EXPECT_NE(text, nullptr) << "texts work on the new surface";
}

TEST_F(DrawingTest, ParticlesAreRoundDotsInTheirOwnColours) {
  // two still sparks beside the disc: one large enough to be round, one a
  // speck; an orange disc sits at the origin
  SmallWorld small;
  auto spark = [&](const char* name, glm::vec3 at, float size, glm::vec4 color) {
    engine::Object& object = small.world.createObject(name);
    object.transform().setPosition(at);
    engine::ParticleEffectDef def;
    def.startSize = size;
    // No speed, no fading and a lifetime far beyond the three frames drawn keep the single
    // particle in place at full colour, so exact pixels can be compared.
    def.startSpeed = 0.0f;
    def.startColor = color;
    def.lifetime = 100.0f;
    def.duration = 100.0f;
    def.burstCount = 1;
    def.fadeOut = false;
    object.addComponent<engine::ParticleEffect>(def);
  };
  // 96 pixels to the unit at 540x960 (a camera of size 5)
  spark("Round", {-2.0f, 2.0f, 0.0f}, 0.5f, {0.2f, 0.4f, 1.0f, 1.0f});
  // 0.03 units make 0.03 * 96 = 2.88 pixels, which puts the speck below the four-pixel limit for
  // round dots.
  spark("Speck", {2.0f, 2.0f, 0.0f}, 0.03f, {1.0f, 1.0f, 0.0f, 1.0f});
  engine::WindowOptions options;
  options.frames = 3;
  options.fixedStep = 1.0 / 60.0;
  options.offscreen = true;
  options.screenshotFile = file("sparks.png");
  ASSERT_EQ(engine::runWindowed(small.world, options), 0);
  sdl_test::Picture shot(options.screenshotFile);
  ASSERT_TRUE(shot.loaded());
  const glm::ivec4 background(26, 26, 77, 255);
  // Two units are 2 * 96 = 192 pixels from the centre at (270, 480), and up in the world means a
  // smaller row.
  const glm::ivec2 round(270 - 192, 480 - 192), speck(270 + 192, 480 - 192);
  EXPECT_EQ(shot.at(round.x, round.y), glm::ivec4(51, 102, 255, 255)) << "the tint, at the centre";
  EXPECT_EQ(shot.at(round.x + 20, round.y), glm::ivec4(51, 102, 255, 255)) << "inside its 24-pixel radius";
  // the corners of the dot's square are outside the disc
  EXPECT_EQ(shot.at(round.x + 21, round.y + 21), background);
  EXPECT_EQ(shot.at(round.x - 22, round.y - 22), background);
  EXPECT_EQ(shot.at(round.x + 30, round.y), background);
  // a speck under four pixels across is a square of its colour
  EXPECT_EQ(shot.at(speck.x, speck.y), glm::ivec4(255, 255, 0, 255));
  EXPECT_EQ(shot.at(speck.x + 3, speck.y), background);
  EXPECT_EQ(shot.at(270, 480), glm::ivec4(255, 128, 0, 255)) << "the disc under them is untouched";
}

}  // namespace
