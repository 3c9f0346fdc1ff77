#pragma once

#include <glm/glm.hpp>

namespace engine {

/// A component that takes pointer events derives from this as well as from
/// Component. The user interface hands each event to the nearest object,
/// from the one under the pointer up through its parents, that carries a
/// receiver for it; when none does, the object under the pointer itself gets
/// it. Enter, exit and click arrive through Component's onPointerEnter,
/// onPointerExit and onPointerClick; presses and drags of the primary
/// button arrive here, on the object that will get the click.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;

  /// Whether this component catches enter and exit events.
  virtual bool takesHover() const { return true; }
  /// Whether this component catches clicks, presses and drags.
  virtual bool takesClicks() const { return true; }

  /// Positions are in screen pixels, x from the left, y from the bottom.
  virtual void onPointerDown(glm::vec2 /*screenPosition*/) {}
  /// The primary button, held since a press on this object, moved.
  virtual void onPointerDrag(glm::vec2 /*screenPosition*/) {}
  /// Comes before the click, wherever the pointer was let go.
  virtual void onPointerUp(glm::vec2 /*screenPosition*/) {}
};

}  // namespace engine
