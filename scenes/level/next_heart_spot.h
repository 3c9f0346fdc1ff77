#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"

namespace scenes::level {

/// Scene glue: keeps its object on the heart that the next hit takes (the
/// first one shown, as the hearts fill from the last one), so the effect a
/// hit spawns here breaks that heart in its own slot, clear of the others.
/// It holds still while an effect under it plays, and with no heart shown it
/// stays where the last one was.
class NextHeartSpot : public engine::Component {
 public:
  /// Left to right.
  std::array<engine::Ref<engine::Object>, 4> hearts;

  void onUpdate() override {
    // an effect still breaking here stays on the heart it broke
    for (const engine::Object* child : object().children())
      if (child->activeSelf()) return;
    for (const engine::Ref<engine::Object>& ref : hearts) {
      const engine::Object* heart = ref.get();
      if (!heart || !heart->activeSelf()) continue;
      if (const auto* rect = heart->getComponent<engine::UiRect>()) {
        const glm::vec2 centre = rect->referenceRect().center();
        transform().setPosition({centre, transform().position().z});
      }
      return;
    }
  }
};

}  // namespace scenes::level
