#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

/// Hides the object it sits on when the scene starts.
class Disabler : public engine::Component {
 public:
  void onStart() override { object().setActive(false); }
};

}  // namespace game
