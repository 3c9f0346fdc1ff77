#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/template_library.h"

namespace game {

/// Holds the cannon's colour effects and clips; the fire control reads them.
/// Templates come from the world's library; clips are names, empty plays nothing.
class RippleEffectScript : public engine::Component {
 public:
  const engine::Template* Virus_GreenDeath = nullptr;
  const engine::Template* SkullEffect_Purple = nullptr;
  const engine::Template* ElectricEffect_Blue = nullptr;
  const engine::Template* SkullExplosion_WhiteRed = nullptr;
  const engine::Template* MagicHit_Golden = nullptr;
  const engine::Template* superSonic_EffectBoom = nullptr;
  const engine::Template* DarkVortex = nullptr;
  const engine::Template* cubeTest = nullptr;

  std::string deepHIT_SuperSonic;
  std::string electricSpark_Blue;
  std::string spellSound_Purple;

  /// For scene wiring: the touch's screen position is used as a scene position.
  void SpawnRippleEffect(const engine::Touch& touch);
  void SpawnPurpleSkullEffect(glm::vec2 touchPos);
};

}  // namespace game
