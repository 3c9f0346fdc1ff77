#include "scenes/scene_table.h"

#include <string>

#include "engine/core/world.h"
#include "scenes/build_index.h"
#include "scenes/level/level_scene.h"

namespace scenes {

namespace {

// Scenes whose content arrives later are empty for now; they load and
// can be left like any other.
void buildEmpty(engine::World&) {}

}  // namespace

engine::SceneTable makeSceneTable() {
  engine::SceneTable table;
  table.add(kIntro, "BeforeIntro", buildEmpty);
  table.add(kMainMenu, "MainMenu", buildEmpty);
  for (int level = 1; level <= kLevelCount; ++level)
    table.add(levelBuildIndex(level), "Level" + std::to_string(level),
              [level](engine::World& world) { buildLevel(world, level); });
  table.add(kLevelSelect, "LevelSelect", buildEmpty);
  table.add(kLaserShop, "LaserShop", buildEmpty);
  table.add(kWeaponShop, "WeaponShop", buildEmpty);
  table.add(kCharacterShop, "CharacterShop", buildEmpty);
  table.add(kItemScreens, "Items", buildEmpty);
  table.add(kMainShop, "MainShop", buildEmpty);
  return table;
}

}  // namespace scenes
