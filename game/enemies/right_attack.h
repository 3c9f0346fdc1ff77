#pragma once

#include "engine/core/routine.h"
#include "game/enemies/left_attack.h"

namespace game {

/// The right boss half's laser attack.
class RightAttack : public BossHalfAttack {
 public:
  // ----- shared run flags -----
  static inline bool IamDeadCanYouHelp = false;

  /// Timed: 1 s later switches anime off and puts the half back at startPos.
  engine::Routine DisableAnime();
  engine::Routine BossAttackCombo();

  void onUpdate() override;
  bool onMessage(std::string_view operation) override;
};

}  // namespace game
