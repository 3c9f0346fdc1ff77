#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

/// An ordinary enemy's behaviour: target search, attacks, steps.
class EnemyAttck : public engine::Component {
 public:
  // ----- shared run flags -----
  static inline bool _enemyAboutToHitBase = false;
  /// Side of the last attack: "left", "right" or empty.
  static inline std::string attckFromWhere;
};

}  // namespace game
