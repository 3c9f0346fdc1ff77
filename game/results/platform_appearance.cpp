#include "game/results/platform_appearance.h"

#include "engine/core/world.h"

namespace game {

void Specials::onStart() {
  // the template's own rotation: spawning without one keeps what its build sets
  if (platform_Apperance) world().spawn(*platform_Apperance, {0.0f, 0.0f, 0.0f});
}

}  // namespace game
