#include "platform/sdl/painter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Mesh;
using engine::Painter;

// A surface in the window's format and SDL's software renderer drawing into
// it, both released however the test ends.
struct SoftwareCanvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SoftwareCanvas(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
  ~SoftwareCanvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// A pixel of a 32-bit canvas as stored, its unused top byte included.
Uint32 storedPixel(const SDL_Surface* surface, int x, int y) {
  return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
}

// How many levels apart two pixels are in the channel where they are furthest apart.
int levelsApart(Uint32 p, Uint32 q) {
  int most = 0;
  for (int shift : {0, 8, 16})
    most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
  return most;
}

// The window's own format, as the offscreen game draws into it.
class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer_, 200, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  void TearDown() override {
    if (texture_) SDL_DestroyTexture(texture_);
  }
  SDL_Color pixel(int x, int y) {
    Uint32 value = 0;
    const SDL_Rect at{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGB888, &value, 4);
    return {static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value), 255};
  }
  /// A texture of one colour, blended or copied as it is.
  SDL_Texture* plainTexture(SDL_Color color, SDL_BlendMode mode) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
    const Uint8 pixels[16] = {color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a,
                              color.r, color.g, color.b, color.a, color.r, color.g, color.b, color.a};
    SDL_UpdateTexture(texture_, nullptr, pixels, 8);
    SDL_SetTextureBlendMode(texture_, mode);
    return texture_;
  }

  SoftwareCanvas canvas_{8, 8};
  SDL_Renderer* renderer_ = canvas_.renderer;
  SDL_Texture* texture_ = nullptr;
};

void expectColour(SDL_Color got, int r, int g, int b) {
  EXPECT_NEAR(got.r, r, 1);
  EXPECT_NEAR(got.g, g, 1);
  EXPECT_NEAR(got.b, b, 1);
}

TEST_F(PainterTest, OpaqueFillsReplaceAndTranslucentOnesDrawnAfterThemStillMix) {
  // a fill as a box and as a mesh box, opaque first, then half-transparent blue over half of it
  struct Case {
    const char* name;
    bool asMesh;
  };
  for (const Case& c : {Case{"box", false}, Case{"mesh", true}}) {
    SCOPED_TRACE(c.name);
    SDL_SetRenderDrawColor(renderer_, 200, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Painter painter(renderer_);
    if (c.asMesh) {
      Mesh opaque, translucent;
      opaque.rect({0.0f, 0.0f}, {8.0f, 8.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
      translucent.rect({0.0f, 0.0f}, {4.0f, 8.0f}, {0.0f, 0.0f, 1.0f, 0.5f});
      painter.draw(opaque);
      painter.draw(translucent);
    } else {
      painter.fill({0, 0, 8, 8}, {0.0f, 1.0f, 0.0f, 1.0f});
      painter.fill({0, 0, 4, 8}, {0.0f, 0.0f, 1.0f, 0.5f});
    }
    expectColour(pixel(6, 3), 0, 255, 0);
    expectColour(pixel(1, 3), 0, 127, 128);
  }
}

TEST_F(PainterTest, AFillOrBlendedCopyAtAlphaZeroLeavesThePixelsButAnUnblendedCopyStillGoes) {
  Painter painter(renderer_);
  painter.fill({0, 0, 8, 8}, {0.0f, 1.0f, 0.0f, 0.0f});
  expectColour(pixel(3, 3), 200, 0, 0);

  painter.draw(plainTexture({0, 0, 255, 255}, SDL_BLENDMODE_BLEND), {0.0f, 0.0f, 8.0f, 8.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
  expectColour(pixel(3, 3), 200, 0, 0);
  SDL_DestroyTexture(texture_);

  // SDL copies an unblended texture whatever its alpha: skipping it would change the picture
  painter.draw(plainTexture({0, 0, 255, 255}, SDL_BLENDMODE_NONE), {0.0f, 0.0f, 8.0f, 8.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
  expectColour(pixel(3, 3), 0, 0, 255);
}

TEST_F(PainterTest, ACopyAFractionOffItsPictureSizeGoesAtThatSizeAndAScaledOneCutAtTheEdge) {
  Painter painter(renderer_);
  // a 4-pixel picture over a box 4.6 pixels wide: drawn 4 wide about the same centre, unscaled
  SDL_Texture* blue = plainTexture({0, 0, 255, 255}, SDL_BLENDMODE_NONE);
  SDL_Texture* quad = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
  const Uint8 white[64] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  SDL_UpdateTexture(quad, nullptr, white, 16);
  Mesh box;
  box.texturedRect({1.2f, 1.0f}, {5.8f, 5.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f));
  painter.draw(box, quad);
  SDL_DestroyTexture(quad);
  // four pixels, not five: 2 to 5
  for (int x : {0, 1, 6}) expectColour(pixel(x, 2), 200, 0, 0);
  for (int x = 2; x < 6; ++x) expectColour(pixel(x, 2), 255, 255, 255);

  // the 2-pixel blue picture scaled to 6 pixels, half of it past the left edge
  SDL_SetRenderDrawColor(renderer_, 200, 0, 0, 255);
  SDL_RenderClear(renderer_);
  painter.draw(blue, {-3.0f, 0.0f, 6.0f, 6.0f}, glm::vec4(1.0f));
  for (int x = 0; x < 3; ++x) expectColour(pixel(x, 3), 0, 0, 255);
  expectColour(pixel(3, 3), 200, 0, 0);
  expectColour(pixel(1, 6), 200, 0, 0);
}

// Large opaque fills go as copies of a strip of their colour: the pixels must
// be SDL's own fill's, whatever the box's size, the clip and the number of
// colours (more than the strips kept, so some are recoloured in place).
TEST(PainterFills, AsStripCopiesGiveSDLsOwnFillPixelForPixel) {
  constexpr int kWidth = 301, kHeight = 203;
  SoftwareCanvas drawnCanvas(kWidth, kHeight), expectedCanvas(kWidth, kHeight);
  SDL_Surface* drawn = drawnCanvas.surface;
  SDL_Surface* expected = expectedCanvas.surface;
  SDL_Renderer* renderer = drawnCanvas.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    Painter painter(renderer, SDL_PIXELFORMAT_RGB888);
    struct Fill {
      SDL_Rect box;
      SDL_Color colour;
      bool clipped;
    };
    const SDL_Rect clip{10, 7, 250, 150};
    const Fill fills[] = {
        {{0, 0, kWidth, kHeight}, {20, 40, 90, 255}, false},  // the whole surface
        {{3, 5, 33, 140}, {200, 10, 10, 255}, false},         // just wide enough, taller than a strip
        {{-20, -9, 400, 90}, {1, 2, 3, 255}, true},           // past every edge, under a clip
        {{40, 60, 31, 20}, {9, 9, 9, 255}, false},            // too narrow: SDL's fill
    };
    for (int round = 0; round < 3; ++round)
      for (const Fill& fill : fills) {
        // a new colour each round: more colours than strips are kept
        SDL_Color colour = fill.colour;
        colour.g = static_cast<Uint8>(colour.g + 50 * round);
        const SDL_Rect* cut = fill.clipped ? &clip : nullptr;
        painter.clipTo(cut);
        painter.fill(fill.box, {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f});
        SDL_SetClipRect(expected, cut);
        SDL_FillRect(expected, &fill.box, SDL_MapRGB(expected->format, colour.r, colour.g, colour.b));
      }
  }
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += storedPixel(drawn, x, y) != storedPixel(expected, x, y);
  EXPECT_EQ(differing, 0);
}

// See-through fills wide enough go as blended copies of a strip of their
// colour: within a level of SDL's own blended fill (a copy rounds its blend a
// little differently), and only where the fill goes, whatever the box, the
// clip and the number of colours (a fade: more than the strips kept).
TEST(PainterFills, SeeThroughAsStripCopiesMixWithinALevelOfSDLsOwnFill) {
  constexpr int kWidth = 301, kHeight = 203;
  SoftwareCanvas drawnCanvas(kWidth, kHeight), expectedCanvas(kWidth, kHeight);
  SDL_Surface* drawn = drawnCanvas.surface;
  SDL_Surface* expected = expectedCanvas.surface;
  SDL_Renderer* renderer = drawnCanvas.renderer;
  SDL_Renderer* sdlOwn = expectedCanvas.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  ASSERT_NE(sdlOwn, nullptr) << SDL_GetError();
  // a background of many colours for the fills to mix with
  for (SDL_Surface* surface : {drawn, expected})
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] =
            SDL_MapRGB(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y), static_cast<Uint8>(x ^ y));
  {
    Painter painter(renderer, SDL_PIXELFORMAT_RGB888);
    struct Fill {
      SDL_Rect box;
      SDL_Color colour;
      bool clipped;
    };
    const SDL_Rect clip{10, 7, 250, 150};
    const Fill fills[] = {
        {{0, 0, kWidth, kHeight}, {20, 40, 90, 60}, false},  // the whole surface
        {{3, 5, 33, 140}, {200, 10, 10, 128}, false},        // just wide enough, taller than a strip
        {{-20, -9, 400, 90}, {250, 250, 3, 200}, true},      // past every edge, under a clip
        {{40, 60, 31, 20}, {9, 9, 9, 100}, false},           // too narrow: SDL's fill
        {{50, 150, 120, 17}, {0, 255, 0, 1}, false},         // barely there
    };
    SDL_SetRenderDrawBlendMode(sdlOwn, SDL_BLENDMODE_BLEND);
    for (int round = 0; round < 3; ++round)
      for (const Fill& fill : fills) {
        // a fade: another alpha each round
        SDL_Color colour = fill.colour;
        colour.a = static_cast<Uint8>(std::max(1, colour.a - 40 * round));
        const SDL_Rect* cut = fill.clipped ? &clip : nullptr;
        painter.clipTo(cut);
        painter.fill(fill.box, {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f});
        SDL_RenderSetClipRect(sdlOwn, cut);
        SDL_SetRenderDrawColor(sdlOwn, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(sdlOwn, &fill.box);
      }
  }
  int worst = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      worst = std::max(worst, levelsApart(storedPixel(drawn, x, y), storedPixel(expected, x, y)));
  // up to nine fills over a pixel (three a round): a level each at most
  EXPECT_LE(worst, 9);
  EXPECT_GT(worst, 0) << "the fills went as SDL's own: the strips were not used";
}

// An unblended picture in the drawn format is copied apart from its first
// column where SDL would stream its rows past the cache: every pixel still
// lands where it belongs, at aligned places and others, under a clip too.
TEST(PainterFills, AnAlignedOpaqueCopyLandsEveryPixel) {
  constexpr int kWidth = 96, kHeight = 40;
  SoftwareCanvas drawnCanvas(kWidth, kHeight);
  SDL_Surface* drawn = drawnCanvas.surface;
  SDL_Renderer* renderer = drawnCanvas.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    Painter painter(renderer, SDL_PIXELFORMAT_RGB888);
    constexpr int kSide = 16;  // rows of 64 bytes
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    Uint32 pixels[kSide * kSide];
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = 0xff000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    SDL_UpdateTexture(picture, nullptr, pixels, kSide * 4);
    Mesh mesh;
    const int places[][2] = {{0, 0}, {4, 8}, {21, 3}, {40, 20}, {88, 12}};
    const SDL_Rect clip{0, 0, 92, kHeight};
    for (const auto& at : places) {
      painter.clipTo(at[0] == 88 ? &clip : nullptr);
      mesh.clear();
      mesh.texturedRect({static_cast<float>(at[0]), static_cast<float>(at[1])},
                        {static_cast<float>(at[0] + kSide), static_cast<float>(at[1] + kSide)}, {0.0f, 1.0f},
                        {1.0f, 0.0f}, glm::vec4(1.0f));
      painter.draw(mesh, picture);
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          const int px = at[0] + x, py = at[1] + y;
          if (px >= kWidth || py >= kHeight) continue;
          const Uint32 got = storedPixel(drawn, px, py) & 0xffffff;
          const Uint32 want = px < (at[0] == 88 ? 92 : kWidth) ? pixels[y * kSide + x] & 0xffffff : 0;
          ASSERT_EQ(got, want) << "at " << at[0] << "," << at[1] << " pixel " << x << "," << y;
        }
    }
    SDL_DestroyTexture(picture);
  }
}

// A see-through picture copied larger or smaller goes as a stretch and a
// blended copy: the pixels SDL's own stretched blend covers, within a level
// of its colours, whole and cut by a clip.
TEST(PainterFills, AStretchedSeeThroughCopyLooksAsSDLsOwn) {
  constexpr int kWidth = 160, kHeight = 120;
  SoftwareCanvas drawnCanvas(kWidth, kHeight), expectedCanvas(kWidth, kHeight);
  SDL_Surface* drawn = drawnCanvas.surface;
  SDL_Surface* expected = expectedCanvas.surface;
  SDL_Renderer* renderer = drawnCanvas.renderer;
  SDL_Renderer* sdlOwn = expectedCanvas.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  ASSERT_NE(sdlOwn, nullptr) << SDL_GetError();
  constexpr int kSide = 20;
  Uint32 pixels[kSide * kSide];
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)  // a soft disc of many colours
      pixels[y * kSide + x] =
          (static_cast<Uint32>(std::max(0, 255 - 25 * ((x - 10) * (x - 10) + (y - 10) * (y - 10)) / 10)) << 24) |
          (static_cast<Uint32>(x * 12) << 16) | (static_cast<Uint32>(y * 12) << 8) | 0x80u;
  const auto textureOn = [&](SDL_Renderer* on) {
    SDL_Texture* t = SDL_CreateTexture(on, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(t, nullptr, pixels, kSide * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  };
  SDL_Texture* mine = textureOn(renderer);
  SDL_Texture* theirs = textureOn(sdlOwn);
  for (SDL_Renderer* r : {renderer, sdlOwn}) {
    SDL_SetRenderDrawColor(r, 30, 90, 160, 255);
    SDL_RenderClear(r);
  }
  {
    Painter painter(renderer, SDL_PIXELFORMAT_RGB888);
    const SDL_Rect clip{0, 0, 150, 110};
    const SDL_Rect boxes[] = {{3, 4, 50, 50}, {70, 10, 33, 71}, {120, 80, 45, 45}};
    for (const SDL_Rect& box : boxes) {
      const bool cut = box.x + box.w > clip.w;
      painter.clipTo(cut ? &clip : nullptr);
      SDL_RenderSetClipRect(sdlOwn, cut ? &clip : nullptr);
      painter.draw(
          mine,
          {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w), static_cast<float>(box.h)},
          glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
      SDL_SetTextureAlphaMod(theirs, 204);
      SDL_RenderCopy(sdlOwn, theirs, nullptr, &box);
    }
  }
  int worst = 0, coveredMine = 0, coveredTheirs = 0;
  const Uint32 background = SDL_MapRGB(drawn->format, 30, 90, 160);
  const auto at = [](const SDL_Surface* surface, int x, int y) {
    x = std::clamp(x, 0, surface->w - 1);
    y = std::clamp(y, 0, surface->h - 1);
    return storedPixel(surface, x, y) & 0xffffff;
  };
  const int around[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Uint32 p = at(drawn, x, y);
      coveredMine += p != background;
      coveredTheirs += at(expected, x, y) != background;
      // the stretch may take a texel where SDL's takes its neighbour, across or down: the nearest of SDL's pixels about
      // it
      int nearest = 255;
      for (const auto& d : around) nearest = std::min(nearest, levelsApart(p, at(expected, x + d[0], y + d[1])));
      worst = std::max(worst, nearest);
    }
  EXPECT_LE(worst, 2);
  EXPECT_GT(coveredTheirs, 3000);
  EXPECT_NEAR(coveredMine, coveredTheirs, coveredTheirs / 100)
      << "the same pixels covered, but for rounding near alpha 0";
}

}  // namespace
