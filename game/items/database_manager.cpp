#include "game/items/database_manager.h"

#include <cstdio>
#include <string>

#include "engine/core/resource_folder.h"
#include "engine/core/world.h"
#include "game/items/item_data.h"

namespace game {

void DatabaseManager::onCreate() {
  std::vector<std::string> refusals;
  ItemData data = loadItemData(engine::ResourceFolder::of(world()).path(), refusals);
  // The debug log is not on the terminal by default, and a designer who
  // broke a file needs to see it.
  for (const std::string& line : refusals) {
    log().write(line);
    std::fprintf(stderr, "liftsiege: %s\n", line.c_str());
  }
  Items = std::move(data.Items);
  LootTables = std::move(data.LootTables);
  Attributes = std::move(data.Attributes);
}

}  // namespace game
