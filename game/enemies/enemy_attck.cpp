/*
 * Each enemy's update refreshes whether it and the player are alive, measures the current target
 * against the floor's range, and attacks once its timer allows. The target is the same for the
 * whole tower, so the attack goes through only in a component whose object bears the target's
 * name. Missed shots and base hits arrive as shared flags, and whichever component first finds a
 * target acts on them and lowers them for the rest. Attacks, misses and base hits each start
 * routines that walk the target over several frames, holding references because it may be removed
 * meanwhile.
 */
#include "game/enemies/enemy_attck.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_health_script.h"
#include "game/enemies/enemy_target_search.h"
#include "game/enemies/player_health.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {

// Largest straight-line distance to the player, in scene units and height included, at which a
// target still attacks. Targets without "left" in their name use the right value.
struct FloorRange {
  float left;
  float right;
};

// Index 1 … 47: how close a target must come to the player to attack.
constexpr std::array<FloorRange, 48> kRange{{
    {0.0f, 0.0f},       {0.7f, 0.7f},      {1.6f, 1.6f},       {3.5f, 3.5f},       {5.4f, 5.4f},
    {7.4f, 7.4f},       {9.37f, 9.37f},    {11.4f, 11.32f},    {13.41f, 13.41f},   {15.4f, 15.45f},
    {17.385f, 17.385f}, {19.41f, 19.41f},  {21.375f, 21.375f}, {23.368f, 23.368f}, {25.33f, 25.376f},
    {27.41f, 27.376f},  {29.374f, 29.38f}, {31.372f, 31.399f}, {33.4f, 33.39f},    {35.34f, 35.35f},
    {37.345f, 37.39f},  {39.33f, 39.42f},  {41.38f, 41.43f},   {41.23f, 38.19f},   {42.23f, 40.19f},
    {47.16f, 47.16f},   {49.18f, 49.17f},  {51.19f, 51.18f},   {52.85f, 54.745f},  {56.84f, 54.75f},
    {56.83f, 56.67f},   {58.84f, 58.68f},  {60.9f, 60.0f},     {62.78f, 62.19f},   {64.76f, 64.19f},
    {66.8f, 66.75f},    {68.83f, 68.815f}, {70.84f, 70.805f},  {72.8f, 72.19f},    {74.7f, 74.7f},
    {76.74f, 76.695f},  {78.735f, 78.72f}, {80.725f, 80.73f},  {82.84f, 83.0f},    {85.01f, 85.11f},
    {87.195f, 87.195f}, {89.265f, 89.27f}, {91.16f, 91.17f},
}};

bool nameHas(const engine::Object& object, const std::string& part) {
  return object.name().find(part) != std::string::npos;
}

std::string positionText(const glm::vec3& at) {
  std::string text = "(";
  engine::appendText(text, at.x);
  text += ", ";
  engine::appendText(text, at.y);
  text += ", ";
  engine::appendText(text, at.z);
  text += ")";
  return text;
}

}  // namespace

float EnemyAttck::RangeLimit(int floor, bool left) {
  // Keeps the index inside the 48 entries. Entry 0 is only a filler, so that a floor number
  // indexes the table directly.
  if (floor < 1 || floor > 47) return 0.0f;
  const FloorRange& range = kRange[static_cast<std::size_t>(floor)];
  return left ? range.left : range.right;
}

// Components the object lacks leave their references empty, and later uses check for that.
// AttackPlayer takes the animator and audio source again from the target.
void EnemyAttck::onCreate() {
  if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
  if (auto* own = object().getComponent<EnemyHealthScript>()) health = own->refAs<EnemyHealthScript>();
  if (auto* own = object().getComponent<engine::AudioSource>()) audioSource = own->refAs<engine::AudioSource>();
  if (engine::Object* found = world().findWithTag("Player")) {
    player = found->ref();
    if (auto* hearts = found->getComponent<PlayerHealth>()) playerHealth = hearts->refAs<PlayerHealth>();
  }
  canMoveEnemyWithDelay = false;
}

// Until this routine ends after two seconds, a missed shot cannot set moveCloser on this enemy.
void EnemyAttck::onStart() { startRoutine(ActivateMovementOfEnemies(2.0f)); }

// The order matters: both alive flags and the range must be fresh before the attack test reads
// them.
void EnemyAttck::onUpdate() {
  const EnemyHealthScript* own = health.get();
  enemyIsAlive = own && own->health > 0;
  CheckPlayersHealth();
  if (enemyIsAlive) {
    CheckAttack();
    // The timer also runs out of range and while another enemy is the target. An enemy that
    // becomes the target after more than attackRefreshRate seconds therefore strikes as soon as it
    // is in range.
    attackTimer += time().deltaTime;
    if (attackTimer >= attackRefreshRate && playerIsAlive && inRangeToAttack) {
      log().write("Attack happend");
      AttackPlayer();
    }
  }
  // MoveCloser lowers the shared miss flag in this same update once it has a target, so enemies
  // updated later do not add a second step for the same miss.
  if (Shoot::playerMissedShot && enemyIsAlive && playerIsAlive && canMoveEnemyWithDelay) moveCloser = true;
  if (moveCloser) MoveCloser();
  if (_enemyAboutToHitBase) MoveAfterBaseHit();
}

bool EnemyAttck::onMessage(std::string_view operation) {
  if (operation != "Jump") return false;
  Jump();
  return true;
}

void EnemyAttck::Jump() {
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(jump_sound);
}

// Left wins if both flags are up, the same precedence potentialEnemy uses to choose its side.
std::string EnemyAttck::CheckLeftRight() const {
  if (Shoot::LeftSide) return "left";
  if (Shoot::RightSide) return "right";
  return "";
}

engine::Object* EnemyAttck::potentialEnemy() {
  // every enemy searches every frame: the search is the world's, made once a frame
  if (!targets_) targets_ = &EnemyTargetSearch::of(world());
  const EnemyTargetSearch::Side side = Shoot::LeftSide    ? EnemyTargetSearch::Side::Left
                                       : Shoot::RightSide ? EnemyTargetSearch::Side::Right
                                                          : EnemyTargetSearch::Side::None;
  // A search without a match leaves the earlier target in place, so the result can still be an
  // enemy of another side or floor.
  if (engine::Object* match = targets_->find(world(), MoveUpwards::FloorNum, side)) potentialEnemyTarget = match->ref();
  // A target kept from before that has since been removed reads as empty
  // here, so every caller skips it instead of touching a dead object.
  return potentialEnemyTarget.get();
}

void EnemyAttck::CheckPlayersHealth() {
  // the player's hearts are looked up again only once the ones known are gone
  engine::Object* found = player.get();
  // The last test catches hearts that still exist but sit on a different object from the known
  // player.
  if (const PlayerHealth* known = playerHealth.get(); !found || !known || &known->object() != found) {
    playerHealth = nullptr;
    if (found)
      if (auto* hearts = found->getComponent<PlayerHealth>()) playerHealth = hearts->refAs<PlayerHealth>();
  }
  const PlayerHealth* hearts = playerHealth.get();
  // Without hearts the player counts as not alive, which holds back both attacks and steps after a
  // miss.
  playerIsAlive = hearts && hearts->playerHealth > 0;
}

void EnemyAttck::CheckAttack() {
  engine::Object* target = potentialEnemy();
  if (!target) return;
  const engine::Object* measuredTo = player.get();
  if (!measuredTo) return;  // no player in the scene: nobody to reach
  Distance = glm::distance(target->transform().position(), measuredTo->transform().position());
  const int floor = MoveUpwards::FloorNum;
  if (floor < 1 || floor > 47) return;
  // The change count is compared along with the pointer because a new object could occupy a
  // removed one's address, and because a rename keeps the address.
  if (target != sideReadOf_ || world().objectListChanges() != sideReadAt_) {
    targetOnLeft_ = nameHas(*target, "left");
    sideReadOf_ = target;
    sideReadAt_ = world().objectListChanges();
  }
  const bool left = targetOnLeft_;
  // The limit itself is in range. On floor 7 a distance of 11.35 reaches for a left target (11.4)
  // but not for a right one (11.32).
  inRangeToAttack = Distance <= RangeLimit(floor, left);
  if (floor == 14 && left && inRangeToAttack) log().write("LEFT ATTACKED WITHIN RANGE");
}

void EnemyAttck::AttackPlayer() {
  engine::Object* target = potentialEnemy();
  // Every enemy in range gets this far, and this name test stops all but the target's own.
  // Returning before the timer reset leaves the others' timers running.
  if (!target || object().name() != target->name()) return;
  PlayerHealth* hearts = playerHealth.get();
  if (!hearts) return;
  attackTimer = 0.0f;
  if (auto* controller = target->getComponent<engine::Animator>())
    anime = controller->refAs<engine::Animator>();
  else
    anime = nullptr;
  log().print("before attack:   ", hearts->playerHealth, "     enemies Dead: ", Shoot::enemiesDied,
              " name: ", target->name());
  hearts->TakeDamage(AttackDamage, enemyStrenght);
  log().print("after attack:   ", hearts->playerHealth);
  if (engine::Animator* controller = anime.get()) controller->setTrigger("Attack");
  if (auto* source = target->getComponent<engine::AudioSource>()) {
    audioSource = source->refAs<engine::AudioSource>();
    source->playOneShot(smashSound);
  } else {
    audioSource = nullptr;
  }
  startRoutine(goBack(target->ref()));
  // Set after goBack is started, yet in time: the routine reads it only after its two-second wait.
  attckFromWhere = CheckLeftRight();
}

engine::Routine EnemyAttck::goBack(engine::Ref<engine::Object> enemy) {
  co_await engine::WaitSeconds{2.0f};
  engine::Object* walker = enemy.get();
  if (!walker) co_return;
  // If the launcher has changed floors during the wait, the walk back is dropped: "Cactus5left"
  // does not contain "6".
  if (!nameHas(*walker, std::to_string(MoveUpwards::FloorNum))) co_return;
  if (auto* controller = walker->getComponent<engine::Animator>()) controller->setFloat("moveSpeed", 1.0f);
  log().write("GO BACK");
  const glm::vec3 at = walker->transform().position();
  // The step back leads outwards, and only while that side's kill count is zero: with the default
  // step, a left enemy at x = -5 goes to -6.3.
  if (attckFromWhere == "left" && Shoot::LeftEnemyCount == 0)
    XpositionX = at - glm::vec3(DistanceToMove, 0.0f, 0.0f);
  else if (attckFromWhere == "right" && Shoot::RightEnemyCount == 0)
    XpositionX = at + glm::vec3(DistanceToMove, 0.0f, 0.0f);
  log().print("GO BACK --> ", positionText(XpositionX));
  // Exactly zero is the starting value, meaning no step has been chosen yet. The enemy then walks
  // on the spot, and _moveENEMY still returns moveSpeed to 0.
  if (XpositionX == glm::vec3(0.0f)) {
    XpositionX = at;
    log().print("NEW POSITION --> ", positionText(XpositionX));
  }
  startRoutine(_moveENEMY(enemy, XpositionX, 2.0f));
}

engine::Routine EnemyAttck::ActivateMovementOfEnemies(float delay) {
  co_await engine::WaitSeconds{delay};
  canMoveEnemyWithDelay = true;
}

void EnemyAttck::MoveCloser() {
  engine::Object* target = potentialEnemy();
  if (!target) return;  // tried again next frame
  // The step goes towards the middle from where the target stands. Taken
  // from the launcher's side and that side's kill count it would assume one
  // enemy a side: a count of 1 there means the side is cleared and the
  // target is the other side's, remembered. The top floor holds a queue on
  // each side, so there it stepped living targets outwards, through the
  // tower wall, out of every shot's reach, and the level never ended.
  distance = target->transform().position().x < 0.0f ? DistanceToMove : -DistanceToMove;
  // With the default step of 1.3, a target at x = -4 ends at -2.7 and one at 4 ends at 2.7.
  startRoutine(_moveENEMY(target->ref(), target->transform().position() + glm::vec3(distance, 0.0f, 0.0f), 2.0f));
  log().print("move enemy move!! ", target->name(), " Distance:  ", distance);
  if (auto* controller = target->getComponent<engine::Animator>()) controller->setFloat("moveSpeed", 1.0f);
  moveCloser = false;
  Shoot::playerMissedShot = false;
}

void EnemyAttck::MoveAfterBaseHit() {
  engine::Object* target = potentialEnemy();
  if (!target) return;
  const glm::vec3 at = target->transform().position();
  // Uses its own fixed step instead of DistanceToMove: x = 3 becomes 0.9, and a target at exactly
  // 0 goes to 2.1.
  const float offset = at.x > 0.0f ? -2.1f : 2.1f;
  startRoutine(_moveENEMY(target->ref(), glm::vec3(at.x + offset, at.y, at.z), 2.0f));
  _enemyAboutToHitBase = false;
  log().print("Enemy hits the base!! ", target->name(), " distance: ", offset);
}

// The position is written from the stored start each frame, so any other movement of the object
// during the walk is overwritten. With `seconds` at 0 the loop is skipped, which avoids the
// division, and the object lands on `end` at once.
engine::Routine EnemyAttck::_moveENEMY(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds) {
  engine::Object* moving = objectToMove.get();
  if (!moving) co_return;
  engine::Ref<engine::Animator> controller;
  if (auto* own = moving->getComponent<engine::Animator>()) controller = own->refAs<engine::Animator>();
  const glm::vec3 start = moving->transform().position();
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    // From x = 4 to 2.7 over 2 seconds, 0.5 seconds in gives a quarter of the way, 3.675.
    moving->transform().setPosition(start + (end - start) * (elapsed / seconds));
    elapsed += time().deltaTime;
    co_await engine::EndOfFrame{};
    // The object may have been removed while the routine was suspended, so the raw pointer is
    // fetched again before each use.
    moving = objectToMove.get();
    if (!moving) co_return;
  }
  // The last step in the loop falls short of the full way, so the exact end is set here.
  moving->transform().setPosition(end);
  if (engine::Animator* own = controller.get()) own->setFloat("moveSpeed", 0.0f);
}

}  // namespace game
