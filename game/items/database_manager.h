#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/items/item.h"

namespace game {

/// Loads the item assets when created and holds them for the whole program.
class DatabaseManager : public engine::Component {
 public:
  static inline std::vector<ItemRef> Items;
  static inline std::vector<std::shared_ptr<const LootTable>> LootTables;
  static inline std::vector<std::shared_ptr<const Attribute>> Attributes;

  /// Reads "ItemsBases", "LootTables" and "Attributes" under the world's
  /// resource folder and replaces the three lists; every refused file gets
  /// one line in the debug log and on stderr.
  void onCreate() override;
};

}  // namespace game
