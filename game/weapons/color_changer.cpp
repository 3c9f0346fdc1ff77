/*
 * Starts a timed routine from each update that gives two smoke effects new start colours, with
 * only the green channel random.
 */
#include "game/weapons/color_changer.h"

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"

namespace game {

namespace {

// Maps 0 to 255 onto 0 to 1 with full alpha: 255 becomes 1.0 and 51 becomes 0.2.
constexpr glm::vec4 colour8(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

// An empty reference or an object without a particle effect is skipped.
void tint(const engine::Ref<engine::Object>& smoke, const glm::vec4& colour) {
  if (const engine::Object* object = smoke.get())
    if (auto* effect = object->getComponent<engine::ParticleEffect>()) effect->setStartColor(colour);
}

}  // namespace

void ColorChanger::onUpdate() { startRoutine(ChangeColors()); }

engine::Routine ColorChanger::ChangeColors() {
  retint();
  co_await engine::WaitSeconds{2.0f};
  retint();
  co_await engine::WaitSeconds{2.0f};
  retint();
}

void ColorChanger::retint() {
  // green channel drawn from 127 to 156 and from 140 to 170, both ends included
  tint(smokeBlueish, colour8(77, random().range(127, 157), 156));
  tint(smokeGoldish, colour8(166, random().range(140, 171), 8));
}

}  // namespace game
