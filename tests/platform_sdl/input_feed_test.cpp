/*
 * Builds SDL events by hand, passes them through an InputFeed into an Input, and checks the
 * touches, mouse buttons, motion and keys a game would then read. An event shows in the Input
 * after the next beginFrame, so the tests send first, then start a frame, then look. The feed
 * keeps what is held between events and turns window positions into picture positions through its
 * letterbox, which has to be set before any position is sent.
 */
#include "platform/sdl/input_feed.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::InputFeed;
using engine::Key;
using engine::Letterbox;
using engine::MouseButton;
using engine::TouchPhase;

// The zero in which stands for a real mouse; SDL_TOUCH_MOUSEID there would mark a copy made from a
// touch, which the feed leaves out.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = 0;
  return e;
}

SDL_Event mouseMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, not as pixels. The
// touchId of 1 only has to differ from SDL_MOUSE_TOUCHID, which marks a copy of the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

// A 1000 × 1000 window: the picture is 562 × 1000 from x = 219.
class InputFeedTest : public ::testing::Test {
 protected:
  InputFeedTest() { feed.setLetterbox(Letterbox({1000, 1000})); }

  void send(const SDL_Event& e) { feed.handle(e, input); }
  // Several events may be sent before one call; they then count towards the same frame.
  void frame() { input.beginFrame(); }

  InputFeed feed;
  Input input;
};

TEST_F(InputFeedTest, LeftButtonIsTouchZeroAndTheLeftMouseButton) {
  // A mouse point stands for the centre of its pixel: x is 319.5 − 219 = 100.5 and y is 1000 −
  // 899.5 = 100.5.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 319, 899));
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 0);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, glm::vec2(100.5f, 100.5f)) << "x from the picture's left, y from its bottom";
  EXPECT_TRUE(input.mouseButtonDown(MouseButton::Left));
  EXPECT_EQ(input.mousePosition(), glm::vec2(100.5f, 100.5f));

  send(mouseMotion(329, 879, 10, -20));
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(0).position, glm::vec2(110.5f, 120.5f));

  send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 329, 879));
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.mouseButtonUp(MouseButton::Left));
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFeedTest, PressesInTheBarsAreIgnored) {
  // The values are the outer and inner edge of each bar: the picture covers columns 219 to 780, so
  // 218 and 781 are the nearest ones outside it.
  for (int x : {0, 218, 781, 999}) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, 500));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, x, 500));
    frame();
    EXPECT_EQ(input.touchCount(), 0) << x;
    EXPECT_FALSE(input.mouseButton(MouseButton::Left)) << x;
    EXPECT_FALSE(input.mouseButton(MouseButton::Right)) << x;
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, 500));
    frame();
    EXPECT_FALSE(input.mouseButtonUp(MouseButton::Left)) << "no release of a press that was dropped";
  }
  // 0.1 of 1000 pixels is x = 100, left of the picture's edge at 219.
  send(finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f));
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFeedTest, AReleaseInABarStillEndsTheTouchAtTheEdge) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 500));
  send(mouseMotion(100, 300, -400, -200));
  send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 300));
  // Press and release came within one frame, yet the game has to see both: the first frame takes
  // the press, the second the release. With a single call the touch would not have ended yet.
  frame();
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  // The x of 100.5 lies left of the picture and is clamped to 0, while y converts as usual: 1000 −
  // 300.5 = 699.5.
  EXPECT_EQ(input.touch(0).position, glm::vec2(0.0f, 699.5f));
  EXPECT_FALSE(feed.mouseTouch());
}

TEST_F(InputFeedTest, RightButtonIsTheMouseOnlyAndMotionIsCountedOnce) {
  // Puts the pointer inside the picture and uses up that motion in a frame of its own, so that the
  // delta below holds just the two moves after the press: 10 + 20 across and 10 + 10 up.
  send(mouseMotion(500, 500, 0, 0));
  frame();
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 500));
  send(mouseMotion(510, 490, 10, -10));
  send(mouseMotion(530, 480, 20, -10));
  frame();
  EXPECT_TRUE(input.mouseButtonDown(MouseButton::Right));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mouseDelta(), glm::vec2(30.0f, 20.0f)) << "SDL's own motion, y up";

  // in a bar the pointer stays where it left the picture, the motion goes on
  send(mouseMotion(100, 480, -430, 0));
  frame();
  EXPECT_EQ(input.mouseDelta(), glm::vec2(-430.0f, 0.0f));
  // This is still the last point inside the picture: 530.5 − 219 = 311.5 and 1000 − 480.5 = 519.5.
  EXPECT_EQ(input.mousePosition(), glm::vec2(311.5f, 519.5f));
}

TEST_F(InputFeedTest, FingersAreTouchesBesideTheMouse) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 500));
  send(finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(1).fingerId, 1) << "touch 0 is the mouse's";
  // Fractions get no half pixel added: 0.5 × 1000 − 219 = 281 and 1000 − 0.25 × 1000 = 750.
  EXPECT_EQ(input.touch(1).position, glm::vec2(281.0f, 750.0f));

  // Unlike a press and a release, a move and a release fit in one frame: the touch ends at the
  // place it was moved to.
  send(finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
  send(finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  frame();
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(1).position, glm::vec2(281.0f, 500.0f));
  EXPECT_EQ(feed.fingersDown(), 0u);

  // SDL's copies of one device as the other are left out
  SDL_Event copied = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 500);
  copied.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(feed.handle(copied, input));
  SDL_Event fromMouse = finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
  EXPECT_FALSE(feed.handle(fromMouse, input));
}

TEST_F(InputFeedTest, KeysMapToTheGamesKeysAndRepeatsDoNotPressAgain) {
  // Two SDL keys may share one game key, as Return and the keypad's Enter do. Each row is pressed,
  // repeated and released before the next, so no key is still down when its twin has its turn.
  struct KeyCase {
    SDL_Keycode sdl;
    Key key;
  };
  const KeyCase keys[] = {{SDLK_SPACE, Key::Space},   {SDLK_r, Key::R},
                          {SDLK_u, Key::U},           {SDLK_ESCAPE, Key::Escape},
                          {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
                          {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
                          {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
                          {SDLK_0, Key::Digit0},      {SDLK_5, Key::Digit5},
                          {SDLK_9, Key::Digit9},      {SDLK_KP_0, Key::Digit0},
                          {SDLK_KP_7, Key::Digit7},   {SDLK_p, Key::P}};
  for (const KeyCase& k : keys) {
    // Stops the test at an unmapped key, since the checks below would say nothing useful about it.
    ASSERT_EQ(engine::keyFor(k.sdl), k.key) << SDL_GetKeyName(k.sdl);
    send(key(SDL_KEYDOWN, k.sdl));
    frame();
    EXPECT_TRUE(input.keyDown(k.key));
    EXPECT_TRUE(feed.held(k.key));
    send(key(SDL_KEYDOWN, k.sdl, 1));
    frame();
    EXPECT_FALSE(input.keyDown(k.key)) << "a repeat is not a new press";
    EXPECT_TRUE(input.key(k.key));
    send(key(SDL_KEYUP, k.sdl));
    frame();
    EXPECT_TRUE(input.keyUp(k.key));
  }
  EXPECT_FALSE(engine::keyFor(SDLK_q));
  EXPECT_FALSE(feed.handle(key(SDL_KEYDOWN, SDLK_q), input));
}

TEST_F(InputFeedTest, ReleaseAllLetsGoOfEverythingHeld) {
  send(key(SDL_KEYDOWN, SDLK_SPACE));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 500));
  send(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  frame();
  // The releases go through the Input like those from real events, so they too need the next frame
  // to show.
  feed.releaseAll(input);
  frame();
  EXPECT_TRUE(input.keyUp(Key::Space));
  EXPECT_TRUE(input.mouseButtonUp(MouseButton::Left));
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
  EXPECT_FALSE(feed.held(Key::Space));
}

TEST(InputFeed, HighDensityWindowsScaleMousePointsToPixels) {
  InputFeed feed;
  Input input;
  feed.setLetterbox(Letterbox({1080, 1920}), glm::vec2(2.0f));  // a 540 × 960 window drawn at 2×
  // The half pixel is added before scaling: x is 100.5 × 2 = 201 and y is 1920 − 900.5 × 2 = 119.
  // The letterbox is given in drawn pixels, and at 1080 × 1920 it has no bars to subtract.
  feed.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 900), input);
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, glm::vec2(201.0f, 119.0f));
}

}  // namespace
