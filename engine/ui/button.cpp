/*
 * Runs the onClick handlers on a primary click while input is accepted.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::click() {
  if (acceptsInput()) onClick.invoke();
}

void Button::onPointerClick(PointerButton button) {
  if (button == PointerButton::Primary) click();
}

}  // namespace engine
