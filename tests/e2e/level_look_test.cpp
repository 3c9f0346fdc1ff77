// Each group of three levels has its own look and the HUD names the level:
// levels of one group are drawn alike, the groups differ from each other in
// every part of their look, and the enemies stay the same size.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/shape_renderer.h"
#include "engine/services/saved_state.h"
#include "engine/ui/text.h"
#include "game/run/level_catalogue.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

// What one level shows: five colours that must match within a group and differ between groups, and
// an enemy size that must be the same in every level.
struct Look {
  glm::vec4 inside, wall, floor, enemy, sky;
  glm::vec2 enemySize;
};

// A missing object fails the test but yields transparent black, so the remaining parts are still
// read. The named object itself must carry the ShapeRenderer; children are not searched.
glm::vec4 colourOf(engine::World& world, const std::string& name) {
  const engine::Object* object = world.findIncludingInactive(name);
  EXPECT_NE(object, nullptr) << name;
  return object ? object->getComponent<engine::ShapeRenderer>()->color() : glm::vec4(0.0f);
}

TEST(LevelLooks, EachGroupOfThreeLevelsHasItsOwnLookAndTheHudNamesTheLevel) {
  std::vector<Look> looks;
  for (const game::LevelRow& row : game::kLevelCatalogue) {
    SCOPED_TRACE(std::string(row.sceneName));
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    {
      // The inner block ends the world, then the table it points to, before the saved state is
      // closed.
      engine::SceneTable table = scenes::makeSceneTable();
      engine::World world(&table, engine::World::Options{.echoLog = false});
      ASSERT_TRUE(world.loadSceneNow(std::string(row.sceneName)));
      world.step(1.0f / 60.0f);
      Look look;
      look.inside = engine::Camera::main(world)->background();
      look.wall = colourOf(world, "Wall");
      look.floor = colourOf(world, "GroundLeft");
      look.sky = colourOf(world, "Sky");
      const engine::Object* enemy = world.find("Cactus1left");
      ASSERT_NE(enemy, nullptr);
      // The enemy's colour sits on its "Look" child, so colourOf, which reads the named object
      // itself, does not fit here.
      look.enemy = enemy->findChild("Look")->getComponent<engine::ShapeRenderer>()->color();
      look.enemySize = enemy->findChild("Look")->getComponent<engine::ShapeRenderer>()->worldSize();
      looks.push_back(look);
      EXPECT_EQ(world.find("LevelNumber")->getComponent<engine::Text>()->text(), std::to_string(row.level));
    }
    engine::SavedState::Close();
  }
  game::resetSharedRunFlags();
  ASSERT_EQ(looks.size(), 21u);
  for (std::size_t a = 0; a < looks.size(); ++a)
    for (std::size_t b = a + 1; b < looks.size(); ++b) {
      SCOPED_TRACE("Level" + std::to_string(a + 1) + " and Level" + std::to_string(b + 1));
      // Integer division numbers the groups, relying on catalogue order: indices 0 to 2 give 0 and
      // 3 gives 1, so Level1 and Level3 must match while Level3 and Level4 must differ.
      const bool sameGroup = a / 3 == b / 3;
      // Comparing the equality with sameGroup checks both directions at once: a single part shared
      // by two groups fails, as does one that varies inside a group.
      for (auto part : {&Look::inside, &Look::wall, &Look::floor, &Look::enemy, &Look::sky})
        EXPECT_EQ(looks[a].*part == looks[b].*part, sameGroup);
      EXPECT_EQ(looks[a].enemySize, looks[b].enemySize) << "the look is only colour";
    }
}

}  // namespace
