#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/input.h"

namespace engine {

/// One call of Input's feed side, as a value: what a backend, a script or
/// the bot handed the game between two frames. A recording of a run keeps
/// these, and a replay feeds them again in the same order.
struct InputEvent {
  enum class Kind : std::uint8_t {
    TouchDown,    ///< finger `id` at `position`
    TouchMove,    ///< finger `id` to `position`
    TouchUp,      ///< finger `id` lifted
    KeyDown,      ///< `key`
    KeyUp,        ///< `key`
    MouseDown,    ///< `mouse`
    MouseUp,      ///< `mouse`
    MouseMove,    ///< the pointer to `position`
    MouseMotion,  ///< `position` holds the extra motion, in pixels
    Click,        ///< a click on the object named `name` with `pointer`
    ScreenSize,   ///< `position` holds the new width and height
    PadDown,      ///< the pads' `padButton`
    PadUp,        ///< the pads' `padButton`
    PadAxis,      ///< the pads' `padAxis` to `value`
    PadCount,     ///< `id` pads are connected
  };

  Kind kind = Kind::TouchUp;
  int id = 0;
  glm::vec2 position{0.0f};
  Key key = Key::Space;
  MouseButton mouse = MouseButton::Left;
  PointerButton pointer = PointerButton::Primary;
  PadButton padButton = PadButton::South;
  PadAxis padAxis = PadAxis::LeftX;
  float value = 0.0f;
  std::string name;

  bool operator==(const InputEvent&) const = default;
};

/// Makes the same call of the feed side that the event stands for.
void feedInput(Input& input, const InputEvent& event);

}  // namespace engine
