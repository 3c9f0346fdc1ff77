#include "game/enemies/health_bar.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"

namespace game {

void HealthBar::onCreate() {
  if (auto* enemy = object().getComponentInParent<EnemyHealthScript>()) {
    subscribedTo_ = enemy->refAs<EnemyHealthScript>();
    // The enemy may outlive the bar by seconds; the handler must not reach a removed bar.
    handlerId_ = enemy->OnHealthPctChanged.add([bar = refAs<HealthBar>()](float pct) {
      if (HealthBar* self = bar.get()) self->HandleHealthChanged(pct);
    });
  }
  if (!anime)
    if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
}

void HealthBar::onStart() {
  health = subscribedTo_;
  if (EnemyHealthScript* enemy = health.get(); enemy && !enemy->isActiveAndEnabled()) enemy->setEnabled(true);
}

void HealthBar::onDestroy() {
  if (EnemyHealthScript* enemy = subscribedTo_.get()) enemy->OnHealthPctChanged.remove(handlerId_);
}

void HealthBar::HandleHealthChanged(float pct) { startRoutine(ChangeToPct(pct)); }

engine::Routine HealthBar::ChangeToPct(float pct) {
  const engine::Graphic* image = foreGroundImage.get();
  const float preChangePct = image ? image->fillAmount() : pct;
  float elapsed = 0.0f;
  while (elapsed < updateSpeedSeconds) {
    elapsed += time().deltaTime;
    const float factor = std::clamp(elapsed / updateSpeedSeconds, 0.0f, 1.0f);
    if (engine::Graphic* fill = foreGroundImage.get())
      fill->setFillAmount(preChangePct + (pct - preChangePct) * factor);
    co_await engine::NextFrame{};
  }
  if (engine::Graphic* fill = foreGroundImage.get()) fill->setFillAmount(pct);
}

void HealthBar::onUpdate() {
  const EnemyHealthScript* enemy = health.get();
  if (enemy && enemy->currentHealth <= 0) startRoutine(wAITandColapse());
}

engine::Routine HealthBar::wAITandColapse() {
  if (auto* animator = anime.get()) animator->setTrigger("deadBar");
  co_await engine::WaitSeconds{1.0f};
  log().write("waaaait And Colapseee");
  world().destroy(object());
}

void HealthBar::onLateUpdate() {
  if (const engine::Camera* camera = engine::Camera::main(world())) {
    // The camera is orthographic: every view ray runs along its forward
    // axis, so "looking at the camera" means looking back along that axis.
    // Aiming at the camera's position instead would tilt bars away from the
    // middle of the screen and turn one level with the camera edge-on.
    const engine::Transform& view = camera->transform();
    engine::Transform& bar = transform();
    bar.lookAt(bar.position() - view.forward(), view.up());
    // lookAt leaves the bar's right axis pointing to the left of the screen,
    // drawing it mirrored; half a turn about its own up axis sets it right.
    bar.setRotation(bar.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  transform().setLocalScale({0.007f, 0.01f, 0.01f});
}

}  // namespace game
