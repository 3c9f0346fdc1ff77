/*
 * Derives a control's look and tint from flags that the pointer callbacks, setters and onDisable
 * change; the look is not stored, so each query reads the current flags.
 */
#include "engine/ui/selectable.h"

namespace engine {

VisualState Selectable::visualState() const {
  if (!interactable_) return VisualState::Disabled;
  // Sliding off a held control clears only hovered_, so coming back before the release shows
  // Pressed again.
  if (pressed_ && hovered_) return VisualState::Pressed;
  if (hovered_ || focused_) return VisualState::Highlighted;
  return VisualState::Normal;
}

const glm::vec4& Selectable::stateColor() const {
  switch (visualState()) {
    case VisualState::Highlighted:
      return colors_.highlighted;
    case VisualState::Pressed:
      return colors_.pressed;
    case VisualState::Disabled:
      return colors_.disabled;
    case VisualState::Normal:
      break;
  }
  return colors_.normal;
}

void Selectable::onPointerDown(glm::vec2 /*screenPosition*/) { pressed_ = true; }

void Selectable::onPointerUp(glm::vec2 /*screenPosition*/) { pressed_ = false; }

void Selectable::onDisable() {
  // a control switched off misses the exit and release that follow
  hovered_ = false;
  pressed_ = false;
}

}  // namespace engine
