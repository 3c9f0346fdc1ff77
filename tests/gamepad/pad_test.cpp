// A game pad as SDL shows one: a virtual joystick of the game-controller
// kind, plugged into a running window (the dummy video driver, or Xvfb),
// played through the game's own scenes.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "engine/ui/ui_system.h"
#include "game/menus/pause_menu.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "platform/sdl/pad_feed.h"
#include "platform/sdl/sdl_window.h"
#include "scenes/build_index.h"
#include "scenes/scene_table.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

struct Rumbles {
  std::vector<Uint16> strengths;  // low-frequency motor of each call
};

int recordRumble(void* userdata, Uint16 low, Uint16 /*high*/) {
  static_cast<Rumbles*>(userdata)->strengths.push_back(low);
  return 0;
}

/// A plugged-in pad with every controller button and stick, and a motor.
class VirtualPad {
 public:
  explicit VirtualPad(Rumbles& rumbles) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Lift Siege test pad";
    desc.userdata = &rumbles;
    desc.Rumble = recordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  void setAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void unplug() {
    if (!joystick_) return;
    // device indexes shift as other pads go; the instance id stays
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // the dummy driver's window never has the keyboard focus, without
    // which SDL holds pad events back
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setCapture(true);
  }
  void TearDown() override { world.time().timeScale = 1.0f; }

  static engine::WindowOptions options() {
    engine::WindowOptions o;
    o.fixedStep = kStep;
    o.vsync = false;
    return o;
  }
  void frames(engine::SdlPlatform& platform, int count) {
    for (int i = 0; i < count; ++i) platform.frame(world, kStep);
  }
  /// A press and release, each given a frame to arrive.
  void press(engine::SdlPlatform& platform, VirtualPad& pad, SDL_GameControllerButton button) {
    pad.set(button, true);
    frames(platform, 1);
    pad.set(button, false);
    frames(platform, 1);
  }
  std::string focused() {
    engine::Object* object = engine::UiSystem::of(world).focus().focused();
    return object ? object->name() : "none";
  }

  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

// The feed on its own: events straight from SDL into one frame's input.
TEST(PadFeedTest, TwoPadsAreOnePadAndAPadPulledOutLetsGoOnlyOfWhatItHeld) {
  engine::PadFeed feed;
  ASSERT_TRUE(feed.started()) << SDL_GetError();
  engine::Input input;
  const auto frame = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event)) feed.handle(event, input);
    input.beginFrame();
  };
  Rumbles firstRumbles, secondRumbles;
  VirtualPad first(firstRumbles);
  VirtualPad second(secondRumbles);
  ASSERT_TRUE(first.plugged() && second.plugged()) << SDL_GetError();
  frame();
  EXPECT_EQ(feed.count(), 2);
  EXPECT_EQ(input.padCount(), 2);
  EXPECT_EQ(feed.rumble(0.04f, 1.0f), 2);
  ASSERT_FALSE(firstRumbles.strengths.empty());
  EXPECT_EQ(firstRumbles.strengths.front(), 65535);

  // both hold south: one press; the first pulled out: still held by the second
  first.set(SDL_CONTROLLER_BUTTON_A, true);
  second.set(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(input.padButtonDown(engine::PadButton::South));
  first.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up, as SDL counts it
  second.setAxis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
  second.set(SDL_CONTROLLER_BUTTON_START, true);
  frame();
  EXPECT_FLOAT_EQ(input.padAxis(engine::PadAxis::LeftY), 1.0f) << "the pad pushed furthest wins; up is positive";
  first.unplug();
  frame();
  EXPECT_EQ(feed.count(), 1);
  EXPECT_TRUE(input.padButton(engine::PadButton::South));
  EXPECT_NEAR(input.padAxis(engine::PadAxis::LeftY), -0.5f, 1e-3f);
  second.set(SDL_CONTROLLER_BUTTON_A, false);
  frame();
  EXPECT_TRUE(input.padButtonUp(engine::PadButton::South));

  // the last one pulled out with Start and the stick held: nothing stays held or pushed
  second.unplug();
  frame();
  EXPECT_EQ(feed.count(), 0);
  EXPECT_EQ(input.padCount(), 0);
  EXPECT_TRUE(input.padButtonUp(engine::PadButton::Start));
  EXPECT_EQ(input.padAxis(engine::PadAxis::LeftY), 0.0f);
  EXPECT_EQ(feed.rumble(0.04f, 1.0f), 0);
}

TEST_F(PadTest, APadPluggedInMidLevelFiresPausesWalksThePanelAndMayBePulledOut) {
  ASSERT_TRUE(world.loadSceneNow(scenes::levelBuildIndex(1)));
  engine::SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  ASSERT_NE(platform.pads(), nullptr);
  frames(platform, 90);  // the fade is over and the fire clock has run
  EXPECT_EQ(world.input().padCount(), 0);

  Rumbles rumbles;
  VirtualPad pad(rumbles);
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  frames(platform, 2);
  EXPECT_EQ(platform.pads()->count(), 1);
  EXPECT_EQ(world.input().padCount(), 1);

  // south fires, with the phone's buzz felt as a rumble
  const std::uint64_t pulsesBefore = engine::Services::of(world).vibration().pulseCount();
  press(platform, pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(engine::Services::of(world).vibration().pulseCount(), pulsesBefore + 1);
  // SDL itself stops the motor once the pulse is over (a call with 0), maybe already
  EXPECT_TRUE(std::any_of(rumbles.strengths.begin(), rumbles.strengths.end(), [](Uint16 s) { return s > 0; }));
  EXPECT_EQ(platform.pads()->rumble(0.05f, 0.5f), 1);

  // Start pauses; the d-pad walks the pause panel, south presses Resume
  press(platform, pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(game::PauseMenu::GameIsPaused);
  frames(platform, 30);  // the panel opens (time freezes on the way)
  // the shot brought no focus up; the first push of the d-pad does
  EXPECT_EQ(focused(), "none");
  press(platform, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "ResumeButton");
  press(platform, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "PauseMainMenuButton");
  press(platform, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(focused(), "ResumeButton");
  const std::uint64_t pulsesPaused = engine::Services::of(world).vibration().pulseCount();
  press(platform, pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(game::PauseMenu::GameIsPaused);
  EXPECT_EQ(world.time().timeScale, 1.0f);

  // Start again pauses, Start once more resumes
  frames(platform, 70);
  press(platform, pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(game::PauseMenu::GameIsPaused);
  press(platform, pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(game::PauseMenu::GameIsPaused);
  EXPECT_GE(engine::Services::of(world).vibration().pulseCount(), pulsesPaused);

  // pulled out with south held: nothing stays held, the game runs on
  pad.set(SDL_CONTROLLER_BUTTON_A, true);
  frames(platform, 1);
  EXPECT_TRUE(world.input().padButton(engine::PadButton::South));
  pad.unplug();
  frames(platform, 2);
  EXPECT_EQ(platform.pads()->count(), 0);
  EXPECT_EQ(world.input().padCount(), 0);
  EXPECT_FALSE(world.input().padButton(engine::PadButton::South));
  const std::uint64_t pulsesUnplugged = engine::Services::of(world).vibration().pulseCount();
  frames(platform, 120);
  EXPECT_EQ(engine::Services::of(world).vibration().pulseCount(), pulsesUnplugged) << "nothing fires on its own";
  EXPECT_EQ(platform.pads()->rumble(0.05f, 0.5f), 0);
}

TEST_F(PadTest, TheDPadWalksTheMainMenuAndSouthOpensTheShopPanelEastClosesIt) {
  ASSERT_TRUE(world.loadSceneNow(scenes::kMainMenu));
  engine::SdlPlatform platform(options());
  ASSERT_TRUE(platform.ready()) << platform.error();
  Rumbles rumbles;
  VirtualPad pad(rumbles);
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  frames(platform, 90);

  // walk the main column down to Shop
  press(platform, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  for (int i = 0; i < 8 && focused() != "ShopButton"; ++i) press(platform, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(focused(), "ShopButton");
  press(platform, pad, SDL_CONTROLLER_BUTTON_A);
  frames(platform, 30);
  // the panel covers the column: the focus moved onto the panel
  const std::string onPanel = focused();
  EXPECT_NE(onPanel, "ShopButton");
  EXPECT_NE(onPanel, "none");
  press(platform, pad, SDL_CONTROLLER_BUTTON_B);  // the panel's Back
  frames(platform, 30);
  EXPECT_EQ(focused(), "ShopButton") << "the focus comes back to where it was";
}

}  // namespace
