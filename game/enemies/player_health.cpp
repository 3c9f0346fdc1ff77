#include "game/enemies/player_health.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/enemies/game_over_manager.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

constexpr const char* kHealthKey = "playerHealth";

}  // namespace

// clamped like every stored count, so adding a heart cannot overflow
int storedHearts() { return storedInt(kHealthKey, kHeartsOfANewGame); }

void PlayerHealth::onCreate() {
  instance = refAs<PlayerHealth>();
  if (!engine::SavedState::HasKey(kHealthKey))
    engine::SavedState::SetInt(kHealthKey, playerHealth);
  else
    playerHealth = storedHearts();
}

void PlayerHealth::onStart() {
  playerIsAlive = true;
  ConfigureHearts();
}

void PlayerHealth::onUpdate() {
  SavePlayerHealth();
  if (engine::Text* text = liveCountText.get()) text->setText(std::to_string(storedCount()));
  ConfigureHearts();
  if (isDead()) {
    GameOverManager::gameOver = true;
    playerIsAlive = false;
  }
}

void PlayerHealth::TakeDamage(int damage, int strenght) {
  // Hits count for nothing before onStart has run and after death.
  if (!playerIsAlive) return;
  // The hit lands on the newest heart owner; should that one be gone, on this one.
  PlayerHealth* target = instance ? instance.get() : this;
  // The count may drop below zero; ConfigureHearts treats that as zero and isDead tests for zero
  // or less.
  target->playerHealth = target->playerHealth - damage;
  ConfigureHearts();

  if (engine::Object* floating = loseLifePoint.get()) {
    if (auto* text = floating->getComponent<engine::Text>()) text->setText("-" + std::to_string(strenght));
    if (auto* animator = floating->getComponent<engine::Animator>()) animator->setTrigger("lifePoint");
  }

  if (engine::Object* parent = location_broken_heart.get()) {
    const engine::Transform& place = parent->transform();
    if (VFX_BROKEN_HEART) world().spawn(*VFX_BROKEN_HEART, place.position(), place.rotation(), parent);
    const glm::vec3 at = place.position();
    log().print("(", at.x, ", ", at.y, ", ", at.z, ")", "  Broken heart position");
  }

  if (isDead()) {
    GameOverManager::gameOver = true;
    playerIsAlive = false;
  }
}

void PlayerHealth::SavePlayerHealth() { engine::SavedState::SetInt(kHealthKey, playerHealth); }

void PlayerHealth::Dead() {
  GameOverManager::gameOver = true;
  playerIsAlive = false;
}

void PlayerHealth::ConfigureHearts() {
  if (hearts.empty() || playerHealth > 4) return;
  // Hearts fill from the last icon: with n hearts the last n icons show.
  const int shown = playerHealth < 0 ? 0 : playerHealth;
  // With 3 hearts, icons 1, 2 and 3 show and icon 0 is off; with 0 hearts no index reaches 4. The
  // sum relies on four icons.
  for (std::size_t i = 0; i < hearts.size() && i < 4; ++i)
    if (engine::Object* heart = hearts[i].get()) heart->setActive(static_cast<int>(i) >= 4 - shown);
}

// read every frame: the key's range was looked up with the component
int PlayerHealth::storedCount() const { return storedInt(healthKey_, kHeartsOfANewGame); }

bool PlayerHealth::isDead() const { return storedCount() <= 0; }

}  // namespace game
