/*
 * Draws small interfaces offscreen, saves the frames as PNG files and checks their pixels. The
 * fixture owns a world with one canvas; a test adds controls to it, then either shoots a single
 * frame and probes points given in the canvas's reference units, or compares a run of frames drawn
 * by one long-lived platform with the same frames drawn by fresh ones. The second way catches
 * pixels kept from an earlier frame that no longer fit the state of the world. Exact colours can
 * be compared because the drivers default to software drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "platform/sdl/sdl_window.h"
#include "sdl_test_env.h"

namespace {

using engine::Object;

// A 540 × 960 picture without a camera (black), one canvas at half scale:
// reference point (x, y) is window pixel (x / 2, 960 - y / 2).
class UiLookTest : public ::testing::Test {
 protected:
  UiLookTest() {
    // Has to come before a platform is created, since SDL reads these variables when it starts up.
    sdl_test::chooseDrivers();
    folder_ = sdl_test::tempFolder("ui_look");
    world_.log().setEchoToStderr(false);
    canvas_ = &world_.createObject("Canvas");
    canvas_->addComponent<engine::Canvas>();
  }
  ~UiLookTest() override { std::filesystem::remove_all(folder_); }

  // Makes an image whose middle lies at `centre`, measured from the canvas's lower left corner. A
  // fully transparent colour gives a control that shows nothing of its own, so that what a test
  // sees there comes from the component it adds.
  Object& control(const std::string& name, glm::vec2 centre, glm::vec2 size, glm::vec4 color = glm::vec4(1.0f)) {
    Object& o = engine::createUiObject(world_, name, canvas_, engine::UiRectDef::pinned({0, 0}, size, centre));
    engine::ImageDef image;
    image.color = color;
    o.getComponent<engine::UiRect>()->setPivot({0.5f, 0.5f});
    o.addComponent<engine::Image>(image);
    return o;
  }

  /// Draws one frame and reads it back.
  void shoot() {
    engine::WindowOptions options;
    options.offscreen = true;
    options.frames = 1;
    options.screenshotFile = (folder_ / "look.png").string();
    ASSERT_EQ(engine::runWindowed(world_, options), 0);
    // Replaces the picture of an earlier shot, so at() reads the latest one. The PNG itself is
    // overwritten under the same name.
    picture_ = std::make_unique<sdl_test::Picture>(options.screenshotFile);
    ASSERT_TRUE(picture_->loaded());
  }
  /// Draws the frames on one platform, the bands kept from frame to frame,
  /// and each again on a fresh one: every frame must show the same pixels.
  /// `change` sets frame N up; `sizeOf` gives its window size.
  void expectEachFrameAsDrawnAlone(int frames, const std::function<void(int)>& change,
                                   const std::function<glm::ivec2(int)>& sizeOf = {}) {
    engine::WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    // Lives through the whole loop, so whatever it keeps from earlier frames can show up as a
    // wrong pixel in a later one.
    engine::SdlPlatform kept(options);
    ASSERT_TRUE(kept.ready()) << kept.error();
    for (int frame = 0; frame < frames; ++frame) {
      SCOPED_TRACE(frame);
      change(frame);
      if (sizeOf && sizeOf(frame) != options.size) {
        // Stored in the options as well, because the fresh platform below is built from them and
        // must open at the same size.
        options.size = sizeOf(frame);
        kept.resize(options.size);
      }
      const std::string drawnOn = (folder_ / ("kept" + std::to_string(frame) + ".png")).string();
      const std::string drawnAlone = (folder_ / ("alone" + std::to_string(frame) + ".png")).string();
      // Must be asked for before frame(), as it applies to the next frame drawn.
      kept.screenshotNextFrame(drawnOn);
      ASSERT_TRUE(kept.frame(world_, 1.0 / 60.0));
      {
        // no time passes: the alone frame shows the very state the kept one drew
        engine::SdlPlatform alone(options);
        alone.screenshotNextFrame(drawnAlone);
        ASSERT_TRUE(alone.frame(world_, 0.0));
      }
      const sdl_test::Picture a(drawnOn), b(drawnAlone);
      ASSERT_TRUE(a.loaded() && b.loaded());
      // Stops here when the sizes differ, because the loop reads both pictures with the first
      // one's bounds and Picture::at does not check them.
      ASSERT_EQ(a.size(), b.size());
      int differing = 0;
      for (int y = 0; y < a.size().y; ++y)
        for (int x = 0; x < a.size().x; ++x) differing += a.at(x, y) != b.at(x, y);
      // No pixel may differ, not even slightly. A failure does not end the loop, so the remaining
      // frames are still compared, and the trace names the frame.
      EXPECT_EQ(differing, 0);
    }
  }
  // Turns a reference point into a window pixel, with y flipped and fractions cut off: (540, 960)
  // is pixel (270, 480). Valid for x from 0 to below 1080 and y from just above 0 to 1920; y = 0
  // would be row 960, one past the last. Needs a shoot() before it.
  glm::ivec4 at(glm::vec2 reference) const {
    return picture_->at(static_cast<int>(reference.x / 2.0f), static_cast<int>(960.0f - reference.y / 2.0f));
  }

  std::filesystem::path folder_;
  engine::World world_;
  // Owned by world_. Tests that destroy the canvas must point this at a new one before they use
  // control() again.
  Object* canvas_ = nullptr;
  std::unique_ptr<sdl_test::Picture> picture_;
};

// Also the background wherever nothing is drawn, as long as the world has no camera.
const glm::ivec4 kBlack{0, 0, 0, 255};
const glm::ivec4 kWhite{255, 255, 255, 255};

TEST_F(UiLookTest, AFilledImageShowsOnlyItsShare) {
  Object& bar = control("Bar", {540, 960}, {400, 100}, {1, 0, 0, 1});
  auto* image = bar.getComponent<engine::Image>();
  image->setFillMethod(engine::FillMethod::Horizontal);
  image->setFillOrigin(engine::FillOrigin::Right);
  // The bar spans x 340 to 740. Filled by half from the right, it keeps 540 to 740, so the probe
  // at 400 falls in the cut part and the one at 680 in the rest.
  image->setFillAmount(0.5f);
  shoot();
  EXPECT_EQ(at({400, 960}), kBlack) << "the left half is cut away";
  EXPECT_EQ(at({680, 960}), glm::ivec4(255, 0, 0, 255));
}

TEST_F(UiLookTest, ButtonsLookDisabledWhenNotInteractable) {
  Object& live = control("Live", {300, 960}, {300, 150}, {1, 0, 0, 1});
  live.addComponent<engine::Button>();
  Object& dead = control("Dead", {780, 960}, {300, 150}, {1, 0, 0, 1});
  dead.addComponent<engine::Button>(engine::ButtonDef{false});
  shoot();
  EXPECT_EQ(at({300, 960}), glm::ivec4(255, 0, 0, 255));
  // Red falling from 255 while green rises from 0 means the colour moved towards grey; a merely
  // darkened button would keep its green at 0.
  const glm::ivec4 greyed = at({780, 960});
  EXPECT_LT(greyed.r, 160) << "dimmed";
  EXPECT_GT(greyed.g, 20) << "most of its colour gone";
}

TEST_F(UiLookTest, AToggleWithoutACheckmarkGetsASwitchWithItsKnobAtTheValue) {
  // 220 × 90 switches: the knob's centre sits 70 units from the middle
  control("On", {540, 1200}, {220, 90}, glm::vec4(0.0f)).addComponent<engine::Toggle>(engine::ToggleDef{true});
  control("Off", {540, 700}, {220, 90}, glm::vec4(0.0f)).addComponent<engine::Toggle>(engine::ToggleDef{false});
  shoot();
  // The probes lie 75 units from the middle at 540, so 5 units from where a knob's centre would
  // be, well inside it.
  EXPECT_EQ(at({615, 1200}), kWhite) << "on: the knob to the right";
  EXPECT_NE(at({465, 1200}), kWhite);
  EXPECT_NE(at({465, 1200}), kBlack) << "the track under it";
  EXPECT_EQ(at({465, 700}), kWhite) << "off: the knob to the left";
  EXPECT_NE(at({615, 700}), kWhite);
  // Taken on the side without the knob in both switches, so the tracks are compared and not the
  // knobs.
  EXPECT_NE(at({465, 1200}), at({615, 700})) << "the tracks of on and off differ";
}

TEST_F(UiLookTest, AToggleWithItsOwnCheckmarkGetsNoDrawnOne) {
  Object& t = control("Box", {540, 960}, {90, 90}, glm::vec4(0.0f));
  // Placed far from the toggle, so that anything lit at the toggle's own middle could only be a
  // switch drawn by default.
  Object& mark = control("Mark", {200, 200}, {50, 50}, {0, 0, 1, 1});
  auto& toggle = t.addComponent<engine::Toggle>(engine::ToggleDef{true});
  toggle.setCheckmark(mark.getComponent<engine::Image>());
  shoot();
  EXPECT_EQ(at({540, 960}), kBlack);
  EXPECT_EQ(at({200, 200}), glm::ivec4(0, 0, 255, 255));
}

TEST_F(UiLookTest, TextsAreDrawnAtTheirPanelsScaleAndNotAtAllWhenItIsClosed) {
  // Three panels, each with a two-line text and a button with a label, as
  // a dialog is made; a dialog closed at scale 0 must leave no trace.
  struct Case {
    // Also the name of the panel's object.
    const char* name;
    float scale;
    float centreY;
  };
  // The centres are 600 units apart and litRows looks 290 to either side, so the three bands do
  // not overlap: 1270 to 1850, 670 to 1250 and 70 to 650.
  const Case cases[] = {{"Closed", 0.0f, 1560}, {"Half", 0.5f, 960}, {"Whole", 1.0f, 360}};
  for (const Case& c : cases) {
    Object& panel = engine::createUiObject(world_, c.name, canvas_,
                                           engine::UiRectDef::pinned({0, 0}, {800, 300}, {540, c.centreY}));
    panel.getComponent<engine::UiRect>()->setPivot({0.5f, 0.5f});
    // Set on the panel alone; the hint, the button and its label have to take it over from their
    // parent.
    panel.transform().setLocalScale({c.scale, c.scale, 1});
    engine::createUiObject(world_, "Hint", &panel, engine::UiRectDef::fill())
        .addComponent<engine::Text>(engine::TextDef{.text = "WIN A LEVEL\nFOR A HEART", .fontSize = 80, .bold = true});
    Object& button = engine::createUiObject(world_, "Back", &panel, engine::UiRectDef::pinned({0.5f, 0}, {300, 60}));
    button.addComponent<engine::Image>(engine::ImageDef{.color = {1, 0, 0, 1}});
    button.addComponent<engine::Button>();
    engine::createUiObject(world_, "Label", &button, engine::UiRectDef::fill())
        .addComponent<engine::Text>(engine::TextDef{.text = "BACK", .fontSize = 50, .bold = true});
  }
  shoot();

  // rows of the picture with any lit pixel in each panel's band of the screen
  const auto litRows = [&](float centreY) {
    int rows = 0;
    // Two reference units are one window pixel, so this visits about 290 rows one by one. A row
    // counts once, however many of its pixels are lit.
    for (float y = centreY - 290; y < centreY + 290; y += 2) {
      bool lit = false;
      for (float x = 40; x < 1040 && !lit; x += 2) lit = at({x, y}) != kBlack;
      rows += lit;
    }
    return rows;
  };
  const int closed = litRows(1560), half = litRows(960), whole = litRows(360);
  EXPECT_EQ(closed, 0) << "a closed panel draws none of its texts or buttons";
  EXPECT_GT(whole, 60) << "two lines of text and a button";
  // At half scale the same content should light about half as many rows. The ratio allows for
  // edges that fall between pixels.
  EXPECT_NEAR(static_cast<float>(half) / static_cast<float>(whole), 0.5f, 0.1f) << half << " rows of " << whole;
}

TEST_F(UiLookTest, TheSliderHandleAndFillFollowTheValue) {
  Object& s = control("Volume", {540, 960}, {800, 60}, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
  engine::SliderDef def;
  def.value = 0.25f;
  s.addComponent<engine::Slider>(def);
  shoot();
  // The slider spans x 140 to 940, so a value of 0.25 puts the handle at 140 + 0.25 × 800 = 340.
  EXPECT_EQ(at({340, 960}), kWhite) << "the handle at a quarter";
  // The track's colour of 0.2 is 0.2 × 255 = 51 in the picture.
  EXPECT_EQ(at({740, 960}), glm::ivec4(51, 51, 51, 255)) << "the bare track past the handle";
  const glm::ivec4 filled = at({220, 960});
  EXPECT_GT(filled.b, filled.r) << "the fill before it";
}

// The kill-streak banner's box: 960 wide in the middle of the screen.
struct BannerCase {
  bool shrinkToFit;
  // The expected result. The case without shrinking proves that the text really is too long at its
  // full size; otherwise the other case could pass with nothing shrunk.
  bool staysInside;
};

TEST_F(UiLookTest, ALongTextThatShrinksToFitStaysInsideItsBox) {
  for (const BannerCase c : {BannerCase{true, true}, BannerCase{false, false}}) {
    SCOPED_TRACE(c.shrinkToFit ? "shrinks" : "does not shrink");
    // Clears away the last round's banner with its canvas. The old pointer is dead after this, so
    // canvas_ is set again at once.
    world_.destroyNow(*canvas_);
    canvas_ = &world_.createObject("Canvas");
    canvas_->addComponent<engine::Canvas>();
    Object& banner = control("Banner", {540, 960}, {960, 140}, glm::vec4(0.0f));
    banner.addComponent<engine::Text>(engine::TextDef{.text = "CRAZY MOTHER F*****!",
                                                      .fontSize = 84,
                                                      .color = glm::vec4(1.0f),
                                                      .bold = true,
                                                      .shrinkToFit = c.shrinkToFit});
    shoot();
    // the first and last window columns with text on the banner's middle rows
    int first = 540, last = -1;
    // Scans the rows around the middle one, 480. The threshold of 128 leaves out the faint edges
    // of letters. The starting values lie outside any find, so a blank picture leaves last at -1.
    for (int x = 0; x < 540; ++x)
      for (int y = 450; y < 510; ++y)
        if (picture_->at(x, y).r > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_GE(last, 0) << "nothing drawn";
    // Half scale turns the box's 60 and 1020 into columns 30 to 509.
    const bool inside = first >= 30 && last < 510;  // the box: reference x 60 to 1020
    EXPECT_EQ(inside, c.staysInside) << first << " to " << last;
    if (c.shrinkToFit) {
      // The box is 480 columns wide, so a text shrunk far too small would pass the check for
      // staying inside but fail this one.
      EXPECT_GT(last - first, 400) << "shrunk no more than needed";
    }
  }
}

TEST_F(UiLookTest, TheKeyboardFocusIsAFrameAroundItsButtonOnceAKeyIsUsed) {
  Object& button = control("Button", {540, 960}, {300, 150}, {0.2f, 0.2f, 0.8f, 1});
  button.addComponent<engine::Button>();
  const glm::vec2 aboveTheButton{540, 960 + 75 + 10};  // the middle of the frame's band, when there is one
  // The same world is drawn twice, with the key press as the one change between the shots, so the
  // frame must come from it.
  shoot();
  EXPECT_EQ(at(aboveTheButton), kBlack) << "no key yet: no frame";

  world_.input().pressKey(engine::Key::Down);  // the next frame's key shows the focus
  shoot();
  const glm::ivec4 frameColour{0xff, 0xd5, 0x4f, 255};
  // The four probes lie 10 units outside the button's edges, one on each side; its half sizes are
  // 150 and 75.
  EXPECT_EQ(at(aboveTheButton), frameColour);
  EXPECT_EQ(at({540, 960 - 75 - 10}), frameColour);
  EXPECT_EQ(at({540 - 150 - 10, 960}), frameColour);
  EXPECT_EQ(at({540 + 150 + 10, 960}), frameColour);
  // the button itself is not covered, and beyond the frame is the background
  EXPECT_GT(at({540, 960}).b, 150);
  EXPECT_EQ(at({540, 960 + 75 + 40}), kBlack);
}

}  // namespace

// The scene is not drawn where opaque bands cover it: only where they truly do.
TEST_F(UiLookTest, TheSceneShowsWhereverTheInterfaceDoesNotCoverItOpaquely) {
  Object& camera = world_.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0.0f, 0.0f, -10.0f});
  // With no objects in front of it, the camera fills the picture with its blue background, which
  // stands for the scene in the checks below.
  camera.addComponent<engine::Camera>(engine::CameraDef{5.0f, {0.0f, 0.0f, 1.0f, 1.0f}});
  control("TopBand", {540, 1770}, {1080, 300}, {0, 1, 0, 1});
  control("SeeThroughBand", {540, 150}, {1080, 300}, {1, 0, 0, 0.5f});
  // Spans x 40 to 1040 and so leaves a strip open at either side, where the scene must still be
  // drawn although the box is opaque.
  control("NarrowBox", {540, 960}, {1000, 100}, {0, 1, 0, 1});
  shoot();
  const glm::ivec4 kSky{0, 0, 255, 255};
  EXPECT_EQ(at({540, 1800}), glm::ivec4(0, 255, 0, 255));
  // The band's lower edge at 1620 is window row 150. Reference 1619 gives 960 - 809.5 = 150.5, cut
  // to 150, the first row the band leaves open.
  EXPECT_EQ(at({540, 1619}), kSky) << "the first row under the band";
  EXPECT_EQ(at({10, 960}), kSky) << "beside a box that does not reach across";
  // Half red over blue should leave both near 127, so each must be above 100.
  const glm::ivec4 mixed = at({540, 100});
  EXPECT_GT(mixed.b, 100) << "the scene through a translucent band";
  EXPECT_GT(mixed.r, 100);
}

namespace {

// The bands keep the pixels of what lies on them and looks as it did: a
// frame drawn after many others must be the very frame drawn alone, whatever
// changed on the bands in between. On them: a box kept as it is, a
// translucent one, a box changing colour with one overlapping it drawn after
// it, a number that counts, a box sliding in from the play area to rest
// across the band's edge, and a box that comes and goes.
TEST_F(UiLookTest, TheBandsShowWhatAFrameDrawnAloneShowsWhateverChangesOnThem) {
  Object& camera = world_.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0.0f, 0.0f, -10.0f});
  camera.addComponent<engine::Camera>(engine::CameraDef{5.0f, {0.0f, 0.0f, 0.6f, 1.0f}});
  control("TopBand", {540, 1770}, {1080, 300}, {0.1f, 0.1f, 0.2f, 1.0f});
  control("Deck", {540, 150}, {1080, 300}, {0.2f, 0.1f, 0.1f, 1.0f});
  control("Kept", {150, 1800}, {200, 100}, {1, 1, 1, 1});
  control("SeeThrough", {150, 1700}, {240, 60}, {1, 0, 0, 0.5f});
  Object& flashing = control("Flashing", {500, 1780}, {160, 160}, {0, 1, 0, 1});
  control("OverTheFlash", {580, 1760}, {160, 80}, {1, 1, 0, 1});
  // Starts below the top band, whose lower edge is at 1620, and so at first lies wholly over the
  // scene.
  Object& sliding = control("Sliding", {900, 1500}, {120, 120}, {1, 0, 1, 1});
  Object& coming = control("ComingAndGoing", {300, 150}, {100, 100}, {0, 1, 1, 1});
  control("KeptOnTheDeck", {800, 150}, {200, 100}, {1, 1, 1, 0.7f});
  Object& number =
      engine::createUiObject(world_, "Number", canvas_, engine::UiRectDef::pinned({0, 0}, {300, 120}, {800, 1800}));
  engine::TextDef def;
  def.fontSize = 80;
  auto& text = number.addComponent<engine::Text>(def);

  expectEachFrameAsDrawnAlone(8, [&](int frame) {
    // The whole-number division changes the text on every second frame: 100, 100, 101, 101 and so
    // on. Frames on which it stays the same are tested as well.
    text.setText(std::to_string(100 + frame / 2));
    flashing.getComponent<engine::Image>()->setColor({0.0f, 1.0f - 0.1f * static_cast<float>(frame % 3), 0.0f, 1.0f});
    // it comes to rest across the band's lower edge: half on the band, half over the scene
    sliding.getComponent<engine::UiRect>()->setAnchoredPosition(
        {900.0f, 1500.0f + 40.0f * static_cast<float>(std::min(frame, 3))});
    // Shown on frames 0, 1, 4 and 5 and hidden on 2, 3, 6 and 7, so it goes, comes back and goes
    // again.
    coming.setActive(frame % 4 < 2);
  });
}

}  // namespace

namespace {

// What the bands' kept pixels must not outlive, beyond the cases above: each
// case builds a HUD band and a deck with something on them that changes from
// frame to frame, or something that comes over them. The first two draw past
// their rects: a text too long for its box even at its least size, and the
// rim of a text drawn three times its size.
struct BandChange {
  // Put into the trace, so a failure tells which case it belongs to.
  const char* name;
  int frames;
  // builds the case's elements and returns what changes per frame
  std::function<std::function<void(int)>()> build;
  // Left empty by cases that do not resize; the window then keeps its first size.
  std::function<glm::ivec2(int)> sizeOf;
};

TEST_F(UiLookTest, WhatChangesOnTheBandsOrComesOverThemShowsAsInAFrameDrawnAlone) {
  Object& camera = world_.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0.0f, 0.0f, -10.0f});
  camera.addComponent<engine::Camera>(engine::CameraDef{5.0f, {0.0f, 0.0f, 0.6f, 1.0f}});
  using Change = std::function<void(int)>;
  // The helpers below add to the parent they are given. The objects belong to the world, so the
  // references they return stay good after the builder has ended, until the object is destroyed.
  const auto box = [&](Object* parent, const char* name, glm::vec2 centre, glm::vec2 size, glm::vec4 color,
                       std::string picture = "") -> Object& {
    Object& o = engine::createUiObject(world_, name, parent, engine::UiRectDef::pinned({0, 0}, size, centre));
    o.getComponent<engine::UiRect>()->setPivot({0.5f, 0.5f});
    o.addComponent<engine::Image>(engine::ImageDef{.picture = std::move(picture), .color = color});
    return o;
  };
  const auto text = [&](Object* parent, const char* name, glm::vec2 centre, glm::vec2 size,
                        engine::TextDef def) -> engine::Text& {
    Object& o = engine::createUiObject(world_, name, parent, engine::UiRectDef::pinned({0, 0}, size, centre));
    o.getComponent<engine::UiRect>()->setPivot({0.5f, 0.5f});
    return o.addComponent<engine::Text>(def);
  };
  // Called first in most builders, so that what is made after the bands is drawn on top of them.
  const auto bands = [&] {
    box(canvas_, "TopBand", {540, 1770}, {1080, 300}, {0.1f, 0.1f, 0.2f, 1.0f});
    return &box(canvas_, "Deck", {540, 150}, {1080, 300}, {0.2f, 0.1f, 0.1f, 1.0f});
  };
  const auto imageOf = [](Object& o) { return o.getComponent<engine::Image>(); };
  const BandChange cases[] = {
      {"a shrinking text at its least size runs past its box onto a kept box after it", 6,
       [&] {
         bands();
         engine::Text& counter = text(canvas_, "Counter", {300, 1800}, {200, 80},
                                      {.fontSize = 60,
                                       .horizontalAlign = engine::HorizontalAlign::Left,
                                       .shrinkToFit = true,
                                       .minFontSize = 50});
         // The counter's box ends at x = 400 and this one begins at 420. Text that cannot shrink
         // below 50 runs over it, and the old digits there must vanish when the number changes.
         box(canvas_, "KeptBeside", {500, 1800}, {160, 80}, {1, 1, 1, 1});
         // Captures a pointer by value: the change is called after the builder has returned, when
         // its local names are gone.
         return Change(
             [counter = &counter](int frame) { counter->setText("COINS " + std::to_string(123456 + frame * 1111)); });
       }},
      {"a scaled text's outline reaches onto a kept box under it or beside it", 5,
       [&] {
         bands();
         engine::Text& title = text(canvas_, "Title", {540, 1800}, {600, 60},
                                    {.fontSize = 40, .verticalAlign = engine::VerticalAlign::Top, .bold = true});
         engine::Text& count = text(
             canvas_, "Count", {300, 150}, {100, 40},
             {.fontSize = 40, .horizontalAlign = engine::HorizontalAlign::Right, .bold = true, .shrinkToFit = true});
         box(canvas_, "KeptUnder", {540, 1708}, {600, 40}, {1, 1, 1, 1});
         box(canvas_, "KeptBeside", {518, 150}, {100, 100}, {1, 1, 1, 1});
         for (engine::Text* t : {&title, &count}) {
           // At three times the size the offset of 12 becomes 36 units. The count's scaled box
           // ends at 300 + 150 = 450 and the kept box beside it starts at 468, so the rim can
           // reach it.
           t->object().addComponent<engine::Outline>(engine::OutlineDef{{0, 0, 0, 1}, {12, -12}});
           t->object().transform().setLocalScale({3.0f, 3.0f, 1.0f});
         }
         return Change([title = &title, count = &count](int frame) {
           title->setText("jgy " + std::to_string(10 + frame));
           count->setText(std::to_string(10 + frame));
         });
       }},
      {"two band boxes one over the other, the lower flashing, a see-through box across both", 7,
       [&] {
         box(canvas_, "Upper", {540, 1845}, {1080, 150}, {0.1f, 0.1f, 0.2f, 1.0f});
         box(canvas_, "Across", {300, 1770}, {200, 100}, {1, 1, 0, 0.5f});
         // Made after the box across the join at 1770, so it covers that box's lower half, while
         // the upper half stays see-through over the other band.
         Object& lower = box(canvas_, "Lower", {540, 1695}, {1080, 150}, {0.2f, 0.2f, 0.1f, 1.0f});
         box(canvas_, "KeptOnTheUpper", {700, 1860}, {200, 80}, {1, 1, 1, 1});
         box(canvas_, "Deck", {540, 150}, {1080, 300}, {0.2f, 0.1f, 0.1f, 1.0f});
         return Change([image = imageOf(lower)](int frame) {
           image->setColor({0.2f, 0.2f + 0.1f * static_cast<float>(frame % 2), 0.1f, 1.0f});
         });
       }},
      {"a kept box destroyed and another made in its place", 7,
       [&] {
         bands();
         Object* kept = &box(canvas_, "Kept", {300, 1800}, {200, 100}, {1, 1, 1, 1});
         box(canvas_, "Beside", {700, 1800}, {200, 100}, {0, 1, 0, 1});
         // The copied pointer is updated inside the lambda, and that state lasts from call to
         // call: frame 5 destroys the box made on frame 3, not the first one.
         return Change([&, kept](int frame) mutable {
           if (frame != 3 && frame != 5) return;
           world_.destroyNow(*kept);
           // Same name, place and size as before, and perhaps even the same address, so only the
           // box being a new one and its colour tell it apart: red on frame 3, white again on
           // frame 5.
           kept = &box(canvas_, "Kept", {300, 1800}, {200, 100}, frame == 3 ? glm::vec4(1, 0, 0, 1) : glm::vec4(1));
         });
       }},
      {"a picture, a fill, a text's scale and an alpha change", 8,
       [&] {
         bands();
         Object& picture = box(canvas_, "Picture", {150, 1800}, {120, 120}, {1, 1, 1, 1}, "coins");
         Object& ring = box(canvas_, "Ring", {400, 1800}, {120, 120}, {1, 0.5f, 0, 1}, "circle");
         imageOf(ring)->setFillMethod(engine::FillMethod::Radial);
         imageOf(ring)->setFillOrigin(engine::FillOrigin::Top);
         engine::Text& label = text(canvas_, "Label", {800, 1800}, {300, 100}, {.text = "x3", .fontSize = 70});
         Object& faded = box(canvas_, "Faded", {540, 150}, {300, 100}, {0, 1, 1, 1}, "panel");
         return Change([picture = imageOf(picture), ring = imageOf(ring), label = &label.object(),
                        faded = imageOf(faded)](int frame) {
           picture->setPicture(frame >= 3 && frame < 6 ? "gift" : "coins");
           // Full on frames 0 and 1, then 0.5, 0.6 and 0.7, where it stays. The other changes
           // start on frames 3, 4 and 5, so they do not all hide behind one redraw.
           ring->setFillAmount(frame < 2 ? 1.0f : 0.3f + 0.1f * static_cast<float>(std::min(frame, 4)));
           const float scale = frame == 4 ? 1.3f : 1.0f;
           label->transform().setLocalScale({scale, scale, 1.0f});
           faded->setAlpha(frame == 5 ? 0.5f : 1.0f);
         });
       }},
      {"a see-through pause panel on a later canvas comes, fades and goes", 8,
       [&] {
         bands();
         box(canvas_, "Kept", {300, 1800}, {200, 100}, {1, 1, 1, 1});
         text(canvas_, "Score", {800, 1800}, {300, 100}, {.text = "1200", .fontSize = 70});
         box(canvas_, "KeptOnTheDeck", {540, 150}, {300, 100}, {0, 1, 0, 1});
         Object& pause = engine::createUiObject(world_, "Pause", canvas_, engine::UiRectDef::fill());
         // A canvas of its own with a higher order, yet still a child of canvas_, so it goes when
         // the next case destroys that one.
         pause.addComponent<engine::Canvas>(engine::CanvasDef{.sortOrder = 5});
         Object& dim = box(&pause, "Dim", {540, 960}, {1080, 1920}, {0, 0, 0, 0.6f});
         box(&pause, "Panel", {540, 1700}, {800, 400}, {0.3f, 0.3f, 0.3f, 1.0f}, "panel");
         text(&pause, "Title", {540, 1800}, {600, 120}, {.text = "Paused", .fontSize = 90, .shrinkToFit = true});
         return Change([pause = &pause, dim = imageOf(dim)](int frame) {
           // Shown on frames 2 to 5, the last of them with a fainter dim. Frame 6 must bring back
           // the bands without any trace of it.
           pause->setActive(frame >= 2 && frame < 6);
           dim->setAlpha(frame == 5 ? 0.3f : 0.6f);
         });
       }},
      {"an opaque screen over everything comes and goes", 6,
       [&] {
         bands();
         box(canvas_, "Kept", {300, 1800}, {200, 100}, {1, 1, 1, 1});
         box(canvas_, "KeptOnTheDeck", {540, 150}, {300, 100}, {0, 1, 0, 1});
         // Larger than the 1080 × 1920 screen on every side, so nothing of the bands or the scene
         // shows while it is active.
         Object& won = box(canvas_, "Won", {540, 960}, {1200, 2100}, {0.1f, 0.3f, 0.1f, 1.0f});
         text(&won, "Title", {540, 1800}, {600, 120}, {.text = "WON", .fontSize = 90});
         return Change([won = &won](int frame) { won->setActive(frame == 2 || frame == 3); });
       }},
      {"the window changes size and is letterboxed, a box partly off the picture's top", 9,
       [&] {
         bands();
         // Reaches from 1850 to 1950, so its top 30 units lie beyond the picture's edge at 1920.
         box(canvas_, "OffTheTop", {300, 1900}, {200, 100}, {1, 1, 1, 1});
         text(canvas_, "Score", {800, 1800}, {300, 100}, {.text = "1200", .fontSize = 70});
         box(canvas_, "KeptOnTheDeck", {540, 150}, {300, 100}, {0, 1, 0, 1});
         return Change([](int) {});
       },
       // three frames at each: the third puts the bands back
       [](int frame) {
         // The first two sizes have the canvas's proportions. The third is 40 rows too tall for
         // them, which leaves bars beside the picture.
         const glm::ivec2 sizes[] = {{540, 960}, {1080, 1920}, {540, 1000}};
         // Three entries serve frames 0 to 8; more frames in this case would need more sizes.
         return sizes[frame / 3];
       }},
      {"two overlapping boxes swap their draw order", 6,
       [&] {
         bands();
         Object& first = box(canvas_, "First", {300, 1800}, {200, 100}, {1, 0, 0, 1});
         box(canvas_, "Second", {380, 1780}, {200, 100}, {0, 1, 0, 1});
         return Change([this, first = &first](int frame) {
           if (frame != 3) return;
           // Taking the box off its parent and putting it back makes it the last child, so from
           // frame 3 on it is drawn over the second box instead of under it.
           first->setParent(nullptr, false);
           first->setParent(canvas_, false);
         });
       }},
  };
  for (const BandChange& c : cases) {
    SCOPED_TRACE(c.name);
    world_.destroyNow(*canvas_);
    canvas_ = &world_.createObject("Canvas");
    canvas_->addComponent<engine::Canvas>();
    // Built only now, because the builders read canvas_ when they run and must find this case's
    // new canvas, not the one just destroyed.
    const Change change = c.build();
    expectEachFrameAsDrawnAlone(c.frames, change, c.sizeOf);
  }
}

}  // namespace
