#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_library.h"
#include "sdl_test_env.h"

namespace {

using engine::Mesh;
using engine::PictureBox;
using engine::PictureLibrary;

// Every picture the game's scenes and item data ask for by name, and the
// ones agreed for the shops.
const char* const kNeeded[] = {
    "heart",       "heart_empty",    "star",           "star_empty",    "padlock",    "coin",        "coins",
    "emerald",     "emerald1",       "emerald2",       "emerald3",      "emerald4",   "emeraldRed",  "emeraldGreen",
    "emeraldBlue", "emeraldPurple",  "emeraldGold",    "chest",         "gift",       "button",      "panel",
    "launcher",    "launcherAtomic", "launcherTriple", "launcherSonic", "cannon",     "enemy",       "boss",
    "character",   "soldierBoy",     "cyborg",         "chanLee",       "platform",   "floor",       "tower",
    "missile",     "beam",           "circle",         "square",        "arrow_left", "arrow_right", "sound_on",
    "sound_off",   "music_on",       "music_off",      "pause",         "home",       "shop",        "video"};

/// A software renderer on a surface of its own, as the offscreen game draws.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    log_.setEchoToStderr(false);
    log_.setCapture(true);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  PictureLibrary shipped() { return PictureLibrary(renderer_, LIFTSIEGE_SHIPPED_PICTURES); }
  /// A folder of its own with the given files.
  std::filesystem::path folderWith(std::initializer_list<std::pair<const char*, std::string>> files) {
    folder_ = sdl_test::tempFolder("pictures");
    for (const auto& [name, text] : files)
      std::ofstream(folder_ / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return folder_;
  }
  glm::ivec4 pixel(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  engine::Log log_;
  std::filesystem::path folder_;
};

// red above blue, in a file twice as wide as high
constexpr const char* kRedOverBlue =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="5" fill="#ff0000"/>)"
    R"(<rect y="5" width="20" height="5" fill="#0000ff"/></svg>)";

// blue, with a red upper left quarter
constexpr const char* kRedCorner =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#0000ff"/>)"
    R"(<rect width="5" height="5" fill="#ff0000"/></svg>)";

TEST_F(PictureTest, HasEveryPictureTheGameNames) {
  PictureLibrary library = shipped();
  for (const char* name : kNeeded) EXPECT_TRUE(library.has(name)) << name;
}

TEST_F(PictureTest, EveryPictureDrawsInsideItsBoxWhateverItsShape) {
  PictureLibrary library = shipped();
  const std::vector<std::string> names = library.names();
  // The folder may hold more pictures than the game names, but not fewer.
  ASSERT_GE(names.size(), std::size(kNeeded));
  for (const std::string& name : names) {
    // A square, a very wide and a very tall box, so that fitting is tried in both directions.
    for (glm::vec2 size : {glm::vec2(100.0f, 100.0f), glm::vec2(400.0f, 60.0f), glm::vec2(30.0f, 500.0f)}) {
      Mesh mesh;
      EXPECT_NE(library.draw(name, {.size = size}, glm::vec4(1.0f), mesh, &log_), nullptr) << name;
      ASSERT_FALSE(mesh.empty()) << name;
      // The mesh is in the box's own units, from 0 to size. The small margins allow for rounding
      // only.
      for (const auto& v : mesh.vertices()) {
        ASSERT_GE(v.position.x, -1e-3f) << name;
        ASSERT_GE(v.position.y, -1e-3f) << name;
        ASSERT_LE(v.position.x, size.x + 1e-3f) << name << " " << size.x;
        ASSERT_LE(v.position.y, size.y + 1e-3f) << name << " " << size.y;
        ASSERT_TRUE(v.uv.x >= -1e-4f && v.uv.x <= 1.0001f && v.uv.y >= -1e-4f && v.uv.y <= 1.0001f) << name;
      }
    }
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log_.captured().empty()) << log_.captured().front();
}

TEST_F(PictureTest, IconsKeepTheirShapeAndStretchyPicturesFillTheBox) {
  PictureLibrary library = shipped();
  struct Case {
    const char* name;
    float lowestX, highestX;
  };
  // a 300 x 100 box: a square icon sits in its middle third
  for (Case c : {Case{"heart", 100.0f, 200.0f}, Case{"panel", 0.0f, 300.0f}, Case{"square", 0.0f, 300.0f},
                 Case{"button", 0.0f, 300.0f}, Case{"floor", 0.0f, 300.0f}}) {
    Mesh mesh;
    library.draw(c.name, {.size = {300.0f, 100.0f}}, glm::vec4(1.0f), mesh);
    // The bounds start far outside any position, so the first vertex replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : mesh.vertices()) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    EXPECT_NEAR(lo, c.lowestX, 1e-3f) << c.name;
    EXPECT_NEAR(hi, c.highestX, 1e-3f) << c.name;
  }
}

// What a frame shows depends on that frame alone: a colour is baked into a
// raster of its own the first time it is asked for, so a picture drawn after
// many frames has the very pixels of one drawn in the first.
TEST_F(PictureTest, TheColourIsBakedInAtOnceSoAFrameDependsOnItAlone) {
  const glm::vec4 halfRed{1.0f, 0.0f, 0.0f, 0.5f};
  std::vector<glm::ivec4> firstFrame;
  auto drawn = [&](PictureLibrary& library, const glm::vec4& tint) {
    engine::Painter painter(renderer_);
    Mesh square;
    // a box a fraction off whole pixels, as a moving one is
    SDL_Texture* texture = library.draw("launcher", {.size = {37.4f, 37.4f}}, tint, square);
    square.translate({20.3f, 20.6f});
    painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
    painter.draw(square, texture);
    library.endFrame();
    EXPECT_EQ(square.vertices()[0].color, glm::vec4(1.0f)) << "the colour is in the raster";
    return texture;
  };
  auto pixels = [&] {
    std::vector<glm::ivec4> all;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) all.push_back(pixel(x, y));
    return all;
  };
  PictureLibrary fresh = shipped();
  SDL_Texture* first = drawn(fresh, halfRed);
  ASSERT_NE(first, nullptr);
  firstFrame = pixels();
  EXPECT_NE(drawn(fresh, {0.0f, 1.0f, 0.0f, 1.0f}), first) << "another colour, another raster";

  PictureLibrary used = shipped();
  for (int frame = 0; frame < 20; ++frame) drawn(used, frame % 2 ? halfRed : glm::vec4(0.3f, 0.9f, 0.2f, 1.0f));
  drawn(used, halfRed);
  EXPECT_EQ(pixels(), firstFrame) << "after twenty frames of two colours, the first frame's pixels";
  EXPECT_EQ(drawn(fresh, halfRed), first) << "a colour drawn lately keeps its raster";
}

// The same picture at the same size in two colours, each held long enough to
// be baked: two rasters, each drawn in its own colour, and neither replaces
// the other (a cache keyed by size alone would paint the second like the first).
TEST_F(PictureTest, ASecondColourHeldGetsARasterOfItsOwnBesideTheFirst) {
  PictureLibrary library = shipped();
  engine::Painter painter(renderer_);
  auto held = [&](const glm::vec4& tint) {
    SDL_Texture* texture = nullptr;
    for (int frame = 0; frame < 10; ++frame) {
      Mesh square;
      texture = library.draw("square", {.size = {10.0f, 10.0f}}, tint, square);
      painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
      painter.draw(square, texture);
      library.endFrame();
    }
    return texture;
  };
  const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
  const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
  SDL_Texture* redRaster = held(red);
  EXPECT_EQ(pixel(5, 5), glm::ivec4(255, 0, 0, 255));
  SDL_Texture* greenRaster = held(green);
  EXPECT_NE(greenRaster, redRaster);
  EXPECT_EQ(pixel(5, 5), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(held(red), redRaster) << "the first colour's raster is still there";
  EXPECT_EQ(pixel(5, 5), glm::ivec4(255, 0, 0, 255));
}

TEST_F(PictureTest, APictureIsDrawnUprightWithItsOwnColours) {
  PictureLibrary library(renderer_, folderWith({{"flag.svg", kRedOverBlue}, {"corner.svg", kRedCorner}}));
  Mesh mesh;
  // a 200 x 100 box at the window's top, y up as the game's screen is
  SDL_Texture* texture = library.draw("flag", {.size = {200.0f, 100.0f}}, glm::vec4(1.0f), mesh, &log_);
  ASSERT_NE(texture, nullptr);
  // The three pairs are the origin, the x axis and the y axis, so (x, y) goes to (x, 100 − y).
  // This turns y up into the window's y down and puts the box's top edge at 0.
  mesh.transform({{0.0f, 100.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}});
  engine::Painter painter(renderer_);
  painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
  painter.draw(mesh, texture);
  EXPECT_EQ(pixel(100, 20), glm::ivec4(255, 0, 0, 255)) << "the file's top is the box's top";
  EXPECT_EQ(pixel(100, 80), glm::ivec4(0, 0, 255, 255));
  EXPECT_EQ(pixel(100, 150), glm::ivec4(0, 0, 0, 255)) << "nothing outside the box";

  // a mirrored object shows its picture mirrored, however it reaches the window
  struct Case {
    const char* how;
    engine::Affine place;  // the 100 x 100 box onto the window
    glm::ivec2 red;        // where the file's upper left quarter lands
  };
  // The red quarter has its centre at (25, 75) in the box, y up. The plain quarter turn takes (x,
  // y) to (y, 100 − x) and so puts it at (75, 75), while the mirrored one swaps x and y and puts
  // it at (75, 25).
  for (Case c : {Case{"upright", {{0.0f, 100.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}}, {25, 25}},
                 Case{"mirrored left to right", {{100.0f, 100.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}}, {75, 25}},
                 Case{"upside down", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}, {25, 75}},
                 Case{"a quarter turn, mirrored", {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}}, {75, 25}},
                 Case{"a quarter turn", {{0.0f, 100.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}}, {75, 75}}}) {
    Mesh corner;
    SDL_Texture* drawn = library.draw("corner", {.size = {100.0f, 100.0f}}, glm::vec4(1.0f), corner);
    corner.transform(c.place);
    painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
    painter.draw(corner, drawn);
    // The centre of each quarter is read, well away from the edges where colours could mix.
    for (glm::ivec2 at : {glm::ivec2(25, 25), glm::ivec2(75, 25), glm::ivec2(25, 75), glm::ivec2(75, 75)}) {
      const glm::ivec4 expected = at == c.red ? glm::ivec4(255, 0, 0, 255) : glm::ivec4(0, 0, 255, 255);
      EXPECT_EQ(pixel(at.x, at.y), expected) << c.how << " at " << at.x << "," << at.y;
    }
  }
}

TEST_F(PictureTest, EachSizeIsRasterisedOnceAndFreedWhenNoLongerDrawn) {
  PictureLibrary library(renderer_, folderWith({{"flag.svg", kRedOverBlue}}));
  auto drawAt = [&](float width) {
    Mesh mesh;
    return library.draw("flag", {.size = {width, width / 2.0f}}, glm::vec4(1.0f), mesh);
  };
  SDL_Texture* first = drawAt(120.0f);
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(drawAt(120.0f), first);
    library.endFrame();
  }
  EXPECT_EQ(library.rastersMade(), 1u);
  EXPECT_NE(drawAt(119.0f), first) << "a box a pixel smaller has pixels of its own";
  EXPECT_NE(drawAt(240.0f), first);
  EXPECT_EQ(library.rastersMade(), 3u);
  for (std::uint64_t frame = 0; frame <= PictureLibrary::kKeepFrames; ++frame) {
    drawAt(240.0f);
    library.endFrame();
  }
  EXPECT_EQ(library.rasterCount(), 1u) << "the size no longer drawn is freed";
}

TEST_F(PictureTest, AWhitePictureIsTintedAsDrawnAndSmallOnesAreKept) {
  PictureLibrary library(renderer_, folderWith({{"dot.svg", kRedCorner}}));
  engine::Painter painter(renderer_);
  // The raster has the file's own colours and the tint comes in when it is painted, so one raster
  // can serve any tint.
  SDL_Texture* small = library.white("dot", {20, 20});
  ASSERT_NE(small, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  painter.draw(small, {10.0f, 10.0f, 20.0f, 20.0f}, {0.0f, 1.0f, 1.0f, 1.0f});
  // Red times cyan is black, the same as the background, so it takes the blue pixel below to show
  // that the picture was painted at all.
  EXPECT_EQ(pixel(14, 14), glm::ivec4(0, 0, 0, 255)) << "red times cyan";
  EXPECT_EQ(pixel(25, 25), glm::ivec4(0, 0, 255, 255)) << "blue times cyan";
  EXPECT_EQ(pixel(35, 35), glm::ivec4(0, 0, 0, 255)) << "nothing outside the box";

  // One pixel over the limit in width is enough to lose the lasting place that small rasters have.
  SDL_Texture* large = library.white("dot", {PictureLibrary::kKeptWhitePixels + 1, 40});
  ASSERT_NE(large, nullptr);
  // Neither raster is asked for during these frames, so both are equally unused and size alone
  // decides which stays.
  for (std::uint64_t frame = 0; frame <= PictureLibrary::kKeepFrames; ++frame) library.endFrame();
  EXPECT_EQ(library.rasterCount(), 1u) << "only the large one, unused, is freed";
  EXPECT_EQ(library.white("dot", {20, 20}), small);
  // Still two: the small raster came from the store and was not made again.
  EXPECT_EQ(library.rastersMade(), 2u);
  EXPECT_EQ(library.white("missing", {20, 20}), nullptr);
}

// Sparks are tinted before they are copied: the same pixels as the white
// picture tinted as it is copied, within the alpha's step and a level of
// rounding, whatever other colours came and went in between.
TEST_F(PictureTest, ASmallWhitePictureTintedAtOnceLooksAsOneTintedAsItIsCopied) {
  PictureLibrary library(renderer_, folderWith({{"dot.svg", kRedCorner}}));
  engine::Painter painter(renderer_);
  const glm::vec4 colours[] = {{0.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.2f, 0.5f}, {0.3f, 0.6f, 0.9f, 0.13f}};
  const auto drawBoth = [&](const glm::vec4& colour) {
    SDL_SetRenderDrawColor(renderer_, 90, 140, 40, 255);
    SDL_RenderClear(renderer_);
    painter.draw(library.white("dot", {20, 20}), {10.0f, 10.0f, 20.0f, 20.0f}, colour);
    SDL_Rect cell{};
    SDL_Texture* tinted = library.tinted("dot", {20, 20}, engine::toSdlColor(colour), cell);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(cell.w, 20);
    EXPECT_EQ(cell.h, 20);
    const SDL_Rect to{110, 10, 20, 20};
    SDL_RenderCopy(renderer_, tinted, &cell, &to);
  };
  std::vector<glm::ivec4> first;
  for (const glm::vec4& colour : colours) {
    drawBoth(colour);
    for (int y = 5; y < 35; ++y)
      for (int x = 5; x < 35; ++x) {
        const glm::ivec4 asCopied = pixel(x, y), atOnce = pixel(x + 100, y);
        const glm::ivec4 off = glm::abs(asCopied - atOnce);
        EXPECT_LE(std::max({off.r, off.g, off.b, off.a}), 3) << x << "," << y << " in colour " << colour.a;
        if (&colour == &colours[1]) first.push_back(atOnce);
      }
  }
  // more colours than the cells one colour may go to, then the second again
  for (int i = 0; i < 40; ++i) drawBoth({static_cast<float>(i) / 40.0f, 0.5f, 0.5f, 0.7f});
  drawBoth(colours[1]);
  std::size_t at = 0;
  for (int y = 5; y < 35; ++y)
    for (int x = 5; x < 35; ++x) EXPECT_EQ(pixel(x + 100, y), first[at++]) << x << "," << y;

  SDL_Rect cell{};
  EXPECT_EQ(library.tinted("dot", {PictureLibrary::kKeptWhitePixels + 1, 20}, {255, 255, 255, 255}, cell), nullptr)
      << "larger than a cell: tinted as it is copied";
  EXPECT_EQ(library.tinted("missing", {20, 20}, {255, 255, 255, 255}, cell), nullptr);
}

TEST_F(PictureTest, EveryBoxGetsARasterOfItsOwnPixelsAtOnce) {
  PictureLibrary library(renderer_, folderWith({{"flag.svg", kRedOverBlue}}));
  auto widthDrawnAt = [&](float width) {
    Mesh mesh;
    SDL_Texture* texture = library.draw("flag", {.size = {width, width / 2.0f}}, {0.0f, 1.0f, 1.0f, 1.0f}, mesh);
    library.endFrame();
    int w = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
    return w;
  };
  EXPECT_EQ(widthDrawnAt(119.0f), 119);
  // a box that grows frame by frame: each size its own raster, so it is copied, never scaled
  for (int frame = 0; frame < 12; ++frame) EXPECT_EQ(widthDrawnAt(113.0f + frame), 113 + frame) << frame;
}

TEST_F(PictureTest, AFileDroppedInLaterIsUsableByItsName) {
  PictureLibrary library(renderer_, folderWith({}));
  // Asks once while the folder is still empty, so a list of files made at this point would lack
  // the one written next.
  EXPECT_FALSE(library.has("late"));
  std::ofstream(folder_ / "newcomer.svg") << kRedOverBlue;
  EXPECT_TRUE(library.has("newcomer"));
  // The name is the file's name without its ending.
  EXPECT_EQ(library.names(), std::vector<std::string>{"newcomer"});
}

TEST_F(PictureTest, APictureThatCannotBeShownIsAPlaceholderAndOneLine) {
  PictureLibrary library(renderer_,
                         folderWith({{"broken.svg", "<svg viewBox=\"0 0 10"},
                                     {"notsvg.svg", "\x89PNG\r\n\x1a\n binary"},
                                     {"sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>"},
                                     {"oddfit.svg", "<svg viewBox=\"0 0 10 10\" data-fit=\"wobble\"><rect/></svg>"},
                                     // the rasteriser would see another root than the one sized here, and
                                     // leak what it parsed when it refused it
                                     {"commented.svg", "<!-- <svg viewBox=\"0 0 10 10\"> --><svg><rect/></svg>"},
                                     {"nested.svg", "<svg viewBox=\"0 0 10 10\"><svg width=\"0\"/><rect/></svg>"},
                                     {"nul.svg", std::string("<svg viewBox=\"0 0 10 10\">\0<rect/></svg>", 39)}}));
  struct Case {
    const char* name;
    const char* saying;
  };
  for (Case c : {Case{"dragon", "no picture named 'dragon': drawn as a plain rounded rect"},
                 Case{"broken", "the picture 'broken' cannot be used"}, Case{"notsvg", "no <svg> element"},
                 Case{"sizeless", "no viewBox"}, Case{"oddfit", "wobble"}, Case{"commented", "no viewBox"},
                 Case{"nested", "2 <svg> elements"}, Case{"nul", "NUL byte"},
                 Case{"../pictures/broken", "not a plain file name"}}) {
    log_.clearCaptured();
    for (int frame = 0; frame < 3; ++frame) {
      Mesh mesh;
      EXPECT_EQ(library.draw(c.name, {.size = {50.0f, 20.0f}}, {0.0f, 0.0f, 1.0f, 1.0f}, mesh, &log_), nullptr)
          << c.name;
      ASSERT_FALSE(mesh.empty()) << c.name << ": the placeholder shows";
      for (const auto& v : mesh.vertices()) EXPECT_EQ(v.color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << c.name;
    }
    ASSERT_EQ(log_.captured().size(), 1u) << c.name;
    EXPECT_NE(log_.captured()[0].find(c.saying), std::string::npos) << log_.captured()[0];
  }
}

// What a picture would cost is counted before the rasteriser sees it: one
// of too many elements, nesting or path numbers, or with dashed strokes, is
// refused with one line and drawn as its placeholder. (A stroked path of
// fourteen thousand random points took two minutes to draw.)
TEST_F(PictureTest, APictureTooCostlyToDrawIsRefusedBeforeItIsParsed) {
  auto svg = [](const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">" + body + "</svg>";
  };
  std::string manyElements, deep, zigzag = "<path stroke=\"#f00\" stroke-width=\"9\" d=\"M0 0";
  for (int i = 0; i < 300; ++i) manyElements += "<rect width=\"5\" height=\"5\"/>";
  for (int i = 0; i < 20; ++i) deep += "<g>";
  deep += "<rect width=\"5\" height=\"5\"/>";
  for (int i = 0; i < 20; ++i) deep += "</g>";
  // compact numbers count as the rasteriser reads them: ".5.5" is two
  for (int i = 0; i < 700; ++i) zigzag += " L.5.5 99 1";
  zigzag += "\"/>";
  const std::string texts[] = {svg(manyElements), svg(deep), svg(zigzag),
                               svg("<line x2=\"99\" stroke=\"#000\" stroke-dasharray=\"0.01\"/>")};
  folderWith({});
  const char* names[] = {"elements", "deep", "zigzag", "dashed"};
  for (int i = 0; i < 4; ++i) std::ofstream(folder_ / (std::string(names[i]) + ".svg")) << texts[i];
  {
    std::ofstream(folder_ / "huge.svg") << svg("<rect width=\"5\" height=\"5\"/>");
    std::filesystem::resize_file(folder_ / "huge.svg", (1u << 20) + 1);
  }
  PictureLibrary library(renderer_, folder_);
  struct Case {
    const char* name;
    const char* saying;
  };
  for (Case c :
       {Case{"elements", "it has 301 elements, more than 256"}, Case{"deep", "its elements nest 21 deep, more than 16"},
        Case{"zigzag", "its paths hold 2802 numbers, more than 2048: too costly to draw"},
        Case{"dashed", "dashed strokes"}, Case{"huge", "the file is larger than 1 MiB"}}) {
    log_.clearCaptured();
    for (int frame = 0; frame < 2; ++frame) {
      Mesh mesh;
      EXPECT_EQ(library.draw(c.name, {.size = {50.0f, 20.0f}}, glm::vec4(1.0f), mesh, &log_), nullptr) << c.name;
      EXPECT_FALSE(mesh.empty()) << c.name << ": the placeholder shows";
    }
    ASSERT_EQ(log_.captured().size(), 1u) << c.name;
    EXPECT_NE(log_.captured()[0].find(c.saying), std::string::npos) << log_.captured()[0];
    EXPECT_NE(log_.captured()[0].find("drawn as a plain rounded rect"), std::string::npos);
  }
}

// A picture of many shapes on a large window is made smaller and scaled up
// to the size asked for, rather than taking seconds; the game's own
// pictures are drawn at their size on every window up to 1080 x 1920.
TEST_F(PictureTest, ARasterThatWouldTakeTooLongIsMadeSmallerAndScaledUp) {
  std::string rects;
  for (int i = 0; i < 250; ++i) rects += "<rect width=\"100\" height=\"100\" fill=\"#f00\"/>";
  folderWith({});
  std::ofstream(folder_ / "many.svg") << "<svg viewBox=\"0 0 100 100\">" + rects + "</svg>";
  std::string why;
  auto many = engine::SvgPicture::load(folder_ / "many.svg", why);
  ASSERT_TRUE(many) << why;
  const glm::ivec2 small = many->affordablePixels({1080, 1920});
  EXPECT_LT(small.x, 1080);
  EXPECT_NEAR(static_cast<float>(small.y) / small.x, 1920.0f / 1080.0f, 0.02f) << "the shape is kept";
  EXPECT_EQ(many->affordablePixels({40, 40}), glm::ivec2(40, 40));
  SDL_Surface* drawn = many->rasterise({1080, 1920});
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(glm::ivec2(drawn->w, drawn->h), glm::ivec2(1080, 1920)) << "scaled up to the size asked for";
  SDL_FreeSurface(drawn);

  for (const auto& entry : std::filesystem::directory_iterator(LIFTSIEGE_SHIPPED_PICTURES)) {
    if (entry.path().extension() != ".svg") continue;
    auto shipped = engine::SvgPicture::load(entry.path(), why);
    ASSERT_TRUE(shipped) << entry.path() << ": " << why;
    EXPECT_EQ(shipped->affordablePixels({1080, 1920}), glm::ivec2(1080, 1920)) << entry.path();
  }
}

// After a signal, no new raster is made: the frame draws placeholders and
// ends, however costly its pictures.
TEST_F(PictureTest, NoNewRasterIsMadeOnceTheRunIsAskedToStop) {
  PictureLibrary library(renderer_, folderWith({{"red.svg",
                                                 "<svg viewBox=\"0 0 10 10\"><rect width=\"10\" "
                                                 "height=\"10\" fill=\"#f00\"/></svg>"}}));
  std::atomic<bool> stop{true};
  library.setStopFlag(&stop);
  Mesh mesh;
  EXPECT_EQ(library.draw("red", {.size = {20.0f, 20.0f}}, glm::vec4(1.0f), mesh), nullptr);
  EXPECT_FALSE(mesh.empty()) << "its placeholder";
  EXPECT_EQ(library.rastersMade(), 0u);
  stop = false;
  Mesh again;
  EXPECT_NE(library.draw("red", {.size = {20.0f, 20.0f}}, glm::vec4(1.0f), again), nullptr);
  EXPECT_EQ(library.rastersMade(), 1u);
}

TEST_F(PictureTest, NineSliceCornersKeepTheirSizeAndTilesOnlyCoverWhatShows) {
  // white, with a red upper left corner of a quarter of the side
  PictureLibrary library(
      renderer_,
      folderWith({{"frame.svg", R"(<svg viewBox="0 0 100 100" data-fit="nine-slice" data-slice="25"><rect width="100" )"
                                R"(height="100" fill="#fff"/><rect width="25" height="25" fill="#f00"/></svg>)"},
                  {"bricks.svg", R"(<svg viewBox="0 0 10 10" data-fit="tile"><rect width="10" height="10"/></svg>)"}}));
  Mesh frame;
  // 200 x 40 at the window's top: the corner is a quarter of 40 on each side
  SDL_Texture* texture = library.draw("frame", {.size = {200.0f, 40.0f}}, glm::vec4(1.0f), frame);
  ASSERT_NE(texture, nullptr);
  frame.transform({{0.0f, 40.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}});
  engine::Painter painter(renderer_);
  painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
  painter.draw(frame, texture);
  EXPECT_EQ(pixel(5, 5), glm::ivec4(255, 0, 0, 255)) << "the corner";
  EXPECT_EQ(pixel(15, 5), glm::ivec4(255, 255, 255, 255)) << "the corner is not stretched along the box";
  EXPECT_EQ(pixel(5, 15), glm::ivec4(255, 255, 255, 255));
  EXPECT_EQ(pixel(195, 5), glm::ivec4(255, 255, 255, 255)) << "the other corners are the file's";
  EXPECT_EQ(pixel(100, 20), glm::ivec4(255, 255, 255, 255)) << "the middle stretches";

  // a wall 20 x 1000 of 10-unit bricks of which only y 100 to 130 shows
  Mesh wall;
  PictureBox box{.size = {20.0f, 1000.0f}, .visibleMin = {-50.0f, 100.0f}, .visibleMax = {70.0f, 130.0f}};
  ASSERT_NE(library.draw("bricks", box, glm::vec4(1.0f), wall), nullptr);
  // the bricks of the whole wall are one raster, so what shows is one box: two columns of three rows
  EXPECT_EQ(wall.triangleCount(), 2u);
  for (const auto& v : wall.vertices()) {
    EXPECT_GE(v.position.y, 100.0f - 1e-3f);
    EXPECT_LE(v.position.y, 130.0f + 1e-3f);
    EXPECT_TRUE(v.position.x == 0.0f || v.position.x == 20.0f) << v.position.x;
  }
}

}  // namespace

namespace {

// A turned picture is copied from a turn made of it once: what shows must be
// the picture drawn turned, as its triangles would draw it, to within the
// edge pixels that half a step's turn and the nearest pixel move; the same
// turn is made once, a mirrored one is another.
TEST_F(PictureTest, ATurnedPictureIsItsTrianglesTurnedMadeOncePerTurn) {
  PictureLibrary library = shipped();
  engine::Painter painter(renderer_);
  const float kAngle = 0.5f;  // radians
  struct Case {
    const char* name;
    float mirror;
  };
  for (const Case& c : {Case{"turned", 1.0f}, Case{"turned and mirrored", -1.0f}}) {
    SCOPED_TRACE(c.name);
    // a 60-pixel box about (100, 100), y up in the box, down on the window
    const glm::vec2 along(std::cos(kAngle), std::sin(kAngle));
    const glm::vec2 xAxis = 60.0f * c.mirror * along, yAxis = 60.0f * glm::vec2(along.y, -along.x);
    const engine::Affine place{glm::vec2(100.0f) - 0.5f * xAxis - 0.5f * yAxis, xAxis, yAxis};
    const PictureBox box{.size = {1.0f, 1.0f}, .pixelsPerUnit = {60.0f, 60.0f}};
    Mesh picture;
    SDL_Texture* texture = library.draw("launcher", box, glm::vec4(1.0f), picture);
    ASSERT_NE(texture, nullptr);

    painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
    Mesh triangles = picture;
    triangles.transform(place);
    painter.draw(triangles, texture);
    std::vector<glm::ivec4> expected;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) expected.push_back(pixel(x, y));

    const std::uint64_t madeBefore = library.rastersMade();
    SDL_Rect area{};
    SDL_Texture* upright = library.turned(texture, picture, place, area);
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(library.rastersMade(), madeBefore + 1);
    painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
    painter.draw(upright,
                 {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                  static_cast<float>(area.h)},
                 glm::vec4(1.0f));
    int shown = 0, differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const glm::ivec4 want = expected[static_cast<std::size_t>(y * 200 + x)], got = pixel(x, y);
        shown += want != glm::ivec4(0, 0, 0, 255);
        const glm::ivec4 d = glm::abs(want - got);
        differing += std::max({d.r, d.g, d.b}) > 48;
      }
    EXPECT_GT(shown, 600) << "the picture shows";
    EXPECT_LT(differing, shown / 20) << "of " << shown << " pixels of the picture";

    SDL_Rect again{};
    EXPECT_EQ(library.turned(texture, picture, place, again), upright) << "the same turn is made once";
    EXPECT_EQ(library.rastersMade(), madeBefore + 1);
    EXPECT_EQ(again.x, area.x);
  }
}

// The scene's mesh of a turned picture carries float noise that changes with
// the frame's turn: a turn made from it in one frame is kept for the frames
// after, so it must show the same pixels whichever frame's noise it was made
// with. The launcher at a quarter turn, as a level draws it, its corners on
// whole pixels.
TEST_F(PictureTest, ATurnShowsTheSameWhateverNoiseItsMeshWasMadeWith) {
  constexpr float kUnits = 1.18f;                   // the launcher's box
  constexpr float kPixelsPerUnit = 50.0f / kUnits;  // 50 pixels across
  const glm::vec2 xAxis = kPixelsPerUnit * glm::vec2(0.0f, 1.0f), yAxis = kPixelsPerUnit * glm::vec2(1.0f, 0.0f);
  const engine::Affine place{glm::vec2(100.0f) - 0.5f * kUnits * (xAxis + yAxis), xAxis, yAxis};
  const PictureBox box{.size = {kUnits, kUnits}, .pixelsPerUnit = {kPixelsPerUnit, kPixelsPerUnit}};
  // the turn copied onto a cleared canvas, as its pixels
  auto drawnTurn = [&](glm::vec2 noise) {
    PictureLibrary library = shipped();
    Mesh picture;
    SDL_Texture* texture = library.draw("launcher", box, glm::vec4(1.0f), picture);
    EXPECT_NE(texture, nullptr);
    Mesh noisy;
    for (std::size_t i = 0; i + 2 < picture.vertices().size(); i += 3) {
      engine::MeshVertex corners[3];
      for (std::size_t k = 0; k < 3; ++k) {
        corners[k] = picture.vertices()[i + k];
        corners[k].position += noise;
      }
      noisy.triangle(corners[0], corners[1], corners[2]);
    }
    SDL_Rect area{};
    SDL_Texture* upright = texture ? library.turned(texture, noisy, place, area) : nullptr;
    EXPECT_NE(upright, nullptr);
    engine::Painter painter(renderer_);
    painter.fill({0, 0, 200, 200}, {0.0f, 0.0f, 0.0f, 1.0f});
    if (upright)
      painter.draw(upright,
                   {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                    static_cast<float>(area.h)},
                   glm::vec4(1.0f));
    std::vector<glm::ivec4> pixels;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  };
  const std::vector<glm::ivec4> clean = drawnTurn({0.0f, 0.0f});
  for (const glm::vec2 noise : {glm::vec2(1e-6f, 0.0f), glm::vec2(-1e-6f, 0.0f), glm::vec2(0.0f, 1e-6f),
                                glm::vec2(0.0f, -1e-6f), glm::vec2(-1e-6f, -1e-6f)}) {
    SCOPED_TRACE(testing::Message() << "noise " << noise.x << ", " << noise.y);
    const std::vector<glm::ivec4> noisy = drawnTurn(noise);
    int differing = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) differing += clean[i] != noisy[i];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
