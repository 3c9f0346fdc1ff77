#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::moveMouse(glm::vec2 position) {
  pendingMouseDelta_ += position - mousePosition_;
  mousePosition_ = position;
  pointerPresent_ = true;
}

Input::Finger* Input::finger(int fingerId) {
  for (Finger& f : fingers_)
    if (f.fingerId == fingerId && !f.lifted) return &f;
  return nullptr;
}

void Input::touchDown(int fingerId, glm::vec2 position) {
  if (Finger* existing = finger(fingerId)) {
    existing->position = position;
    return;
  }
  fingers_.push_back({fingerId, position, position, true, false, false});
  pointerPresent_ = true;
}

void Input::touchMove(int fingerId, glm::vec2 position) {
  if (Finger* f = finger(fingerId)) f->position = position;
}

void Input::touchUp(int fingerId) {
  if (Finger* f = finger(fingerId)) f->lifted = true;
}

void Input::click(std::string objectName, PointerButton button) {
  pendingNamedClicks_.push_back({std::move(objectName), button});
}

void Input::setPadAxis(PadAxis axis, float value) {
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

  namedClicks_.clear();
  std::swap(namedClicks_, pendingNamedClicks_);
}

}  // namespace engine
