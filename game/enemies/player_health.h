#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/template_library.h"
#include "engine/ui/text.h"
#include "game/state/stored_values.h"

namespace game {

/// The hearts of a player who has none stored yet: a new game starts with four.
inline constexpr int kHeartsOfANewGame = 4;
/// The stored "playerHealth"; missing, it counts as a new game's hearts.
int storedHearts();

/// The player's hearts: loaded from "playerHealth" at creation, written back
/// every frame, shown as icons and a number; raises the game over at zero.
class PlayerHealth : public engine::Component {
 public:
  // ----- shared run flags -----
  /// Set when created; the newest wins.
  static inline engine::Ref<PlayerHealth> instance;
  static const engine::Ref<PlayerHealth>& Instance() { return instance; }

  /// Hearts left; replaced by the stored value at creation.
  int playerHealth = kHeartsOfANewGame;
  /// The heart icons; they fill from the last one backwards.
  std::vector<engine::Ref<engine::Object>> hearts;
  /// May be empty.
  engine::Ref<engine::Text> liveCountText;
  /// A UI text showing "-" and a number, with an animator (trigger "lifePoint").
  engine::Ref<engine::Object> loseLifePoint;
  const engine::Template* VFX_BROKEN_HEART = nullptr;
  engine::Ref<engine::Object> location_broken_heart;
  /// Damage is taken only while set.
  bool playerIsAlive = false;

  /// Takes `damage` hearts and shows "-" + strenght on the floating text.
  void TakeDamage(int damage, int strenght);
  void SavePlayerHealth();
  void Dead();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void ConfigureHearts();
  /// Reads the store, not the field.
  bool isDead() const;
  int storedCount() const;
  StoredKey healthKey_{"playerHealth"};  // the hearts, as storedHearts() reads them
};

}  // namespace game
