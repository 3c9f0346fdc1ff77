/*
 * Feeds made-up SDL events to a real SdlPlatform and checks what comes out at the other end: the
 * world's input and frame count, the captured log, exit codes and the pixels of screenshots. Each
 * test builds its world before its platform, so the world outlives the window. Events wait in
 * SDL's queue until the next frame() or run(), and a requested screenshot is also written by a
 * later frame, so a frame has to pass between cause and check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_table.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "platform/sdl/haptics.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/video_card.h"
#include "sdl_test_env.h"
#include "small_world.h"

namespace {

using engine::SdlPlatform;
using engine::WindowOptions;
using sdl_test::SmallWorld;

constexpr double kStep = 1.0 / 60.0;

void push(const SDL_Event& event) {
  SDL_Event copy = event;
  SDL_PushEvent(&copy);
}

// The window id stays zero, which no SDL window has, so these events only reach a handler that
// does not filter by window.
void pushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  push(e);
}

void pushClick(glm::vec2 windowPixel, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(windowPixel.x);
  e.button.y = static_cast<int>(windowPixel.y);
  push(e);
}

void pushKey(SDL_Keycode key, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  push(e);
}

// A real window (under xvfb-run) gets its own start-up events (shown, focus
// gained) some time after it opens; they must be in before a test sends its own.
void settle(SdlPlatform& platform, engine::World& world) {
  // Ten rounds of 20 ms wait about 200 ms, and each frame() takes in what has arrived. The world
  // is stepped ten times on the way, so its frame count no longer starts at zero afterwards.
  for (int i = 0; i < 10; ++i) {
    SDL_Delay(20);
    platform.frame(world, kStep);
  }
}

class PlatformTest : public ::testing::Test {
 protected:
  // SDL reads the driver variables when it starts, so they have to be set before a test builds its
  // platform.
  void SetUp() override {
    sdl_test::chooseDrivers();
    folder_ = sdl_test::tempFolder("platform");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  static WindowOptions options() {
    WindowOptions o;
    o.fixedStep = kStep;
    return o;
  }

  std::filesystem::path folder_;
};

TEST_F(PlatformTest, ClosingTheWindowEndsTheRunNormally) {
  SmallWorld small;
  SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  EXPECT_TRUE(platform.frame(small.world, kStep));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  // run() takes the queued quit in its first frame and still steps the world, so the count is one
  // frame by hand plus one here. Closing is a normal end, hence exit code 0.
  EXPECT_EQ(platform.run(small.world), 0);
  EXPECT_EQ(small.world.time().frameCount, 2u) << "the frame that saw the close was the last";
}

TEST_F(PlatformTest, TheFrameHookRunsBeforeEachStepAfterTheWindowsInput) {
  SmallWorld small;
  WindowOptions o = options();
  o.frames = 3;
  std::vector<std::uint64_t> frames, stepsBefore;
  std::vector<glm::vec2> pointer;
  o.beforeFrame = [&](engine::World& world, std::uint64_t frame, double) {
    frames.push_back(frame);
    stepsBefore.push_back(world.time().frameCount);
    pointer.push_back(world.input().mousePosition());
    return true;
  };
  SdlPlatform platform(o);
  ASSERT_TRUE(platform.ready()) << platform.error();
  pushClick({270, 480}, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(platform.run(small.world), 0);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(stepsBefore, (std::vector<std::uint64_t>{0, 1, 2}));
  // The input uses pixel centres with y up: in a window 960 pixels high, (270, 480) becomes x =
  // 270 + 0.5 and y = 960 - 480 - 0.5 = 479.5.
  EXPECT_EQ(pointer.front(), glm::vec2(270.5f, 479.5f)) << "the window's events are in before the hook";
}

TEST_F(PlatformTest, TheGameQuittingOrAStopFlagEndTheRun) {
  SmallWorld small;
  SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  // Already raised when run() starts, so the run ends without a single step.
  std::atomic<bool> stop{true};
  EXPECT_EQ(platform.run(small.world, &stop), 0);
  EXPECT_EQ(small.world.time().frameCount, 0u);
  small.world.requestQuit();
  EXPECT_FALSE(platform.frame(small.world, kStep));
}

TEST_F(PlatformTest, LosingFocusOrMinimisingCallsTheBackgroundHookOncePerAbsence) {
  SmallWorld small;
  int saves = 0;
  WindowOptions o = options();
  o.onBackground = [&saves] { ++saves; };
  SdlPlatform platform(o);
  ASSERT_TRUE(platform.ready()) << platform.error();
  // A late focus-gained event would end the absence the test is about to start and let the hook
  // fire again, so the window has to be quiet first.
  settle(platform, small.world);

  pushClick({270, 480}, SDL_MOUSEBUTTONDOWN);
  platform.frame(small.world, kStep);
  ASSERT_EQ(small.world.input().touchCount(), 1);

  // Both events land in one frame and mean one absence, so the hook fires once, not twice.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  platform.frame(small.world, kStep);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(small.world.input().touch(0).phase, engine::TouchPhase::Ended) << "nothing stays held while away";

  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  platform.frame(small.world, kStep);
  EXPECT_EQ(saves, 1);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  platform.frame(small.world, kStep);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  platform.frame(small.world, kStep);
  EXPECT_EQ(saves, 2);
}

TEST_F(PlatformTest, EscapeHeldForASecondQuitsFromTheMainMenuOnly) {
  engine::SceneTable scenes;
  scenes.add(1, "MainMenu", [](engine::World&) {});
  scenes.add(2, "Level1", [](engine::World&) {});
  struct Case {
    int scene;
    double heldSeconds;
    bool quits;
  };
  // The first two cases bracket the limit: four frames of 0.25 s reach 1.0 s and quit, three reach
  // 0.75 s and do not. In Level1 even eight frames, 2.0 s, change nothing.
  for (const Case c : {Case{1, 1.0, true}, Case{1, 0.75, false}, Case{2, 2.0, false}}) {
    engine::World world(&scenes);
    world.log().setEchoToStderr(false);
    world.loadSceneNow(c.scene);
    SdlPlatform platform(options());
    ASSERT_TRUE(platform.ready()) << platform.error();
    pushKey(SDLK_ESCAPE, SDL_KEYDOWN);
    bool goesOn = true;
    // Stops as soon as frame() returns false; the 1e-9 keeps rounding in the sum from adding a
    // frame.
    for (double held = 0.0; held < c.heldSeconds - 1e-9 && goesOn; held += 0.25) goesOn = platform.frame(world, 0.25);
    EXPECT_EQ(!goesOn, c.quits) << "scene " << c.scene << ", " << c.heldSeconds << " s";
    pushKey(SDLK_ESCAPE, SDL_KEYUP);
  }
}

TEST_F(PlatformTest, AWideWindowIsLetterboxedAndTheGameSeesOnlyThePicture) {
  SmallWorld small;
  SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  platform.resize({1000, 1000});
  platform.frame(small.world, kStep);
  // The picture keeps 9:16: a height of 1000 gives 562.5, cut to 562, and the 438 pixels left over
  // make two bars of 219.
  EXPECT_EQ(small.world.input().screenSize(), glm::ivec2(562, 1000));
  EXPECT_EQ(platform.letterbox().pictureOrigin(), glm::ivec2(219, 0));

  pushClick({100, 500}, SDL_MOUSEBUTTONDOWN);
  platform.frame(small.world, kStep);
  EXPECT_EQ(small.world.input().touchCount(), 0) << "a click in the bar";
  // The press in the bar is released first, so that the next press starts a touch of its own.
  pushClick({100, 500}, SDL_MOUSEBUTTONUP);
  pushClick({500, 500}, SDL_MOUSEBUTTONDOWN);
  platform.frame(small.world, kStep);
  ASSERT_EQ(small.world.input().touchCount(), 1);
  // Measured from the picture's corner, not the window's: x = 500 - 219 + 0.5, y = 1000 - 500 -
  // 0.5.
  EXPECT_EQ(small.world.input().touch(0).position, glm::vec2(281.5f, 499.5f));

  const std::string shot = file("wide.png");
  platform.screenshotNextFrame(shot);
  platform.frame(small.world, kStep);
  ASSERT_EQ(platform.screenshotError(), "");
  sdl_test::Picture picture(shot);
  ASSERT_EQ(picture.size(), glm::ivec2(1000, 1000));
  EXPECT_EQ(picture.at(100, 500), glm::ivec4(0, 0, 0, 255)) << "bars are black";
  EXPECT_EQ(picture.at(900, 20), glm::ivec4(0, 0, 0, 255));
  // The camera's background of 0.1, 0.1, 0.3 times 255 is 25.5, 25.5, 76.5, which rounds to 26,
  // 26, 77.
  EXPECT_EQ(picture.at(230, 500), glm::ivec4(26, 26, 77, 255)) << "the picture starts at x = 219";
  EXPECT_EQ(picture.at(500, 500), glm::ivec4(255, 128, 0, 255)) << "the disc stays in the middle";
}

TEST_F(PlatformTest, VibrationPulsesReachTheHapticsAndOutliveThePlatformSafely) {
  SmallWorld small;
  // Belongs to the world's services, so the reference stays good after the inner scope has
  // destroyed the platform.
  engine::Vibration& vibration = engine::Services::of(small.world).vibration();
  {
    SdlPlatform platform(options());
    ASSERT_TRUE(platform.ready()) << platform.error();
    platform.frame(small.world, kStep);
    vibration.pulse();
    vibration.pulse();
    EXPECT_EQ(platform.haptics().pulsesAsked(), 2u);
  }
  vibration.pulse();  // the platform is gone: counted, felt by nobody
  EXPECT_EQ(vibration.pulseCount(), 3u);
}

TEST_F(PlatformTest, TheVideoCardCoversTheGameAndSkipsOnlyWhenAllowed) {
  SmallWorld small;
  // a button right under the card's Skip button must not get the clicks
  engine::Object& under =
      engine::createUiObject(small.world, "Under", small.panel->object().parent(), engine::UiRectDef::fill());
  under.addComponent<engine::Image>();
  int underClicks = 0;
  under.addComponent<engine::Button>().onClick.add([&underClicks] { ++underClicks; });

  SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  engine::RewardedVideo& video = engine::Services::of(small.world).rewardedVideo();
  std::optional<engine::AdResult> result;
  video.show(engine::kRewardedPlacement, [&result](engine::AdResult r) { result = r; });
  platform.frame(small.world, kStep);

  const SDL_FRect skip = engine::VideoCard::skipArea(platform.letterbox());
  const glm::vec2 onSkip(skip.x + 0.5f * skip.w, skip.y + 0.5f * skip.h);
  // Press and release go into separate frames, so the game sees the button held for a frame before
  // it comes up.
  auto clickSkip = [&] {
    pushClick(onSkip, SDL_MOUSEBUTTONDOWN);
    platform.frame(small.world, kStep);
    pushClick(onSkip, SDL_MOUSEBUTTONUP);
    platform.frame(small.world, kStep);
  };
  clickSkip();
  EXPECT_TRUE(video.showing()) << "too early to skip";

  const std::string shot = file("card.png");
  platform.screenshotNextFrame(shot);
  platform.frame(small.world, kStep);
  sdl_test::Picture picture(shot);
  ASSERT_TRUE(picture.loaded());
  EXPECT_EQ(picture.at(5, 5), glm::ivec4(0x10, 0x12, 0x17, 255)) << "the card covers the whole picture";
  // screenRect() counts y from the bottom and the screenshot from the top, hence the 960 - y
  // below.
  const engine::RectF panel = small.panel->screenRect();
  EXPECT_NE(picture.at(static_cast<int>(panel.center().x), static_cast<int>(960 - panel.center().y)),
            glm::ivec4(0, 255, 0, 255))
      << "the game's interface is hidden";

  while (!video.canSkip()) platform.frame(small.world, kStep);
  clickSkip();
  EXPECT_FALSE(video.showing());
  platform.frame(small.world, kStep);
  EXPECT_EQ(result, engine::AdResult::Skipped);
  EXPECT_EQ(underClicks, 0);

  // with the card gone, the same spot reaches the game again
  pushClick(onSkip, SDL_MOUSEBUTTONDOWN);
  platform.frame(small.world, kStep);
  pushClick(onSkip, SDL_MOUSEBUTTONUP);
  platform.frame(small.world, kStep);
  // Shows that the spot does lie on the button, so the zero above means the clicks were blocked,
  // not aimed elsewhere.
  EXPECT_EQ(underClicks, 1);
}

TEST_F(PlatformTest, WithoutFontsTheGameRunsOnAndSaysWhichFileIsMissing) {
  SmallWorld small;
  WindowOptions o = options();
  o.regularFont = file("missing-regular.ttf");
  o.boldFont = file("missing-bold.ttf");
  o.frames = 10;
  EXPECT_EQ(engine::runWindowed(small.world, o), 0);
  EXPECT_EQ(small.world.time().frameCount, 10u);
  std::size_t reports = 0;
  // Each comparison adds 0 or 1, so this counts the lines that name the bold file. The text is up
  // for ten frames but may be reported only once.
  for (const std::string& line : small.world.log().captured()) reports += line.find(o.boldFont) != std::string::npos;
  EXPECT_EQ(reports, 1u) << "the score text is bold: its file is named, once";
}

TEST_F(PlatformTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  SmallWorld small;
  WindowOptions o = options();
  o.frames = 3;
  o.screenshotFile = file("no-such-folder/shot.png");
  EXPECT_EQ(engine::runWindowed(small.world, o), 1);
  EXPECT_EQ(small.world.time().frameCount, 3u);
}

TEST_F(PlatformTest, AHookThatEndsTheRunStopsBeforeItsFrame) {
  struct Case {
    const char* name;
    bool screenshot;
    int exitCode;
  };
  // Both runs end when the hook refuses frame 3, after two steps. For the plain run that is a
  // normal end; the other still owes its screenshot, so it returns 1.
  for (Case c : {Case{"plain run", false, 0}, Case{"screenshot run, its frame never drawn", true, 1}}) {
    SmallWorld small;
    WindowOptions o = options();
    o.frames = 5;
    if (c.screenshot) o.screenshotFile = file("never.png");
    o.beforeFrame = [](engine::World&, std::uint64_t frame, double) { return frame < 3; };
    EXPECT_EQ(engine::runWindowed(small.world, o), c.exitCode) << c.name;
    EXPECT_EQ(small.world.time().frameCount, 2u) << c.name << ": frame 3 is not stepped";
    EXPECT_FALSE(std::filesystem::exists(file("never.png"))) << c.name;
  }
}

TEST_F(PlatformTest, AnUnknownPictureDrawsInItsColourAndIsReportedOnce) {
  SmallWorld small;
  small.panel->object().getComponent<engine::Image>()->setPicture("dragon");
  WindowOptions o = options();
  o.frames = 5;
  o.screenshotFile = file("dragon.png");
  // ASSERT, because at() needs a picture that loaded, and the file is only sure to be there after
  // a run that returned 0.
  ASSERT_EQ(engine::runWindowed(small.world, o), 0);
  EXPECT_EQ(small.world.log().count("no picture named 'dragon': drawn as a plain rounded rect"), 1u);
  sdl_test::Picture picture(o.screenshotFile);
  const engine::RectF rect = small.panel->screenRect();
  EXPECT_EQ(picture.at(static_cast<int>(rect.center().x), static_cast<int>(960 - rect.center().y)),
            glm::ivec4(0, 255, 0, 255));
}

TEST_F(PlatformTest, TheSameTextIsOneTextureFrameAfterFrame) {
  SmallWorld small;
  SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  for (int i = 0; i < 30; ++i) platform.frame(small.world, kStep);
  EXPECT_EQ(platform.texts().texturesMade(), 1u);
  small.score->setText("Score 13");
  for (int i = 0; i < 30; ++i) platform.frame(small.world, kStep);
  EXPECT_EQ(platform.texts().texturesMade(), 2u);
  // The <= makes this kKeepFrames + 1 frames, enough for the old text to have gone unused longer
  // than the limit. texturesMade() is a running total, while textureCount() drops when a texture
  // is freed.
  for (std::uint64_t i = 0; i <= engine::TextCache::kKeepFrames; ++i) platform.frame(small.world, kStep);
  EXPECT_EQ(platform.texts().textureCount(), 1u) << "the old score's texture is freed";
}

}  // namespace
