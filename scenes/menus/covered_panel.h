#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace scenes {

/// Shows `panel` again once `cover`, the panel opened from it, has closed,
/// whichever way it closed (its own Back, Escape, the pad's B): the two
/// never show at once, one lying over the other.
class ShowAfterCover : public engine::Component {
 public:
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Object> cover;

  void onLateUpdate() override {
    engine::Object* shown = panel.get();
    const engine::Object* over = cover.get();
    if (shown && !shown->activeSelf() && (!over || !over->activeSelf())) shown->setActive(true);
  }
};

}  // namespace scenes
