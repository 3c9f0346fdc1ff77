#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct ButtonDef {
  bool interactable = true;
  SelectableColors colors{};
};

/// Calls its onClick handlers on a primary click while interactable. Put it
/// beside an Image (or above one) so that the pointer can hit it.
class Button : public Selectable {
 public:
  explicit Button(const ButtonDef& def = {}) : Selectable(def.interactable, def.colors) {}

  UiEvent<> onClick;

  /// What a player's primary click does: the handlers run unless the button
  /// is not interactable or not switched on.
  void click();

  void onPointerClick(PointerButton button) override;
};

}  // namespace engine
