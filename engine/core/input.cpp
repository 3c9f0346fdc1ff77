/*
 * Collects input fed between frames and turns it into a steady picture for each frame. Feed calls
 * first tell the listener, then set pending flags, finger records or click lists, which
 * beginFrame() consumes, so buttons, touches and mouse movement hold still while components read
 * them. Mouse position, pointer presence, pad axes, pad count and screen size skip that step and
 * are visible at once. A second beginFrame() within a frame would end the down and up states
 * early.
 */
#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/input_event.h"

namespace engine {

namespace {

InputEvent eventOf(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

}  // namespace

void Input::setScreenSize(glm::ivec2 size) {
  if (size == screenSize_) return;
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::ScreenSize);
    event.position = glm::vec2(size);
    listener_(event);
  }
  screenSize_ = size;
}

void Input::pressKey(Key key) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::KeyDown);
    event.key = key;
    listener_(event);
  }
  // Only a flag: several presses before the next frame collapse into one, and advance() drops a
  // repeat while the key is held.
  keys_[index(key)].pendingDown = true;
}

void Input::releaseKey(Key key) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::KeyUp);
    event.key = key;
    listener_(event);
  }
  keys_[index(key)].pendingUp = true;
}

void Input::pressMouse(MouseButton b) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::MouseDown);
    event.mouse = b;
    listener_(event);
  }
  mouse_[index(b)].pendingDown = true;
}

void Input::releaseMouse(MouseButton b) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::MouseUp);
    event.mouse = b;
    listener_(event);
  }
  mouse_[index(b)].pendingUp = true;
}

void Input::addMouseMotion(glm::vec2 delta) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::MouseMotion);
    event.position = delta;
    listener_(event);
  }
  pendingMouseDelta_ += delta;
}

void Input::moveMouse(glm::vec2 position) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::MouseMove);
    event.position = position;
    listener_(event);
  }
  // Movements add up until the frame takes them: x from 10 to 15 and then to 12 gives 5 - 3 = 2.
  // The difference must be taken before mousePosition_ is overwritten.
  pendingMouseDelta_ += position - mousePosition_;
  mousePosition_ = position;
  pointerPresent_ = true;
}

// Skips lifted fingers, so an id that goes down again before its end was reported gets a record of
// its own. Use the pointer at once: adding or erasing fingers can invalidate it.
Input::Finger* Input::finger(int fingerId) {
  for (Finger& f : fingers_)
    if (f.fingerId == fingerId && !f.lifted) return &f;
  return nullptr;
}

void Input::touchDown(int fingerId, glm::vec2 position) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::TouchDown);
    event.id = fingerId;
    event.position = position;
    listener_(event);
  }
  if (Finger* existing = finger(fingerId)) {
    // A second down for a finger still on the screen only moves it; another record would show it
    // twice.
    existing->position = position;
    return;
  }
  fingers_.push_back({fingerId, position, position, true, false, false});
  pointerPresent_ = true;
}

void Input::touchMove(int fingerId, glm::vec2 position) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::TouchMove);
    event.id = fingerId;
    event.position = position;
    listener_(event);
  }
  if (Finger* f = finger(fingerId)) f->position = position;
}

void Input::touchUp(int fingerId) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::TouchUp);
    event.id = fingerId;
    listener_(event);
  }
  // The record stays in the list so that beginFrame() can still report Ended.
  if (Finger* f = finger(fingerId)) f->lifted = true;
}

void Input::click(std::string objectName, PointerButton button) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::Click);
    // Copied here, because the name is moved into the pending list below.
    event.name = objectName;
    event.pointer = button;
    listener_(event);
  }
  pendingNamedClicks_.push_back({std::move(objectName), button});
}

void Input::pressPadButton(PadButton b) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::PadDown);
    event.padButton = b;
    listener_(event);
  }
  pad_[index(b)].pendingDown = true;
}

void Input::releasePadButton(PadButton b) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::PadUp);
    event.padButton = b;
    listener_(event);
  }
  pad_[index(b)].pendingUp = true;
}

void Input::setPadCount(int count) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::PadCount);
    event.id = count;
    listener_(event);
  }
  padCount_ = count < 0 ? 0 : count;
}

// The listener gets the raw value while the stored one is clamped: 1.5 is heard as 1.5 but read as
// 1.
void Input::setPadAxis(PadAxis axis, float value) {
  if (listener_) {
    InputEvent event = eventOf(InputEvent::Kind::PadAxis);
    event.padAxis = axis;
    event.value = value;
    listener_(event);
  }
  // NaN fails both comparisons and becomes 0: a broken reading must not steer
  axes_[index(axis)] = value >= -1.0f ? (value <= 1.0f ? value : 1.0f) : (value < -1.0f ? -1.0f : 0.0f);
}

void Input::advance(ButtonState& state) {
  // A press and a release between two frames still shows as one press this
  // frame; the release is kept for the next one.
  state.down = false;
  state.up = false;
  if (state.pendingDown && !state.held) {
    state.down = true;
    state.held = true;
    state.pendingDown = false;
    // Returning here leaves pendingUp set, so a tap between frames is down in this frame and up in
    // the next.
    return;
  }
  state.pendingDown = false;
  if (state.pendingUp && state.held) {
    state.up = true;
    state.held = false;
  }
  state.pendingUp = false;
}

void Input::beginFrame() {
  for (ButtonState& state : keys_) advance(state);
  for (ButtonState& state : mouse_) advance(state);
  for (ButtonState& state : pad_) advance(state);
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = {0.0f, 0.0f};

  // Fingers reported as ended last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
  touches_.clear();
  for (Finger& f : fingers_) {
    Touch touch;
    touch.fingerId = f.fingerId;
    touch.position = f.position;
    // Tested before lifted, so a tap between two frames shows Began now and Ended in the next
    // frame.
    if (f.isNew) {
      touch.phase = TouchPhase::Began;
      f.isNew = false;
    } else if (f.lifted) {
      touch.phase = TouchPhase::Ended;
      touch.deltaPosition = f.position - f.lastPosition;
      f.endReported = true;
    } else {
      touch.deltaPosition = f.position - f.lastPosition;
      touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    f.lastPosition = f.position;
    touches_.push_back(touch);
  }

  // Clicks still here from the last frame are dropped; the swap then leaves the emptied list to
  // collect new ones.
  namedClicks_.clear();
  std::swap(namedClicks_, pendingNamedClicks_);
}

}  // namespace engine
