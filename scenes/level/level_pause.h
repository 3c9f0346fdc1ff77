#pragma once

#include "engine/core/life.h"
#include "engine/core/world.h"

namespace game {
class GoPlay;
class Shoot;
}  // namespace game

namespace scenes::level {

/// The pause button at the top of the level's screen and the pause panel it
/// opens (resume, main menu, shop); Escape and P press the button.
void buildLevelPause(engine::World& world, engine::Object& canvas, engine::Ref<game::GoPlay> fader,
                     engine::Ref<game::Shoot> shoot);

}  // namespace scenes::level
