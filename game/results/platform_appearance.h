#pragma once

#include "engine/core/component.h"
#include "engine/core/template_library.h"

namespace game {

/// Spawns the appearance effect when its scene starts.
class Specials : public engine::Component {
 public:
  /// May be nullptr: then nothing appears.
  const engine::Template* platform_Apperance = nullptr;

  void onStart() override;
};

}  // namespace game
