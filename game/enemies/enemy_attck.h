#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class EnemyHealthScript;
class EnemyTargetSearch;
class PlayerHealth;

/// An ordinary enemy's behaviour: target search, attacks, steps. Every enemy
/// runs the same update on the same target (the enemy of the current floor
/// on the launcher's side); only the target's own component attacks.
class EnemyAttck : public engine::Component {
 public:
  // ----- shared run flags -----
  static inline bool _enemyAboutToHitBase = false;
  /// Side of the last attack: "left", "right" or empty.
  static inline std::string attckFromWhere;
  static const std::string& AttckFromWhere() { return attckFromWhere; }
  static void AttckFromWhere(std::string side) { attckFromWhere = std::move(side); }

  // ----- designer-set values -----
  int AttackDamage = 1;
  std::string smashSound;
  std::string jump_sound;

  // ----- state -----
  /// Shown on the player's floating damage text.
  int enemyStrenght = 1;
  /// Seconds between two attacks of the target.
  float attackRefreshRate = 3.5f;
  /// Scene units along x, per step forward or back.
  float DistanceToMove = 1.3f;
  /// Seconds since this enemy last attacked.
  float attackTimer = 0.0f;
  bool inRangeToAttack = false;
  float Distance = 0.0f;
  /// x step of the last missed-shot move.
  float distance = 0.0f;
  bool moveCloser = false;
  bool enemyIsAlive = false;
  bool playerIsAlive = false;
  bool canMoveEnemyWithDelay = false;
  /// The last target found; may since have been removed (then it reads empty).
  engine::Ref<engine::Object> potentialEnemyTarget;
  glm::vec3 XpositionX{0.0f};
  /// The object tagged "Player"; empty when the scene has none.
  engine::Ref<engine::Object> player;
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<EnemyHealthScript> health;
  engine::Ref<engine::Animator> anime;
  engine::Ref<engine::AudioSource> audioSource;

  // ----- operations -----
  /// Runs the target search and returns the target (empty when none is known).
  engine::Object* potentialEnemy();
  /// Moves an object in a straight line to `end` over `seconds`.
  engine::Routine _moveENEMY(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds);
  /// Called by the enemy's animation.
  void Jump();
  void CheckPlayersHealth();
  void CheckAttack();
  void AttackPlayer();
  engine::Routine goBack(engine::Ref<engine::Object> enemy);
  std::string CheckLeftRight() const;
  engine::Routine ActivateMovementOfEnemies(float delay);
  void MoveCloser();
  void MoveAfterBaseHit();

  /// The attack range of a target on `floor` (1 … 47) whose name contains
  /// "left" (or else "right"); 0 for any other floor.
  static float RangeLimit(int floor, bool left);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  // the world's module, found once (modules live as long as their world)
  EnemyTargetSearch* targets_ = nullptr;
  // whether the target's name has "left", as last read: names change only
  // where the world's object list counts a change
  const engine::Object* sideReadOf_ = nullptr;
  std::uint64_t sideReadAt_ = 0;
  bool targetOnLeft_ = false;
};

}  // namespace game
