#pragma once

#include "engine/core/world.h"

namespace scenes {

/// A shop scene's music (played once through) and the source of its shop sounds.
void buildShopSound(engine::World& world);

}  // namespace scenes
