/*
 * Builds the player's part of the level screen with the real builder and wiring functions, then
 * drives it with frames, hits and button clicks to check that the parts are connected. Saved
 * values must be written before build(), because the creation step reads the stored hearts, and
 * run() must pass a frame before the screen is read. The panel from fadePanel() does not finish
 * its fade, so a click can be read from levelToLoad without a scene change.
 */
#include "scenes/level/level_player_ui.h"

#include "engine/audio/audio_mixer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/game_over_manager.h"
#include "game/enemies/get_more_lives.h"
#include "game/weapons/shoot.h"
#include "player_health_fixture.h"

namespace {

using engine::SavedState;
using player_health_test::kSecond;
using player_health_test::PlayerHealthTest;

// The player's part of the level screen as the level builder makes it.
class LevelPlayerUiTest : public PlayerHealthTest {
 protected:
  // fadePanel() opens and closes a build scope of its own, so it is called before the one here.
  // Everything else is made and wired inside a single scope, so that the references are set before
  // the creation steps run.
  void build() {
    fader = &fadePanel();
    engine::World::BuildScope scope(world);
    engine::Object& canvas = world.createObject("LevelCanvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& playerObject = world.createObject("Player");
    playerObject.setTag("Player");
    engine::Object& canon = world.createObject("canon");
    canon.setActive(false);
    canon.addComponent<game::Shoot>();
    ui = scenes::level::buildLevelPlayerUi(world, canvas);
    wired = scenes::level::wireLevelPlayerUi(ui, playerObject, canon, fader->refAs<game::GoPlay>());
  }

  static void click(engine::Object* button) { button->getComponent<engine::Button>()->click(); }

  game::GoPlay* fader = nullptr;
  scenes::level::PlayerUiObjects ui;
  scenes::level::PlayerUiComponents wired;
};

TEST_F(LevelPlayerUiTest, TheHeartsShowTheStoredCountAndTheScreenWaitsHidden) {
  SavedState::SetInt("playerHealth", 2);
  build();
  run(1);
  EXPECT_EQ(shownPattern(ui.hearts), "..XX");
  EXPECT_EQ(ui.liveCount->getComponent<engine::Text>()->text(), "2");
  EXPECT_FALSE(ui.gameOverScreen->activeSelf());
  EXPECT_EQ(game::PlayerHealth::instance.get(), wired.health);
  EXPECT_EQ(wired.gameOver->shoot.get(), world.findIncludingInactive("canon")->getComponent<game::Shoot>());
}

TEST_F(LevelPlayerUiTest, AHitBurstsABrokenHeartOverTheHearts) {
  build();
  run(1);
  wired.health->TakeDamage(1, 1);
  EXPECT_EQ(ui.loseLifePoint->getComponent<engine::Text>()->text(), "-1");
  ASSERT_EQ(ui.brokenHeartSpot->children().size(), 1u);
  run(1);
  EXPECT_EQ(engine::AudioMixer::of(world).playCount("brokenheart"), 1u);
  run(kSecond);
  EXPECT_FALSE(ui.brokenHeartSpot->children()[0]->activeSelf());
}

TEST_F(LevelPlayerUiTest, TheGameOverButtonsAndTheMoreLivesPanelAreBound) {
  SavedState::SetInt("playerHealth", 0);
  SavedState::SetInt("a3", 5);
  build();
  run(1);
  EXPECT_TRUE(ui.gameOverScreen->activeSelf());
  // Three seconds are 96 frames of 1/32 s; by then the sound must have played once and the
  // start-over button must be visible.
  run(3 * kSecond);
  EXPECT_EQ(engine::AudioMixer::of(world).playCount("aClip_gameOverSound", "GameOverManager"), 1u);
  EXPECT_TRUE(ui.startOverButton->activeInHierarchy());

  click(ui.moreLivesButton);
  EXPECT_EQ(triggers(*ui.moreLivesPanel, "getMoreLives"), 1);
  EXPECT_TRUE(game::audioManager::getMoreLives_click);
  click(ui.moreLivesCloseButton);
  EXPECT_EQ(triggers(*ui.moreLivesPanel, "backout"), 1);

  click(ui.menuButton);
  EXPECT_EQ(fader->levelToLoad, 1);
  click(ui.startOverButton);
  EXPECT_EQ(fader->levelToLoad, 2);
  EXPECT_EQ(SavedState::GetInt("a3"), 1);
  // Starting over has taken a3 from 5 to 1 and the health from 0 to 5.
  EXPECT_EQ(wired.health->playerHealth, 5);
}

}  // namespace
