#pragma once

namespace engine {
class World;
}

namespace scenes {

/// Build index 27: the inventory, the equipment slots, the item shop, the
/// tooltip, the message line and the bag bar.
void buildItemScreens(engine::World& world);

}  // namespace scenes
