/*
 * Covers what follows a lost or a won level: the game-over manager with its screen and buttons,
 * the more-lives panel, and the rewarded video that leads to the next level. The game-over tests
 * save a heart count, build the scene around the player, and step the world while the manager
 * stops the enemies, shows the screen and, after a wait, plays the sound and switches the cannon
 * off. Buttons are called directly and judged by saved values, the fader's target level and its
 * trigger count. Static flags and saved state link the components, so they are set before the step
 * that reads them.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/extra_life_end.h"
#include "game/enemies/game_over_manager.h"
#include "game/enemies/get_more_lives.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"
#include "player_health_fixture.h"

namespace {

using engine::SavedState;
using game::GameOverManager;
using player_health_test::countingAnimator;
using player_health_test::kSecond;
using player_health_test::PlayerHealthTest;

constexpr const char* kSound = "aClip_gameOverSound";

// A level corner at the moment of the game over: the player with no hearts
// left, the game-over screen, the cannon (switched off, so only its enabled
// flag matters) and the manager on an object of its own.
class GameOverTest : public PlayerHealthTest {
 protected:
  // The 7 is a marker: the buttons must bring this entry back to 1, and a value of 1 from the
  // start would hide a missing write.
  void SetUp() override {
    PlayerHealthTest::SetUp();
    SavedState::SetInt("a3", 7);
  }

  // Builds the manager inside one build scope, so that its references are in place before the
  // creation steps run. The player is made here as well, which is why tests save the heart count
  // before calling this. Without the screen animator the manager's reference to it stays empty.
  GameOverManager& manager(bool withScreenAnimator = true) {
    made = player();
    fader = &fadePanel();
    engine::World::BuildScope build(world);
    screen = &world.createObject("GameOverScreen");
    if (withScreenAnimator) screen->addComponent<engine::Animator>(countingAnimator());
    engine::Object& canon = world.createObject("canon");
    canon.setActive(false);
    shoot = &canon.addComponent<game::Shoot>();
    engine::Object& object = world.createObject("GameOverManager");
    object.addComponent<engine::AudioSource>();
    auto& over = object.addComponent<GameOverManager>();
    if (withScreenAnimator) over.anime = screen->getComponent<engine::Animator>()->refAs<engine::Animator>();
    over.shoot = shoot->refAs<game::Shoot>();
    over.fader = fader->refAs<game::GoPlay>();
    over.health = made.health->refAs<game::PlayerHealth>();
    over.gameOverGUI = screen->ref();
    over.aClip_gameOverSound = kSound;
    return over;
  }

  // An enemy made with attacks off has the tag but no attack component, a case the manager has to
  // get through without failing.
  engine::Object& enemy(const std::string& name, bool attacks = true) {
    engine::Object& object = world.createObject(name);
    object.setTag("Enemy");
    if (attacks) object.addComponent<game::EnemyAttck>();
    return object;
  }

  // The mixer lookup takes a non-const world, hence the cast; the call itself just reads a play
  // count.
  std::size_t sounds() const { return engine::AudioMixer::of(const_cast<engine::World&>(world)).playCount(kSound); }

  Player made;
  game::GoPlay* fader = nullptr;
  engine::Object* screen = nullptr;
  game::Shoot* shoot = nullptr;
};

TEST_F(GameOverTest, CreationLowersTheFlagAndHidesTheScreen) {
  // The flag is static and may still be raised from an earlier level, so creating the manager has
  // to lower it.
  GameOverManager::gameOver = true;
  manager();
  EXPECT_FALSE(GameOverManager::gameOver);
  EXPECT_FALSE(screen->activeSelf());
  run(kSecond);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(sounds(), 0u);
}

TEST_F(GameOverTest, ZeroHeartsStopTheEnemiesAndBringUpTheScreen) {
  SavedState::SetInt("playerHealth", 0);
  GameOverManager& over = manager();
  engine::Object& left = enemy("Cactus1Left");
  engine::Object& plain = enemy("Rock", false);
  engine::Object& other = world.createObject("Crate");
  // Has the attack component but not the Enemy tag, to show that the manager chooses by tag.
  auto& otherAttack = other.addComponent<game::EnemyAttck>();

  run(1);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(left.getComponent<game::EnemyAttck>()->enabled());
  EXPECT_TRUE(otherAttack.enabled());
  // The list holds the tagged objects in creation order, with the one that cannot attack among
  // them.
  ASSERT_EQ(over.enemies.size(), 2u);
  EXPECT_EQ(over.enemies[0].get(), &left);
  EXPECT_EQ(over.enemies[1].get(), &plain);
  // In the first frame the screen is up and the enemies are stopped, but the trigger, the sound
  // and the cannon's switch-off come only after a wait.
  EXPECT_EQ(triggers(*screen, "gameover"), 0);
  EXPECT_TRUE(shoot->enabled());

  // An enemy that turns up later is switched off too.
  engine::Object& late = enemy("Cactus2Right");
  // One more frame is enough, because the search for enemies is repeated while the game is over.
  run(1);
  EXPECT_FALSE(late.getComponent<game::EnemyAttck>()->enabled());

  run(2 * kSecond);
  EXPECT_EQ(sounds(), 1u);
  EXPECT_GE(triggers(*screen, "gameover"), 1);
  EXPECT_FALSE(shoot->enabled());
  EXPECT_EQ(over.counter, 1);
}

TEST_F(GameOverTest, TheSoundPlaysOnceThoughTheFlagKeepsComingBack) {
  SavedState::SetInt("playerHealth", 0);
  manager();
  run(5 * kSecond);
  EXPECT_EQ(sounds(), 1u);
  // A routine started in each of the frames since the first one ended; each
  // sets the trigger again but none plays the sound.
  EXPECT_GT(triggers(*screen, "gameover"), 2 * kSecond);
  // By now one routine ends in each frame, so a single step adds exactly one trigger and no sound.
  const int before = triggers(*screen, "gameover");
  run(1);
  EXPECT_EQ(triggers(*screen, "gameover"), before + 1);
  EXPECT_EQ(sounds(), 1u);
}

TEST_F(GameOverTest, TheLethalHitLeadsToTheGameOver) {
  SavedState::SetInt("playerHealth", 1);
  manager();
  run(1);
  made.health->TakeDamage(1, 1);
  // The hit itself does not raise the screen; that takes the frames that follow, in which the
  // heart count reaches the manager.
  EXPECT_FALSE(screen->activeSelf());
  run(2);
  EXPECT_TRUE(screen->activeSelf());
  run(2 * kSecond);
  EXPECT_EQ(sounds(), 1u);
}

// The screen, the sound and the cannon's switch-off all depend on the animator reference, while
// stopping the enemies does not.
TEST_F(GameOverTest, WithoutTheScreenAnimatorOnlyTheEnemiesStop) {
  SavedState::SetInt("playerHealth", 0);
  manager(false);
  engine::Object& left = enemy("Cactus1Left");
  run(3 * kSecond);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_FALSE(left.getComponent<game::EnemyAttck>()->enabled());
  EXPECT_EQ(sounds(), 0u);
  EXPECT_TRUE(shoot->enabled());
}

TEST_F(GameOverTest, StartingOverGivesFourHeartsAndOpensLevelOne) {
  struct Case {
    int stored;
    int expected;
  };
  // The button adds four hearts to the count instead of setting it to four: 0 + 4 = 4, but -1 + 4
  // = 3.
  for (const Case& c : {Case{0, 4}, Case{-1, 3}}) {
    SCOPED_TRACE(c.stored);
    // Opens a fresh store for the row, since the last one left its own heart count and progress
    // behind.
    SavedState::OpenInMemory();
    SavedState::SetInt("a3", 7);
    SavedState::SetInt("playerHealth", c.stored);
    world.log().clearCaptured();
    GameOverManager& over = manager();
    // Lets the whole game-over sequence run first, as the button would be pressed on the finished
    // screen.
    run(3 * kSecond);

    over.StartOver();
    EXPECT_EQ(made.health->playerHealth, c.expected);
    EXPECT_EQ(SavedState::GetInt("playerHealth"), c.expected);
    EXPECT_EQ(SavedState::GetInt("a3"), 1);
    EXPECT_EQ(fader->levelToLoad, 2);
    EXPECT_EQ(triggers(fader->object(), "FadeOut"), 1);
    EXPECT_EQ(world.log().count("START OVER!!"), 1u);
    // One more frame shows that the heart owner's own saving keeps the new count and does not
    // bring back the old one.
    run(1);
    EXPECT_EQ(SavedState::GetInt("playerHealth"), c.expected);
    // The heart owner has to go before the next row, or two of them would be writing the same
    // saved entry.
    for (engine::Object* gone : {&made.health->object(), &over.object(), &fader->object()}) world.destroyNow(*gone);
  }
}

TEST_F(GameOverTest, TheMenuButtonLeavesOneHeartThroughTheFade) {
  SavedState::SetInt("playerHealth", -2);
  GameOverManager& over = manager();
  run(3 * kSecond);

  over.GoToMenu();
  EXPECT_EQ(SavedState::GetInt("a3"), 1);
  // The saved count ends at exactly 1 although it started at -2, so the player does not reach the
  // menu with none.
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 1);
  EXPECT_EQ(fader->levelToLoad, 1);
  EXPECT_EQ(triggers(fader->object(), "FadeOut"), 1);
  // The heart owner keeps writing during the fade-out; the heart must survive it.
  run(kSecond);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 1);
  EXPECT_FALSE(world.log().contains("START OVER!!"));
}

TEST_F(GameOverTest, ButtonsWithoutAFaderOrHeartOwnerStillResetTheProgress) {
  GameOverManager& over = manager();
  // The objects still exist; just the manager's references are emptied. The checks below therefore
  // show that neither the hearts nor the fader is touched by another route.
  over.fader = nullptr;
  over.health = nullptr;
  over.StartOver();
  EXPECT_EQ(SavedState::GetInt("a3"), 1);
  EXPECT_EQ(made.health->playerHealth, 4);
  over.GoToMenu();
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 1);
  EXPECT_EQ(fader->levelToLoad, 0);
  // Bound to the more-lives button; it changes nothing on its own.
  over.GetMoreLives();
  EXPECT_EQ(fader->levelToLoad, 0);
  EXPECT_EQ(triggers(fader->object(), "FadeOut"), 0);
}

// ----- the more-lives panel -----

TEST_F(PlayerHealthTest, TheMoreLivesPanelOpensWithItsClickAndCloses) {
  engine::Object& panel = world.createObject("MoreLivesPanel");
  auto& animator = panel.addComponent<engine::Animator>(countingAnimator());
  auto& lives = panel.addComponent<game::GetMoreLives>();
  lives.getMoreLivesAnime = animator.refAs<engine::Animator>();

  // Closing comes first, while the click flag is still down, to show that this button does not
  // raise it.
  lives.clickCloseGetMoreLives();
  EXPECT_EQ(animator.triggerSetCount("backout"), 1);
  EXPECT_FALSE(game::audioManager::getMoreLives_click);

  lives.clickEventGetMoreLives();
  EXPECT_EQ(animator.triggerSetCount("getMoreLives"), 1);
  EXPECT_TRUE(game::audioManager::getMoreLives_click);

  // Without its animator the click sound is still asked for.
  game::audioManager::getMoreLives_click = false;
  lives.getMoreLivesAnime = nullptr;
  lives.clickEventGetMoreLives();
  lives.clickCloseGetMoreLives();
  EXPECT_TRUE(game::audioManager::getMoreLives_click);
  EXPECT_EQ(animator.triggerSetCount("getMoreLives"), 1);
}

// ----- the video after a won level -----

class ExtraLifeEndTest : public PlayerHealthTest {
 protected:
  game::ExtraLifeEnd& extraLife() {
    fader = &fadePanel();
    auto& end = world.createObject("ExtraLifeEnd").addComponent<game::ExtraLifeEnd>();
    end.fader = fader->refAs<game::GoPlay>();
    return end;
  }
  engine::RewardedVideo& video() { return engine::Services::of(world).rewardedVideo(); }

  game::GoPlay* fader = nullptr;
};

TEST_F(ExtraLifeEndTest, EveryVideoResultLeadsWhereItShould) {
  struct Case {
    const char* name;
    engine::AdMode mode;
    bool skipByHand;
    int expectedTarget;
    bool failedLine;
  };
  // A finished video and both kinds of skip lead to the same level, 23. A failed one leaves the
  // target at 0, starts no fade and writes the log line.
  for (const Case& c : {Case{"finished", engine::AdMode::Ready, false, 23, false},
                        Case{"skipped by the viewer", engine::AdMode::Ready, true, 23, false},
                        Case{"skipped at once", engine::AdMode::Skip, false, 23, false},
                        Case{"failed", engine::AdMode::Fail, false, 0, true}}) {
    SCOPED_TRACE(c.name);
    world.log().clearCaptured();
    video().setMode(c.mode);
    game::ExtraLifeEnd& end = extraLife();
    game::MoveUpwards::levelCompleted = true;

    end.NextLevelSir();
    // The flag is lowered within the call, before any result is known, so a second press could not
    // start another video.
    EXPECT_FALSE(game::MoveUpwards::levelCompleted);
    EXPECT_EQ(fader->levelToLoad, 0);
    // 32 × 5 / 2 = 80 frames, or 2.5 s: a ready video is still showing then, which the manual skip
    // needs. The further second below takes it past its end.
    run(kSecond * 5 / 2);
    if (c.skipByHand) {
      EXPECT_TRUE(video().skip());
    }
    run(kSecond);

    EXPECT_FALSE(video().showing());
    EXPECT_EQ(fader->levelToLoad, c.expectedTarget);
    EXPECT_EQ(triggers(fader->object(), "FadeOut"), c.expectedTarget ? 1 : 0);
    EXPECT_EQ(world.log().contains("Ad failed to load! Check internet connection!"), c.failedLine);
    world.destroyNow(end.object());
    world.destroyNow(fader->object());
  }
}

TEST_F(ExtraLifeEndTest, NothingHappensUnlessTheLevelIsCompletedAndTheVideoReady) {
  game::ExtraLifeEnd& end = extraLife();
  end.NextLevelSir();
  EXPECT_EQ(video().showCount(), 0u);

  video().setMode(engine::AdMode::NotReady);
  game::MoveUpwards::levelCompleted = true;
  // With no video ready the call still uses up the completed flag, but it shows nothing and,
  // unlike a failed video, logs nothing.
  end.NextLevelSir();
  EXPECT_EQ(video().showCount(), 0u);
  EXPECT_FALSE(game::MoveUpwards::levelCompleted);
  run(kSecond * 4);
  EXPECT_EQ(fader->levelToLoad, 0);
  EXPECT_TRUE(world.log().captured().empty());
}

TEST_F(ExtraLifeEndTest, AResultAfterTheComponentWentIsDropped) {
  game::ExtraLifeEnd& end = extraLife();
  game::MoveUpwards::levelCompleted = true;
  end.NextLevelSir();
  // The video is still running when its listener goes; the late result must not reach the
  // destroyed component or start the fade.
  world.destroyNow(end.object());
  run(kSecond * 4);
  EXPECT_EQ(fader->levelToLoad, 0);
}

}  // namespace
