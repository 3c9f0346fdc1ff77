#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template_library.h"

namespace game {

class BossAI;

/// What the two boss halves' laser attacks share: the designer values, the
/// laser and the turn towards the player. LeftAttack and RightAttack differ
/// only in which request and help flags they read and lower.
class BossHalfAttack : public engine::Component {
 public:
  // ----- designer-set values -----
  /// The muzzle: the laser leaves from its position along its forward axis.
  engine::Ref<engine::Object> gunEndPoint;
  std::string laserSound;
  const engine::Template* laserBeaam = nullptr;
  const engine::Template* impactEffectBoss = nullptr;
  const engine::Template* explosionHit = nullptr;
  /// The object the half turns to face.
  engine::Ref<engine::Object> Player;
  /// Switched off by DisableAnime; may be empty.
  engine::Ref<engine::Animator> anime;

  // ----- state -----
  engine::Ref<engine::AudioSource> audioSource;
  glm::vec3 startPos{0.0f};
  /// Seconds since the last attack.
  float time = 0.0f;
  engine::Ref<BossAI> bossAI;

  void FireLaser(engine::Ref<engine::Object> gunEnd);

  void onCreate() override;
  void onStart() override;

 protected:
  /// Step 3 of the per-frame update.
  void LookAtPlayer();
  engine::Routine ShootLaser(glm::vec3 position, glm::quat rotation);
  bool ownHalfDead() const;
};

/// The left boss half's laser attack.
class LeftAttack : public BossHalfAttack {
 public:
  // ----- shared run flags -----
  static inline bool IamDeadCanYouHelp = false;

  void DisableAnime();
  engine::Routine BossAttackCombo();

  void onUpdate() override;
  bool onMessage(std::string_view operation) override;
};

}  // namespace game
