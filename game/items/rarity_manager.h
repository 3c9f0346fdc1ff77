#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/items/item.h"

namespace game {

/// The colour of each rarity, on the scene object "_RarityManager".
class RarityManager : public engine::Component {
 public:
  /// Indexed by Rarity; 0 to 1 per channel. Designers fill it.
  std::array<glm::vec4, kRarityCount> ColorOfRarity{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f),
                                                    glm::vec4(1.0f)};
};

}  // namespace game
