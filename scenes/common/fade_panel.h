#pragma once

#include "engine/core/world.h"
#include "game/menus/go_play.h"

namespace scenes {

/// Builds the scene's full-screen fade panel over everything else: it fades
/// in when the scene starts, and its GoPlay (returned) loads the requested
/// scene once the fade-out behind the trigger "FadeOut" has ended.
game::GoPlay& buildFadePanel(engine::World& world);

}  // namespace scenes
