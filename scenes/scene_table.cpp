/*
 * Registers the game's scenes, pairing each build index and name with the function that fills the
 * world. No scene is built here; the table only stores the builders.
 */
#include "scenes/scene_table.h"

#include <string>

#include "engine/core/world.h"
#include "scenes/build_index.h"
#include "scenes/items/items_scene.h"
#include "scenes/level/level_scene.h"
#include "scenes/level_select/level_select_scene.h"
#include "scenes/menus/main_menu_scene.h"
#include "scenes/shops/shop_scenes.h"
#include "scenes/showroom/showroom_scene.h"

namespace scenes {

engine::SceneTable makeSceneTable() {
  engine::SceneTable table;
  table.add(kIntro, "BeforeIntro", buildBeforeIntro);
  table.add(kMainMenu, "MainMenu", buildMainMenu);
  // One builder serves all levels. The lambda copies the level number, so each entry keeps its own
  // after the loop moves on: level 3 becomes "Level3" and calls buildLevel with 3.
  for (int level = 1; level <= kLevelCount; ++level)
    table.add(levelBuildIndex(level), "Level" + std::to_string(level),
              [level](engine::World& world) { buildLevel(world, level); });
  table.add(kLevelSelect, "LevelSelect", buildLevelSelect);
  table.add(kLaserShop, "LaserShop", buildLaserShop);
  table.add(kWeaponShop, "WeaponShop", buildWeaponShop);
  table.add(kCharacterShop, "CharacterShop", buildCharacterShop);
  table.add(kItemScreens, "Items", buildItemScreens);
  table.add(kMainShop, "MainShop", buildMainShop);
  table.add(kShowroom, "Showroom", buildShowroom);
  return table;
}

}  // namespace scenes
