/*
 * Drives the won-level sequence through the shared rig: a test loads a scene, advances it by
 * frames with run or, in the won state, runWon, and then reads saved values, static flags, trigger
 * counts, log lines and sound plays. Counting in frames lets a test look just before and just
 * after an effect is due. Static flags and the saved store outlive a single scene, so cases that
 * must not influence each other reopen, clear or reset what they depend on.
 */
#include <string>

#include "engine/services/services.h"
#include "game/audio/audio_manager.h"
#include "results_rig.h"

namespace {

using namespace results_test;
using engine::SavedState;

TEST_F(ResultsTest, NothingHappensBeforeTheLevelIsWon) {
  SavedState::SetInt("a3", 4);
  load();
  run(kSecond * 3);
  EXPECT_EQ(SavedState::GetInt("a3"), 4);
  EXPECT_TRUE(component<game::Shoot>("Canon").enabled());
  EXPECT_FALSE(game::ScoreManager::trigger);
  EXPECT_FALSE(game::WinLevel::display);
  EXPECT_EQ(triggers("WonScreen", "MoveUI"), 0);
  EXPECT_FALSE(world().log().contains("player shooting is off"));
}

// With nothing stored the result is 2, so a missing a3 counts as 1; a stored 9 becomes 10. Three
// seconds of won frames still raise it by one only.
TEST_F(ResultsTest, TheWonStateUnlocksOneLevelAndPlaysTheFanfareOnce) {
  const struct {
    const char* name;
    int storedA3;  // 0: not stored
    int expected;
  } cases[] = {{"fresh store", 0, 2}, {"replay of a won level", 9, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedState::OpenInMemory();
    world().log().clearCaptured();
    if (c.storedA3) SavedState::SetInt("a3", c.storedA3);
    load();
    runWon(kSecond * 3);
    EXPECT_EQ(SavedState::GetInt("a3"), c.expected);
    const std::string line = "Level won! nextLevel:" + std::to_string(c.expected);
    EXPECT_EQ(world().log().count(line), 1u);
    EXPECT_EQ(win().playSoundAttempts, 1);
  }
  // Plays are not cleared between the two cases, so one fanfare in each adds up to 2. The captured
  // log is emptied per case, which is why the line above can expect a count of 1.
  EXPECT_EQ(plays("winLevelSound"), 2u) << "once per won scene";
}

// Counterpart to the once-only fanfare: five won frames must give five of each trigger and five
// log lines, so code listening to these triggers has to tolerate repeats.
TEST_F(ResultsTest, EveryFrameOfTheWonStateRepeatsItsSteps) {
  load();
  runWon(5);
  EXPECT_EQ(score().firstTry, 1) << "the coin credit was requested";
  EXPECT_EQ(triggers("Fade", "levelCompleted"), 5);
  EXPECT_EQ(triggers("WonScreen", "MoveUI"), 5);
  EXPECT_FALSE(component<game::Shoot>("Canon").enabled());
  EXPECT_FLOAT_EQ(component<engine::AudioSource>("Music").volume(), 0.05f);
  EXPECT_EQ(world().log().count("player shooting is off"), 5u);
}

TEST_F(ResultsTest, FireworksAndTheStarShowcaseKeepTheirTimes) {
  load();
  runWon(kSecond - 1);
  EXPECT_FALSE(component<engine::ParticleEffect>("FireWorks1").isEmitting());
  // Together with the frames above this is one frame short of a second and a half: late enough for
  // the fireworks, too early for the stars.
  runWon(kSecond / 2);
  EXPECT_TRUE(component<engine::ParticleEffect>("FireWorks1").isEmitting());
  EXPECT_TRUE(component<engine::ParticleEffect>("FireWorks2").isEmitting());
  EXPECT_FALSE(game::WinLevel::display);
  EXPECT_FALSE(world().log().contains("Number of stars: 0")) << "no stars before 2 s";

  // the level stays won: from 2 s on a showcase raises the flag every frame
  runWon(kSecond / 2 + 3);
  EXPECT_TRUE(world().log().contains("Number of stars: 0"));
  const std::size_t awards = world().log().count("Number of stars: 0");
  // Three more frames must add exactly three star lines, which pins the repetition to one per
  // frame.
  runWon(3);
  EXPECT_EQ(world().log().count("Number of stars: 0"), awards + 3);

  // once the level no longer counts as won, the routines already begun play out and nothing new starts
  game::MoveUpwards::levelCompleted = false;
  run(kSecond * 3);
  EXPECT_FALSE(component<engine::ParticleEffect>("FireWorks1").isEmitting());
}

TEST_F(ResultsTest, ChoosingACardSwitchesTheOtherOff) {
  SavedState::SetInt("playerHealth", 2);
  load();
  runWon(kSecond);

  component<engine::Button>("ExtraLifeCard").click();
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 3) << "saved at once";
  EXPECT_TRUE(game::audioManager::giveExtraLife);
  EXPECT_EQ(triggers("ExtraLifeCard", "extraLife"), 1);
  component<engine::Button>("ChestCard").click();
  EXPECT_EQ(triggers("ChestCard", "open"), 0) << "the chest stopped responding";
  EXPECT_FALSE(game::audioManager::chestSoundPlay);
  // one heart per won level, however often the card is clicked
  component<engine::Button>("ExtraLifeCard").click();
  run(1);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 3);

  // The new scene offers both cards again, but the store is kept, so playerHealth is still 3 and
  // any further heart would show up as 4.
  load("Level4");
  runWon(kSecond);
  component<engine::Button>("ChestCard").click();
  EXPECT_EQ(triggers("ChestCard", "open"), 1);
  EXPECT_TRUE(game::audioManager::chestSoundPlay);
  component<engine::Button>("ExtraLifeCard").click();
  EXPECT_EQ(SavedState::GetInt("playerHealth"), 3) << "the extra heart stopped responding";
  component<engine::Button>("ChestCard").click();
  run(1);
  EXPECT_EQ(triggers("ChestCard", "open"), 1) << "one chest per won level";
}

TEST_F(ResultsTest, TheLeaveButtonPlaysTheVideoOrSaysWhyNotAndOpensTheLevelSelect) {
  struct Case {
    const char* name;
    engine::AdMode mode;
    bool failedLine;
    const char* message;  // on the message line; empty: none
    // A negative value marks the cases where no message is expected, so the check before the fade
    // is skipped for them.
    int framesToFade;     // after the press, until the fade starts
  };
  for (const Case& c :
       {Case{"finished", engine::AdMode::Ready, false, "", -1}, Case{"skipped", engine::AdMode::Skip, false, "", -1},
        Case{"failed", engine::AdMode::Fail, true, "The video could not play: on to the level select", kSecond * 3 / 2},
        Case{"not ready", engine::AdMode::NotReady, false, "No video is ready: on to the level select",
             kSecond * 3 / 2}}) {
    SCOPED_TRACE(c.name);
    world().log().clearCaptured();
    engine::Services::of(world()).rewardedVideo().setMode(c.mode);
    load();
    runWon(kSecond);
    game::audioManager::clickOnCardPlay = false;
    // The show count runs on from case to case, so the test compares the difference and not the
    // total.
    const auto shownBefore = engine::Services::of(world()).rewardedVideo().showCount();
    win().NextLevelPlease();
    EXPECT_TRUE(game::audioManager::clickOnCardPlay);
    // a second press while the first is under way changes nothing
    win().NextLevelPlease();
    if (c.framesToFade > 0) {
      // Stops two frames before the fade is due, when the message must stand and the fade must not
      // have begun.
      runWon(c.framesToFade - 2);
      EXPECT_EQ(text("MessageLine"), c.message);
      EXPECT_EQ(triggers("FadePanel", "FadeOut"), 0) << "the message is shown a moment first";
    }
    // Four more seconds cover the rest of every path, so the single FadeOut below also proves that
    // the second press started nothing.
    runWon(kSecond * 4);
    EXPECT_EQ(engine::Services::of(world()).rewardedVideo().showCount() - shownBefore,
              c.mode == engine::AdMode::NotReady ? 0u : 1u);
    EXPECT_EQ(component<game::GoPlay>("FadePanel").levelToLoad, 23);
    EXPECT_EQ(triggers("FadePanel", "FadeOut"), 1);
    EXPECT_EQ(world().log().contains("Ad failed to load! Check internet connection!"), c.failedLine);
    if (c.framesToFade < 0) {
      EXPECT_EQ(text("MessageLine"), "");
    }
  }
}

}  // namespace
