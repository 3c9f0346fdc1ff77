#pragma once

#include "engine/core/world.h"

namespace scenes {

/// A shop scene's music (looping) and the source of its shop sounds.
void buildShopSound(engine::World& world);

}  // namespace scenes
