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
    // axis, so "looking at the camera" means looking back along that axis,
    // with the camera's up (aiming at the camera's position instead would
    // tilt bars away from the middle of the screen and turn one level with
    // the camera edge-on). That look has the bar's right axis pointing to
    // the left of the screen, drawing it mirrored, until it turns half about
    // its own up axis; the two half turns about up make the camera's own
    // turn. So the bar takes the camera's turn, and only when that, its
    // parent's turn or its own has changed since.
    const glm::quat viewTurn = camera->transform().rotation();
    engine::Transform& bar = transform();
    const engine::Object* parent = object().parent();
    const glm::quat parentTurn = parent ? parent->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (!aimed_ || viewTurn != aimedView_ || parentTurn != aimedParent_ || bar.localRotation() != aimedLocal_) {
      // what setRotation works out, with the parent's turn already at hand
      bar.setLocalRotation(parent ? glm::inverse(parentTurn) * viewTurn : viewTurn);
      aimed_ = true;
      aimedView_ = viewTurn;
      aimedParent_ = parentTurn;
      aimedLocal_ = bar.localRotation();
    }
  }
  transform().setLocalScale({0.007f, 0.01f, 0.01f});
}

}  // namespace game
