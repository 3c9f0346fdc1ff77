#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"

namespace game {

/// An ordinary enemy's health: takes the damage, tells the health bar, and
/// plays the death (animation, blast, removal).
class EnemyHealthScript : public engine::Component {
 public:
  /// Handlers told the new health fraction; added and removed by id.
  class HealthPctEvent {
   public:
    using Handler = std::function<void(float)>;
    using HandlerId = std::uint64_t;

    HandlerId add(Handler handler) {
      handlers_.push_back({nextId_, std::move(handler)});
      return nextId_++;
    }
    void remove(HandlerId id) {
      std::erase_if(handlers_, [id](const Entry& entry) { return entry.id == id; });
    }
    std::size_t size() const { return handlers_.size(); }
    /// A handler may add or remove handlers; that takes effect from the next call on.
    void invoke(float pct) const {
      const std::vector<Entry> calling = handlers_;
      for (const Entry& entry : calling)
        if (entry.handler) entry.handler(pct);
    }

   private:
    struct Entry {
      HandlerId id;
      Handler handler;
    };
    std::vector<Entry> handlers_;
    HandlerId nextId_ = 1;
  };

  int health = 100;
  int maxHealth = 100;
  /// maxHealth once switched on, then health, copied every frame.
  int currentHealth = 0;
  float power = 13;
  float radius = 5;
  bool isDead = false;
  /// Own components, taken at creation when the scene left them empty. rb may be absent.
  engine::Ref<engine::Animator> anime;
  engine::Ref<engine::Rigidbody> rb;

  HealthPctEvent OnHealthPctChanged;

  EnemyHealthScript();

  /// The only way damage arrives; ignored once the death has started.
  void ApplyDamage(int damageToTake);
  void ModifyHealth(int amount);
  bool EnemyDead() const { return isDead; }

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  void Dead();
  engine::Routine WaitAndDie();
};

}  // namespace game
