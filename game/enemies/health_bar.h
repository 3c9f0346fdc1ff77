#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/graphic.h"
#include "engine/core/life.h"
#include "engine/core/routine.h"
#include "game/enemies/enemy_health_script.h"

namespace game {

/// The little bar floating over an enemy: faces the camera and eases to
/// the new fill whenever the enemy's health changes.
class HealthBar : public engine::Component {
 public:
  /// The bar is a world object, not a user-interface element, so in the
  /// scenes this is its engine::ShapeRenderer; any Graphic will do, since
  /// the fill amount lives there.
  engine::Ref<engine::Graphic> foreGroundImage;
  float updateSpeedSeconds = 0.5f;
  /// Own animation controller (trigger "deadBar"); taken at creation when empty.
  engine::Ref<engine::Animator> anime;
  /// The EnemyHealthScript of the nearest parent; empty when there is none.
  engine::Ref<EnemyHealthScript> health;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onDestroy() override;

 private:
  void HandleHealthChanged(float pct);
  engine::Routine ChangeToPct(float pct);
  engine::Routine wAITandColapse();

  engine::Ref<EnemyHealthScript> subscribedTo_;
  // the turns the bar was last aimed with, and the rotation that gave it
  bool aimed_ = false;
  glm::quat aimedView_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat aimedParent_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat aimedLocal_{1.0f, 0.0f, 0.0f, 0.0f};
  EnemyHealthScript::HealthPctEvent::HandlerId handlerId_ = 0;
};

}  // namespace game
