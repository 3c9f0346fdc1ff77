// The chained bot moves on only through buttons a player could press. The
// won screen's leave button may lead to the next level or to the level
// select; both ways the bot ends up in the level after the one it won.

#include "app/level_bot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "scenes/build_index.h"
#include "scenes/menus/menu_widgets.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ChainedBotTest : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    // Level3, won: its leave button goes where the won screen sends it.
    scenes.add(scenes::levelBuildIndex(3), "Level3", [this](engine::World& w) {
      button(w, std::string(app::kLeaveWonLevelButton), {540, 960}, [this, &w] { w.loadScene(wonScreenLeadsTo); });
    });
    scenes.add(scenes::levelBuildIndex(4), "Level4", [](engine::World&) {
      // the new level's climb controller lowers the won flag
      game::MoveUpwards::levelCompleted = false;
    });
    scenes.add(scenes::kLevelSelect, "LevelSelect", [this](engine::World& w) {
      for (int level = 1; level <= 5; ++level)
        button(w, "Level" + std::to_string(level) + "Button", {540, 300.0f * level}, [this, &w, level] {
          chosen.push_back(level);
          w.loadScene(scenes::levelBuildIndex(level));
        });
    });
    for (int level : {1, 2, 5}) scenes.add(scenes::levelBuildIndex(level), "Level" + std::to_string(level), {});
  }

  static void button(engine::World& w, const std::string& name, glm::vec2 centre, std::function<void()> onClick) {
    engine::Object& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    scenes::addMenuButton(w, canvas, name, name, centre, {400, 120}, std::move(onClick));
  }

  /// Plays from Level3 just won for up to `seconds`, until Level4 opens.
  void playOnFromTheWin(double seconds) {
    world.loadSceneNow("Level3");
    game::MoveUpwards::levelCompleted = true;
    app::LevelBot bot(app::BotOrder::Any, true);
    for (int frame = 0; frame < seconds / kDt && world.sceneName() != "Level4"; ++frame) {
      bot.beforeFrame(world);
      world.step(kDt);
    }
    EXPECT_EQ(bot.lastWonLevel(), 3);
  }

  engine::SceneTable scenes;
  engine::World world{&scenes, engine::World::Options{.echoLog = false}};
  int wonScreenLeadsTo = scenes::levelBuildIndex(4);
  std::vector<int> chosen;
};

TEST_F(ChainedBotTest, TheWonScreenLeadsStraightOnToTheNextLevel) {
  playOnFromTheWin(5);
  EXPECT_EQ(world.sceneName(), "Level4");
  EXPECT_TRUE(chosen.empty());
}

TEST_F(ChainedBotTest, OnTheLevelSelectItPicksTheLevelAfterTheOneWon) {
  wonScreenLeadsTo = scenes::kLevelSelect;
  playOnFromTheWin(5);
  EXPECT_EQ(world.sceneName(), "Level4");
  EXPECT_EQ(chosen, std::vector<int>{4});
}

}  // namespace
