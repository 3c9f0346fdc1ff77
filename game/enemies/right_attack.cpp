/*
 * Times the right half's attack as the mirror of the left: its own request or the left half's help
 * flag lets it fire, and when dead it raises its own help flag.
 */
#include "game/enemies/right_attack.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/enemies/boss_ai.h"

namespace game {

void RightAttack::onUpdate() {
  time += world().time().deltaTime;
  if (BossAI::canAttckRight || LeftAttack::IamDeadCanYouHelp) {
    if (ownHalfDead()) {
      IamDeadCanYouHelp = true;
    } else if (time > 5.0f) {
      log().write("right attck not null");
      // Reset at the start, because the request flag stays up until the combo has fired.
      time = 0.0f;
      LeftAttack::IamDeadCanYouHelp = false;
      startRoutine(BossAttackCombo());
    }
  }
  LookAtPlayer();
}

engine::Routine RightAttack::BossAttackCombo() {
  co_await engine::WaitSeconds{1.0f};
  FireLaser(gunEndPoint);
  BossAI::canAttckRight = false;
}

engine::Routine RightAttack::DisableAnime() {
  co_await engine::WaitSeconds{1.0f};
  if (engine::Animator* controller = anime.get()) controller->setEnabled(false);
  transform().setPosition(startPos);
}

bool RightAttack::onMessage(std::string_view operation) {
  if (operation != "DisableAnime") return false;
  // DisableAnime waits, so it runs as a routine and the message is answered before the animator
  // stops.
  startRoutine(DisableAnime());
  return true;
}

}  // namespace game
