/*
 * Translates SDL events into key, mouse and touch calls on the game's Input, remembering what is
 * held so that a release is passed on only for a press that was. handle picks the path: keys
 * directly, mouse buttons through mouseButton, touches through finger. Mouse and fingers draw
 * touch ids from one pool, and SDL's imitations of one by the other are refused so nothing is fed
 * twice. setLetterbox must be kept up to date with the window, since positions are converted
 * through it.
 */
#include "platform/sdl/input_feed.h"

#include <algorithm>

namespace engine {

std::optional<Key> keyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_r:
      return Key::R;
    case SDLK_u:
      return Key::U;
    case SDLK_p:
      return Key::P;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_KP_0:
      return Key::Digit0;
    default:
      break;
  }
  // Relies on the game's digit keys being consecutive. Keypad 0 has its own case above because SDL
  // places it after keypad 9, not before keypad 1.
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + static_cast<int>(key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + static_cast<int>(key - SDLK_KP_1));
  return std::nullopt;
}

void InputFeed::setLetterbox(const Letterbox& letterbox, glm::vec2 pixelsPerPoint) {
  letterbox_ = letterbox;
  pixelsPerPoint_ = pixelsPerPoint;
}

// At two pixels per point, x = 10 becomes (10 + 0.5) × 2 = 21.
glm::vec2 InputFeed::mousePixel(int x, int y) const {
  // SDL names the pixel; the game gets its centre
  return (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * pixelsPerPoint_;
}

void InputFeed::moveMouse(Input& input, glm::vec2 screen, glm::vec2 motion) {
  // moveMouse counts the jump to the new position as motion already; top it
  // up to SDL's own relative motion, which also runs on in the bars and
  // while the cursor is held at the window's edge
  const glm::vec2 before = input.mousePosition();
  input.moveMouse(screen);
  // If SDL reports a motion of 5 and the position jumped by 3, 2 is added, for a total of 5.
  input.addMouseMotion(motion - (screen - before));
}

// Takes the lowest id in use by neither the mouse nor a finger: with the mouse on 0 and a finger
// on 1, the next finger gets 2. The loop ends because only finitely many ids are taken.
int InputFeed::freeTouchId() const {
  for (int id = 0;; ++id) {
    const bool taken = (mouseTouch_ && *mouseTouch_ == id) ||
                       std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
    if (!taken) return id;
  }
}

bool InputFeed::handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = keyFor(event.key.keysym.sym);
      if (!key) return false;
      // The flag belongs to the game's key, not SDL's, so Return and keypad Enter held together
      // are one press, which ends at the first release.
      bool& held = keysHeld_[static_cast<std::size_t>(*key)];
      if (event.type == SDL_KEYDOWN && !event.key.repeat && !held) {
        held = true;
        input.pressKey(*key);
      } else if (event.type == SDL_KEYUP && held) {
        held = false;
        input.releaseKey(*key);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;  // a finger, fed as a touch
      const glm::vec2 pixel = mousePixel(event.motion.x, event.motion.y);
      // SDL counts y downwards and the game upwards, hence the minus sign.
      const glm::vec2 motion = glm::vec2(event.motion.xrel, -event.motion.yrel) * pixelsPerPoint_;
      if (auto screen = pictureAt(pixel))
        moveMouse(input, *screen, motion);
      else
        input.addMouseMotion(motion);
      // The touch keeps following the pointer outside the picture, held to its edge, so a drag
      // isn't broken off by a black bar.
      if (mouseTouch_) input.touchMove(*mouseTouch_, letterbox_.toScreenClamped(pixel));
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, input);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse, fed already
      finger(event.tfinger, input);
      return true;
    default:
      return false;
  }
}

void InputFeed::mouseButton(const SDL_MouseButtonEvent& event, bool down, Input& input) {
  MouseButton button;
  switch (event.button) {
    case SDL_BUTTON_LEFT:
      button = MouseButton::Left;
      break;
    case SDL_BUTTON_RIGHT:
      button = MouseButton::Right;
      break;
    case SDL_BUTTON_MIDDLE:
      button = MouseButton::Middle;
      break;
    default:
      return;
  }
  bool& held = held_[static_cast<std::size_t>(button)];
  const glm::vec2 pixel = mousePixel(event.x, event.y);
  if (down) {
    const auto screen = pictureAt(pixel);
    if (!screen || held) return;
    // Puts the cursor at the place of the press first; passing zero motion cancels the jump, so
    // arriving there does not count as mouse movement.
    moveMouse(input, *screen, glm::vec2(0.0f));
    held = true;
    input.pressMouse(button);
    if (button == MouseButton::Left) {
      mouseTouch_ = freeTouchId();
      input.touchDown(*mouseTouch_, *screen);
    }
    return;
  }
  // A press dropped in a bar left no flag, so its release ends here.
  if (!held) return;
  held = false;
  input.releaseMouse(button);
  if (button == MouseButton::Left && mouseTouch_) {
    // The touch is brought to where the button came up before it ends, so the game sees the final
    // position.
    input.touchMove(*mouseTouch_, letterbox_.toScreenClamped(pixel));
    input.touchUp(*mouseTouch_);
    mouseTouch_.reset();
  }
}

void InputFeed::finger(const SDL_TouchFingerEvent& event, Input& input) {
  // finger positions are fractions of the window
  const glm::vec2 pixel = glm::vec2(event.x, event.y) * glm::vec2(letterbox_.windowSize());
  auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.first == event.fingerId; });
  switch (event.type) {
    case SDL_FINGERDOWN: {
      const auto screen = pictureAt(pixel);
      // A finger that lands in a bar is never recorded, so its later motion and lift are ignored
      // too, even if it slides into the picture.
      if (!screen || known != fingers_.end()) return;
      const int id = freeTouchId();
      fingers_.emplace_back(event.fingerId, id);
      input.touchDown(id, *screen);
      return;
    }
    case SDL_FINGERMOTION:
      if (known != fingers_.end()) input.touchMove(known->second, letterbox_.toScreenClamped(pixel));
      return;
    default:
      // handle passes on only three finger event types, so what arrives here is a lift.
      if (known == fingers_.end()) return;
      input.touchMove(known->second, letterbox_.toScreenClamped(pixel));
      input.touchUp(known->second);
      fingers_.erase(known);
      return;
  }
}

// Clearing the records along with the releases means that an SDL release arriving later finds
// nothing held and is not passed on twice.
void InputFeed::releaseAll(Input& input) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i)
    if (keysHeld_[i]) {
      keysHeld_[i] = false;
      input.releaseKey(static_cast<Key>(i));
    }
  for (std::size_t i = 0; i < static_cast<std::size_t>(MouseButton::Count); ++i)
    if (held_[i]) {
      held_[i] = false;
      input.releaseMouse(static_cast<MouseButton>(i));
    }
  if (mouseTouch_) input.touchUp(*mouseTouch_);
  mouseTouch_.reset();
  for (const auto& f : fingers_) input.touchUp(f.second);
  fingers_.clear();
}

}  // namespace engine
