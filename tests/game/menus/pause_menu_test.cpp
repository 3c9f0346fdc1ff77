/*
 * Plays the pause menu inside the real Level1 scene and reads back the paused flag, the cannon's
 * fire control, the time scale and the panel. Tests load the level with start(), press by object
 * name or key, then let frames pass before they look, because the flag and the cannon change
 * within the press's frame while the panel and the frozen time come later.
 */
#include "game/menus/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/enemies/player_health.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"
#include "menu_world.h"

namespace {

using game::PauseMenu;
using menus_test::MenuWorld;

constexpr int kLevel1 = 2;

class Pause : public MenuWorld {
 protected:
  // found through its object: a switched-off component is not found by type
  bool firing() {
    // A missing tagged object also reads as not firing, so the tests check for true as well.
    engine::Object* canon = world.findWithTag("canon");
    return canon && canon->getComponent<game::Shoot>()->enabled();
  }
  float timeScale() { return world.time().timeScale; }
  bool panelShown() { return object("PausePanel").activeSelf(); }

  void tap(engine::Key key) {
    // The release gets a frame of its own, so a second tap of the same key starts from a key that
    // is up.
    world.input().pressKey(key);
    frames(1);
    world.input().releaseKey(key);
    frames(1);
  }
};

TEST_F(Pause, ThePauseButtonStopsTheGameAndASecondPressResumesIt) {
  start(kLevel1);
  click("PauseButton");
  EXPECT_TRUE(PauseMenu::GameIsPaused);
  EXPECT_FALSE(firing());
  // time stands still only once the panel has opened
  EXPECT_EQ(timeScale(), 1.0f);
  // Half a second is 30 frames of 1/60 s, enough for the panel to open and the scale to drop from
  // 1 to 0.
  seconds(0.5f);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(timeScale(), 0.0f);

  click("PauseButton");
  EXPECT_FALSE(PauseMenu::GameIsPaused);
  EXPECT_TRUE(firing());
  EXPECT_EQ(timeScale(), 1.0f);
  frames(2);
  EXPECT_FALSE(panelShown());
}

TEST_F(Pause, ResumeOnThePanelLetsTheGameRunAgain) {
  start(kLevel1);
  click("PauseButton");
  seconds(0.5f);
  click("ResumeButton");
  frames(2);
  EXPECT_FALSE(PauseMenu::GameIsPaused);
  EXPECT_TRUE(firing());
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(panelShown());
}

TEST_F(Pause, EscapeAndPPressThePauseButton) {
  for (engine::Key key : {engine::Key::Escape, engine::Key::P}) {
    SCOPED_TRACE(static_cast<int>(key));
    start(kLevel1);
    tap(key);
    EXPECT_TRUE(PauseMenu::GameIsPaused);
    seconds(0.5f);
    EXPECT_EQ(timeScale(), 0.0f);
    tap(key);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_EQ(timeScale(), 1.0f);
  }
}

TEST_F(Pause, OnceTheLevelIsWonOrLostNeitherATapNorAKeyPausesAndTheCannonStaysOff) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    start(kLevel1);
    if (won) {
      // killConfirmed is a flag, not a counter, so each kill needs its own frame; raised twice
      // before one step it would still be one kill.
      for (int kill = 0; kill < 12; ++kill) {  // Level1's kill limit
        game::MoveUpwards::killConfirmed = true;
        frames(1);
      }
    } else {
      game::PlayerHealth::instance->playerHealth = 0;
    }
    seconds(3.0f);  // the won sequence or the game over has switched the cannon off
    ASSERT_FALSE(firing());
    EXPECT_FALSE(object("PauseButton").activeSelf());
    // the won screen's fireworks burst where the HUD band stands
    EXPECT_EQ(object("HudBand").activeSelf(), !won);
    // With the click below these make four presses. Had they toggled the pause, the flag would end
    // false too, so it is the cannon staying off that shows none got through.
    for (engine::Key key : {engine::Key::Escape, engine::Key::P, engine::Key::Escape}) tap(key);
    click("PauseButton");
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_FALSE(firing()) << "a resume would have switched it back on";
    EXPECT_EQ(timeScale(), 1.0f);
  }
}

TEST_F(Pause, LeavingThroughThePanelLeavesTheNextLevelReadyToPause) {
  start(kLevel1);
  click("PauseButton");
  seconds(0.5f);
  click("PauseMainMenuButton");
  EXPECT_EQ(timeScale(), 1.0f);
  seconds(1.5f);
  ASSERT_EQ(world.sceneName(), "MainMenu");

  start(kLevel1);
  // The flag is static and SetUp ran before the first level, so this false is the game's own
  // doing.
  EXPECT_FALSE(PauseMenu::GameIsPaused);
  click("PauseButton");
  EXPECT_TRUE(PauseMenu::GameIsPaused);
  EXPECT_FALSE(firing());
  seconds(0.5f);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(Pause, TheShopButtonLeadsToTheMainShopWithItsShopShowing) {
  start(kLevel1);
  click("PauseButton");
  seconds(0.5f);
  click("PauseShopButton");
  seconds(1.5f);
  ASSERT_EQ(world.sceneName(), "MainShop");
  seconds(0.5f);
  EXPECT_TRUE(object("SecondBaseShop").activeInHierarchy());
}

}  // namespace
