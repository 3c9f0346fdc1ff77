#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/template_library.h"

namespace game {

class PlayerHealth;

/// A trigger volume that blows up every enemy walking into it, at the cost
/// of one of the player's lives.
class ExplosionScript : public engine::Component {
 public:
  static constexpr int kDamageToEnemy = 100;

  /// Spawned at the player and left there; may be empty.
  const engine::Template* explosion = nullptr;
  /// The object tagged "Player"; empty when the scene has none.
  engine::Ref<engine::Object> player;
  engine::Ref<PlayerHealth> playerHealth;

  void onCreate() override;
  void onStart() override;
  void onTriggerEnter(engine::Object& other) override;
};

}  // namespace game
