#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

/// Keeps re-tinting two smoke effects in bluish and goldish hues.
class ColorChanger : public engine::Component {
 public:
  /// Objects carrying a particle effect; either may be empty.
  engine::Ref<engine::Object> smokeBlueish;
  engine::Ref<engine::Object> smokeGoldish;

  /// Re-tints, waits 2 s, re-tints, waits 2 s, re-tints.
  engine::Routine ChangeColors();

  void onUpdate() override;

 private:
  void retint();
};

}  // namespace game
