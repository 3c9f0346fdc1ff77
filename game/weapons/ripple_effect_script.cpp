#include "game/weapons/ripple_effect_script.h"

#include "engine/core/world.h"

namespace game {

namespace {
constexpr float kEffectLifetime = 5.0f;
}

void RippleEffectScript::SpawnRippleEffect(const engine::Touch& touch) {
  log().write("Ripple Spawned");
  if (!Virus_GreenDeath) return;
  engine::Object& effect = world().spawn(*Virus_GreenDeath, glm::vec3(touch.position, 0.0f));
  // "no rotation" wins over whatever the template's own build turned it to
  effect.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  world().destroy(effect, kEffectLifetime);
}

void RippleEffectScript::SpawnPurpleSkullEffect(glm::vec2 touchPos) {
  if (!SkullEffect_Purple) return;
  // spawned unturned, so the rotation is whatever the template's build gives it
  engine::Object& effect = world().spawn(*SkullEffect_Purple, glm::vec3(touchPos, 0.0f));
  world().destroy(effect, kEffectLifetime);
}

}  // namespace game
