// The won screen as the level scenes build it: everything wired, and the
// sequence played through the real scene.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/results/score_manager.h"
#include "game/results/stars.h"
#include "game/results/win_level.h"
#include "game/rewards/reward_kinds.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "scenes/scene_table.h"

namespace {

using engine::SavedState;

// A power of two, so each step is exact in binary and 32 of them add up to one second without
// rounding error.
constexpr float kDt = 1.0f / 32.0f;
constexpr int kSecond = 32;

class LevelWonScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    world = std::make_unique<engine::World>(&scenes, engine::World::Options{.echoLog = false});
    world->log().setEchoToStderr(false);
  }
  // A failed assertion here leaves just this helper; the calling test goes on.
  void load(const std::string& scene) { ASSERT_TRUE(world->loadSceneNow(scene)); }
  // Raises the win flag again before each step, so every frame run through here sees a won level
  // even if something lowers the flag in between.
  void runWon(int frames) {
    for (int i = 0; i < frames; ++i) {
      game::MoveUpwards::levelCompleted = true;
      world->step(kDt);
    }
  }
  // Finds hidden objects as well, which the won panel needs before the win. A wrong name throws
  // and fails the test with that name, instead of dereferencing null.
  engine::Object& object(const char* name) {
    engine::Object* found = world->findIncludingInactive(name);
    if (!found) throw std::runtime_error(std::string("no ") + name);
    return *found;
  }

  // Must stay above the world, which holds a pointer to it: members are destroyed in reverse
  // order, so the world goes first.
  engine::SceneTable scenes = scenes::makeSceneTable();
  std::unique_ptr<engine::World> world;
};

// Loads all 21 level scenes in one world and checks that every reference the won screen works with
// is filled in, so a scene that lacks one fails here under its level number.
TEST_F(LevelWonScreenTest, EveryLevelHasTheScoreTheMusicAndAWiredWonScreen) {
  for (int level = 1; level <= 21; ++level) {
    SCOPED_TRACE(level);
    load("Level" + std::to_string(level));
    world->step(kDt);
    EXPECT_EQ(object("ScoreText").getComponent<engine::Text>()->text(), "Score:  0");
    // Exactly one object may carry the music tag, since the lookup by tag below expects a single
    // answer.
    EXPECT_EQ(world->findAllWithTag("BGMusic").size(), 1u);
    EXPECT_NE(world->findWithTag("BGMusic")->getComponent<engine::AudioSource>(), nullptr);
    EXPECT_FALSE(object("WonPanel").activeSelf()) << "hidden until the win";
    EXPECT_NE(object("NextLevelButton").getComponent<engine::Button>(), nullptr);

    const auto* win = world->findComponent<game::WinLevel>();
    ASSERT_NE(win, nullptr);
    for (bool wired :
         {bool(win->fader), bool(win->fadeLevelCompleted), bool(win->LevelCompleteUI), bool(win->Shooting),
          bool(win->fireWorks1), bool(win->fireWorks2), bool(win->openChestAnime), bool(win->extraLifeAnime),
          bool(win->chest), bool(win->extraLife), bool(win->health), bool(win->aSource), bool(win->bgMusicAS)})
      EXPECT_TRUE(wired);
    const auto* score = world->findComponent<game::ScoreManager>();
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->scoreText && score->scoreTextWin && score->coinsText && score->bonusText &&
                score->numOfCoinsWithBonus && score->animeBonus);
    // on the won panel, which stays hidden until the win
    const auto* stars = object("WonStars").getComponent<game::Stars>();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->star1 && stars->star2 && stars->star3 && stars->aSource && stars->anime);
  }
}

TEST_F(LevelWonScreenTest, TheWonScreenComesInWithThreeStarsAndTakesTheExtraHeart) {
  load("Level1");
  world->step(kDt);
  // Six seconds let the whole sequence play out: the panel, the three stars and the lowered music.
  runWon(kSecond * 6);

  EXPECT_TRUE(object("WonPanel").activeInHierarchy());
  EXPECT_FALSE(world->findWithTag("canon")->getComponent<game::Shoot>()->enabled());
  for (const char* star : {"Star1", "Star2", "Star3"})
    EXPECT_EQ(object(star).getComponent<engine::Image>()->color(), glm::vec4(255, 255, 0, 255)) << star;
  EXPECT_EQ(SavedState::GetInt("stars_lvl1"), 3);
  // Winning level 1 raises the unlock count to 2, which opens the next level.
  EXPECT_EQ(SavedState::GetInt("a3"), 2);
  EXPECT_FLOAT_EQ(world->findWithTag("BGMusic")->getComponent<engine::AudioSource>()->volume(), 0.05f);

  // through the user interface, as a finger would
  const int hearts = SavedState::GetInt("playerHealth");
  world->input().click("ExtraLifeCard");
  runWon(2);
  EXPECT_EQ(SavedState::GetInt("playerHealth"), hearts + 1);
  EXPECT_FALSE(object("ChestCard").getComponent<engine::Button>()->enabled()) << "the chest is switched off";
}

// The stars must be saved even when the player leaves before they have all been shown, and whether
// the video plays, fails or is not ready.
TEST_F(LevelWonScreenTest, LeavingHalfASecondIntoTheWonScreenKeepsAPerfectRunsThreeStars) {
  for (engine::AdMode mode : {engine::AdMode::Ready, engine::AdMode::NotReady, engine::AdMode::Fail}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // One world serves all three modes, so the store is emptied each time; otherwise the 3 saved
    // in the first pass would satisfy the later ones.
    SavedState::OpenInMemory();
    engine::Services::of(*world).rewardedVideo().setMode(mode);
    load("Level1");
    world->step(kDt);
    // Set after the load and the first frame, so that nothing done at the level's start can
    // replace it. A value of 0 stands for a perfect run here.
    game::Shoot::valueForStars = 0;
    runWon(kSecond / 2);
    world->input().click("NextLevelButton");
    // Stops as soon as the scene changes, so the win flag is not raised in the next scene. The
    // limit of eight seconds ends the loop if the change never comes.
    for (int frame = 0; frame < kSecond * 8 && world->sceneName() == "Level1"; ++frame) runWon(1);
    EXPECT_EQ(world->sceneName(), "LevelSelect") << "CONTINUE leads on, with a video or without";
    EXPECT_EQ(SavedState::GetInt("stars_lvl1", -1), 3);
  }
}

// When no video plays, the line must be empty before the click, show its reason half a second
// after it, and the level select must still follow within four seconds.
TEST_F(LevelWonScreenTest, WithoutAVideoContinueSaysWhyOnTheMessageLine) {
  const struct {
    engine::AdMode mode;
    const char* message;
  } cases[] = {{engine::AdMode::NotReady, "No video is ready: on to the level select"},
               {engine::AdMode::Fail, "The video could not play: on to the level select"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    engine::Services::of(*world).rewardedVideo().setMode(c.mode);
    load("Level2");
    world->step(kDt);
    runWon(kSecond);
    EXPECT_EQ(object("WonMessageLine").getComponent<engine::Text>()->text(), "");
    world->input().click("NextLevelButton");
    runWon(kSecond / 2);
    // Belongs to the level's scene, so it is read before the loop below lets that scene be
    // replaced.
    const engine::Text& line = *object("WonMessageLine").getComponent<engine::Text>();
    EXPECT_EQ(line.text(), c.message);
    EXPECT_TRUE(object("WonMessageLine").activeInHierarchy());
    EXPECT_GT(line.alpha(), 0.5f) << "readable while the screen waits";
    for (int frame = 0; frame < kSecond * 4 && world->sceneName() == "Level2"; ++frame) runWon(1);
    EXPECT_EQ(world->sceneName(), "LevelSelect");
  }
}

TEST_F(LevelWonScreenTest, TheChestCardPaysOneChestOfEmeraldsPerWonLevelAndShowsIt) {
  const char* kinds[] = {"emerald", "emerald1", "emerald2", "emerald3", "emerald4"};
  // Adds up all five kinds, because the test cannot know which one the chest will pay. A kind
  // never stored counts as 0.
  auto emeraldsStored = [&] {
    int total = 0;
    for (const char* picture : kinds) total += SavedState::GetInt(game::rewardKindOf(picture)->storeKey, 0);
    return total;
  };
  for (const char* level : {"Level1", "Level2"}) {
    SCOPED_TRACE(level);
    load(level);
    world->step(kDt);
    runWon(kSecond);
    // The store is kept from level 1 to level 2, so each level's gain is measured as a difference
    // from this total.
    const int before = emeraldsStored();
    // however often it is clicked, the chest opens once
    for (int click = 0; click < 3; ++click) {
      world->input().click("ChestCard");
      runWon(2);
    }
    runWon(kSecond / 2);

    // The picture on the card tells which kind was paid. It stays empty if the picture matches
    // none of the five, and the test stops before using its range.
    std::optional<game::RewardKind> paid;
    for (const char* picture : kinds)
      if (object("ChestReward").getComponent<engine::Image>()->picture() == picture) paid = game::rewardKindOf(picture);
    ASSERT_TRUE(paid.has_value()) << "the card shows an emerald";
    const int gained = emeraldsStored() - before;
    EXPECT_GE(gained, paid->chestMin);
    EXPECT_LE(gained, paid->chestMax);
    EXPECT_TRUE(object("ChestReward").activeInHierarchy());
    EXPECT_EQ(object("ChestCard").findChild("Caption")->getComponent<engine::Text>()->text(), paid->shownName);
    // The amount shown must equal what the store gained, so three clicks that paid more than the
    // card says would fail here.
    EXPECT_EQ(object("ChestAmount").getComponent<engine::Text>()->text(), "x " + std::to_string(gained));
    EXPECT_FALSE(object("ExtraLifeCard").getComponent<engine::Button>()->enabled()) << "the heart is switched off";
  }
}

}  // namespace
