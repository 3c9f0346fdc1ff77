/*
 * Replays a stored event as the one Input call it stands for, chosen by its kind. Each case reads
 * just the fields its kind uses, so the others can keep their defaults. There is no default case,
 * so a value outside the enum feeds nothing.
 */
#include "engine/core/input_event.h"

namespace engine {

void feedInput(Input& input, const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::TouchDown:
      input.touchDown(event.id, event.position);
      break;
    case Kind::TouchMove:
      input.touchMove(event.id, event.position);
      break;
    case Kind::TouchUp:
      input.touchUp(event.id);
      break;
    case Kind::KeyDown:
      input.pressKey(event.key);
      break;
    case Kind::KeyUp:
      input.releaseKey(event.key);
      break;
    case Kind::MouseDown:
      input.pressMouse(event.mouse);
      break;
    case Kind::MouseUp:
      input.releaseMouse(event.mouse);
      break;
    case Kind::MouseMove:
      input.moveMouse(event.position);
      break;
    case Kind::MouseMotion:
      input.addMouseMotion(event.position);
      break;
    case Kind::Click:
      input.click(event.name, event.pointer);
      break;
    case Kind::ScreenSize:
      // The size travels in the float position, and the conversion to ivec2 drops any fraction:
      // 1279.9 becomes 1279.
      input.setScreenSize(glm::ivec2(event.position));
      break;
    case Kind::PadDown:
      input.pressPadButton(event.padButton);
      break;
    case Kind::PadUp:
      input.releasePadButton(event.padButton);
      break;
    case Kind::PadAxis:
      input.setPadAxis(event.padAxis, event.value);
      break;
    case Kind::PadCount:
      input.setPadCount(event.id);
      break;
  }
}

}  // namespace engine
