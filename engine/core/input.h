#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct InputEvent;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen. Positions are in screen pixels, x from the left
/// edge, y from the bottom edge.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : std::uint8_t {
  Space,
  R,
  U,
  Escape,
  Return,
  Left,
  Right,
  Up,
  Down,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  P,
  Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

/// The buttons of a game pad, by place rather than by letter: South is the
/// lower face button (A on most pads), East the right one (B).
enum class PadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Start,
  Back,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  LeftShoulder,
  RightShoulder,
  Count
};

/// Sticks of a game pad, each from -1 to 1: x grows to the right, y upwards.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Count };

/// A click on a user-interface object named in a script.
struct NamedClick {
  std::string objectName;
  PointerButton button = PointerButton::Primary;
};

/// What the player does, as the game sees it in one frame. Backends and
/// input scripts feed events in between frames; beginFrame turns them into
/// this frame's state (touch phases, keys pressed this frame).
class Input {
 public:
  // --- read side: the game's components ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  bool keyDown(Key key) const { return keys_[index(key)].down; }
  bool key(Key key) const { return keys_[index(key)].held; }
  bool keyUp(Key key) const { return keys_[index(key)].up; }
  bool mouseButtonDown(MouseButton b) const { return mouse_[index(b)].down; }
  bool mouseButton(MouseButton b) const { return mouse_[index(b)].held; }
  bool mouseButtonUp(MouseButton b) const { return mouse_[index(b)].up; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  /// Mouse movement since the last frame, in pixels.
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  /// Whether the pointer (mouse or finger) is anywhere on the screen.
  bool pointerPresent() const { return pointerPresent_; }
  glm::ivec2 screenSize() const { return screenSize_; }
  /// Game pads: every connected pad feeds the same buttons and sticks, so
  /// the game sees one pad. A button counts like a key (down in the frame
  /// it went down, held, up in the frame it went up).
  bool padButtonDown(PadButton b) const { return pad_[index(b)].down; }
  bool padButton(PadButton b) const { return pad_[index(b)].held; }
  bool padButtonUp(PadButton b) const { return pad_[index(b)].up; }
  /// -1 to 1; 0 at rest and while no pad is connected.
  float padAxis(PadAxis axis) const { return axes_[index(axis)]; }
  /// Pads connected right now.
  int padCount() const { return padCount_; }

  // --- feed side: backends and scripts ---
  void setScreenSize(glm::ivec2 size);
  void pressKey(Key key);
  void releaseKey(Key key);
  void pressMouse(MouseButton b);
  void releaseMouse(MouseButton b);
  void moveMouse(glm::vec2 position);
  void addMouseMotion(glm::vec2 delta);
  void touchDown(int fingerId, glm::vec2 position);
  void touchMove(int fingerId, glm::vec2 position);
  void touchUp(int fingerId);
  void click(std::string objectName, PointerButton button = PointerButton::Primary);
  void pressPadButton(PadButton b);
  void releasePadButton(PadButton b);
  /// Seen at once (the stick's position, not an event); kept within -1 to 1.
  void setPadAxis(PadAxis axis, float value);
  void setPadCount(int count);

  /// Consumed by the user interface at step 1 of the frame.
  std::vector<NamedClick>& namedClicks() { return namedClicks_; }
  std::vector<NamedClick>& pendingNamedClicks() { return pendingNamedClicks_; }

  /// Makes the events fed since the last frame this frame's state.
  void beginFrame();

  /// Hears every call of the feed side from now on, before it takes effect
  /// (a recording of the run writes them down); empty: nobody listens. A
  /// screen size that does not change is not heard.
  void setListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }

 private:
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool pendingDown = false;
    bool pendingUp = false;
  };
  struct Finger {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool isNew = true;         // went down since the last frame
    bool lifted = false;       // went up since the last frame
    bool endReported = false;  // a frame has seen it end
  };

  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }
  static std::size_t index(PadButton b) { return static_cast<std::size_t>(b); }
  static std::size_t index(PadAxis a) { return static_cast<std::size_t>(a); }
  static void advance(ButtonState& state);
  Finger* finger(int fingerId);

  std::vector<Touch> touches_;
  std::vector<Finger> fingers_;
  std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<ButtonState, static_cast<std::size_t>(MouseButton::Count)> mouse_{};
  std::array<ButtonState, static_cast<std::size_t>(PadButton::Count)> pad_{};
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes_{};
  int padCount_ = 0;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  glm::vec2 pendingMouseDelta_{0.0f};
  bool pointerPresent_ = false;
  glm::ivec2 screenSize_{1080, 1920};
  std::vector<NamedClick> namedClicks_;
  std::vector<NamedClick> pendingNamedClicks_;
  std::function<void(const InputEvent&)> listener_;
};

}  // namespace engine
