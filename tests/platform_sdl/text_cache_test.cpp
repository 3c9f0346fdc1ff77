/*
 * Pins down when a text cache makes a texture, hands one back, frees it or returns null. Lines are
 * requested from a cache built on a software renderer, and the outcome is read from the returned
 * entry, from textureCount (held now) and from texturesMade (a running total that freeing does not
 * lower). Age is counted in endFrame calls, so no test has to wait. The outline test goes on to
 * pixels, comparing two ways of drawing the same rimmed line.
 */
#include "platform/sdl/text_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdl/painter.h"

namespace {

using engine::FontFiles;
using engine::TextCache;

// Text textures need a renderer; one drawing into memory needs no video driver.
class TextCacheTest : public ::testing::Test {
 protected:
  TextCacheTest() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    log_.setEchoToStderr(false);
    log_.setCapture(true);
  }
  // Runs after the test body's locals are gone, so a cache built on renderer_ goes before it. The
  // renderer draws into surface_, so the surface is freed last.
  ~TextCacheTest() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  engine::Log log_;
};

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST_F(TextCacheTest, TheSameLineIsMadeOnceAndReused) {
  TextCache cache(renderer_, FontFiles{});
  const engine::TextTexture* first = cache.line("Score 12", 40, false, kWhite);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->size.x, 40);
  EXPECT_GT(first->size.y, 20);
  const engine::TextTexture* again = cache.line("Score 12", 40, false, kWhite);
  EXPECT_EQ(again->texture, first->texture);
  EXPECT_EQ(cache.textureCount(), 1u);
  EXPECT_EQ(cache.texturesMade(), 1u);

  // alpha is applied when drawing, so a fade reuses the texture too
  EXPECT_EQ(cache.line("Score 12", 40, false, {1.0f, 1.0f, 1.0f, 0.3f})->texture, first->texture);
  EXPECT_EQ(cache.texturesMade(), 1u);
}

TEST_F(TextCacheTest, AnyOtherPartOfTheKeyMakesANewTexture) {
  TextCache cache(renderer_, FontFiles{});
  cache.line("Score 12", 40, false, kWhite);
  cache.line("Score 13", 40, false, kWhite);
  cache.line("Score 12", 41, false, kWhite);
  cache.line("Score 12", 40, true, kWhite);
  cache.line("Score 12", 40, false, kRed);
  // One base line plus one change each of text, size, bold and colour: 1 + 4 = 5.
  EXPECT_EQ(cache.textureCount(), 5u);
  EXPECT_EQ(cache.line("", 40, false, kWhite), nullptr);
  EXPECT_EQ(cache.line("x", 0, false, kWhite), nullptr);
  EXPECT_EQ(cache.textureCount(), 5u);
}

TEST_F(TextCacheTest, LinesNotUsedLatelyAreFreed) {
  TextCache cache(renderer_, FontFiles{});
  cache.line("old", 30, false, kWhite);
  cache.line("kept", 30, false, kWhite);
  // Asking for "kept" in each frame renews its age, while "old" was last used before the first
  // endFrame. After kKeepFrames passes "old" is at the limit but not over it; the one further
  // endFrame below frees it.
  for (std::uint64_t frame = 0; frame < TextCache::kKeepFrames; ++frame) {
    cache.line("kept", 30, false, kWhite);
    cache.endFrame();
  }
  EXPECT_EQ(cache.textureCount(), 2u) << "unused for exactly the keep time: still there";
  cache.line("kept", 30, false, kWhite);
  cache.endFrame();
  EXPECT_EQ(cache.textureCount(), 1u);
  cache.line("old", 30, false, kWhite);
  EXPECT_EQ(cache.texturesMade(), 3u) << "a freed line is made again when it comes back";
}

TEST_F(TextCacheTest, AFreedLinesEntryServesTheNextNewLine) {
  TextCache cache(renderer_, FontFiles{});
  const engine::TextTexture* gone = cache.line("old", 30, false, kWhite);
  ASSERT_NE(gone, nullptr);
  // Copied now, because the entry behind gone is later handed to another line.
  const int oldWidth = gone->size.x;
  // The <= ends kKeepFrames + 1 frames, one more than an unused line survives.
  for (std::uint64_t frame = 0; frame <= TextCache::kKeepFrames; ++frame) cache.endFrame();
  ASSERT_EQ(cache.textureCount(), 0u);
  // the new line takes the freed entry: found by its own text, not the old one's
  const engine::TextTexture* longer = cache.line("a much longer line than that", 30, true, kRed);
  ASSERT_NE(longer, nullptr);
  EXPECT_GT(longer->size.x, 3 * oldWidth);
  EXPECT_EQ(cache.line("a much longer line than that", 30, true, kRed), longer);
  EXPECT_EQ(cache.texturesMade(), 2u);
  const engine::TextTexture* back = cache.line("old", 30, false, kWhite);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->size.x, oldWidth);
  EXPECT_EQ(cache.texturesMade(), 3u) << "the old line is made anew";
  EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(TextCacheTest, AMissingFontIsReportedOnceByFileAndDrawsNothing) {
  TextCache cache(renderer_, FontFiles{"/no/such/Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  cache.setLog(&log_);
  // Two sizes and the lineHeight call need the same missing file, yet one message is logged:
  // reporting goes by file, not by request.
  EXPECT_EQ(cache.line("Play", 40, false, kWhite), nullptr);
  EXPECT_EQ(cache.line("Play", 60, false, kWhite), nullptr);
  // Without a font the height falls back to the requested size.
  EXPECT_EQ(cache.lineHeight(40, false), 40);
  EXPECT_NE(cache.line("Play", 40, true, kWhite), nullptr) << "the bold file is there";
  ASSERT_EQ(log_.captured().size(), 1u);
  EXPECT_NE(log_.captured()[0].find("/no/such/Regular.ttf"), std::string::npos);
}

TEST_F(TextCacheTest, AnOutlinedLineShowsWhatItsRimsAndTheLineDrawnInTurnWould) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 160, 80, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  TextCache cache(renderer, FontFiles{});
  const glm::vec4 rim{0.0f, 0.0f, 0.0f, 0.8f};
  const glm::ivec2 offset{2, 3};
  const engine::TextTexture* plain = cache.line("Fire 7", 40, true, kWhite);
  const engine::TextTexture* rimLine = cache.line("Fire 7", 40, true, {0.0f, 0.0f, 0.0f, 1.0f});
  const engine::TextTexture* outlined = cache.outlined("Fire 7", 40, true, kWhite, rim, offset);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(outlined, nullptr);
  // The rim reaches 2 pixels to each side and 3 up and down, so the texture grows by 4 by 6.
  EXPECT_EQ(outlined->size, plain->size + 2 * offset);
  EXPECT_EQ(cache.outlined("Fire 7", 40, true, kWhite, rim, offset), outlined);
  EXPECT_EQ(cache.outlined("Fire 7", 40, true, kWhite, {0.0f, 0.0f, 0.0f, 0.0f}, offset), plain)
      << "a rim that shows nothing is the plain line";

  auto shoot = [&](auto&& draw) {
    SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
    SDL_RenderClear(renderer);
    draw();
    std::vector<Uint8> pixels(160 * 80 * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 160 * 4);
    return pixels;
  };
  engine::Painter painter(renderer);
  const float x = 10.0f, y = 10.0f;
  const glm::vec2 size(plain->size);
  // The reference picture: four rim copies, then the line over them. Where copies overlap their
  // alpha builds up (two layers of 0.8 cover 0.96), and the outlined texture has to match that.
  const std::vector<Uint8> inTurn = shoot([&] {
    for (const glm::vec2 o : {glm::vec2(offset.x, offset.y), glm::vec2(offset.x, -offset.y),
                              glm::vec2(-offset.x, offset.y), glm::vec2(-offset.x, -offset.y)})
      painter.draw(rimLine->texture, {x + o.x, y + o.y, size.x, size.y}, {1.0f, 1.0f, 1.0f, rim.a});
    painter.draw(plain->texture, {x, y, size.x, size.y}, kWhite);
  });
  // Moved back by the offset, to (8, 7), so that the text inside the larger texture lands at (10,
  // 10) as before.
  const std::vector<Uint8> once = shoot([&] {
    painter.draw(
        outlined->texture,
        {x - offset.x, y - offset.y, static_cast<float>(outlined->size.x), static_cast<float>(outlined->size.y)},
        kWhite);
  });
  int worst = 0, changed = 0;
  for (std::size_t i = 0; i < once.size(); ++i) {
    worst = std::max(worst, std::abs(once[i] - inTurn[i]));
    // Every fourth byte is red, 40 in the background. Counting the changed ones keeps two blank
    // pictures from passing as equal.
    if (i % 4 == 0 && inTurn[i] != 40) ++changed;
  }
  EXPECT_GT(changed, 300) << "the line and its rim show";
  // Blending in a different order rounds differently, hence the small tolerance per channel.
  EXPECT_LE(worst, 3);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
