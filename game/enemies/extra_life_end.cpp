#include "game/enemies/extra_life_end.h"

#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/menus/go_play.h"
#include "game/run/move_upwards.h"

namespace game {

void ExtraLifeEnd::NextLevelSir() {
  if (!MoveUpwards::levelCompleted) return;
  ShowRewardedVideo();
  // The climb controller raises it again next frame while the kills equal the limit.
  MoveUpwards::levelCompleted = false;
}

void ExtraLifeEnd::ShowRewardedVideo() {
  engine::RewardedVideo& video = engine::Services::of(world()).rewardedVideo();
  if (!video.isReady(engine::kRewardedPlacement)) return;
  // The result comes in a later frame; this component may be gone by then.
  video.show(engine::kRewardedPlacement, [self = refAs<ExtraLifeEnd>()](engine::AdResult result) {
    ExtraLifeEnd* end = self.get();
    if (!end) return;
    switch (result) {
      case engine::AdResult::Failed:
        end->log().write("Ad failed to load! Check internet connection!");
        break;
      case engine::AdResult::Skipped:
      case engine::AdResult::Finished:
        if (GoPlay* fade = end->fader.get()) fade->FadeToLevel(23);
        break;
    }
  });
}

}  // namespace game
