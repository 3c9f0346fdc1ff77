/*
 * Tests the level selection screen and the dialog that resets progress. Both rest on one saved
 * integer, "a3", the number of unlocked levels: Levels turns it into usable buttons and padlocks,
 * and LevelManager resets it or uses it to pick the slide to outline. The tests store a count,
 * build or call the component, and then read the buttons, outlines, triggers or saved values.
 * Saved state is opened in memory for each test, and the log is captured so that its lines can be
 * compared.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/outline.h"
#include "game/menus/level_manager.h"
#include "game/menus/levels.h"
#include "game/state/shared_run_flags.h"

namespace {

class LevelSelectTest : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setCapture(true);
    world.log().setEchoToStderr(false);
  }

  // 21 buttons and 20 padlocks; every padlock starts as `padlocksShown`.
  game::Levels& buildLevels(bool padlocksShown) {
    // The scope stays open until the function returns, so the buttons and padlocks are all wired
    // while the screen is being built. No frame is stepped afterwards; the tests read the locks
    // right after this call.
    engine::World::BuildScope build(world);
    engine::Object& screen = world.createObject("Screen");
    auto& levels = screen.addComponent<game::Levels>();
    for (int level = 1; level <= 21; ++level) {
      engine::Object& button = world.createObject("Button" + std::to_string(level));
      levels.levelButtons.push_back(button.addComponent<engine::Button>().refAs<engine::Button>());
      // The first level can't be locked, so it has a button and no padlock.
      if (level >= 2) {
        engine::Object& lock = world.createObject("Lock" + std::to_string(level));
        lock.setActive(padlocksShown);
        *levels.lockImageOfLevel(level) = lock.ref();
      }
    }
    return levels;
  }

  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
};

// The first locked level is the count plus one, kept between 2 and 22. A count of 5 locks from
// level 6 on, no stored count acts like 1, and 30 acts like 21, which locks nothing.
TEST_F(LevelSelectTest, LocksTheLevelsAboveTheUnlockCount) {
  const struct {
    int a3;  // 0: not stored
    bool padlocksShownAtStart;
    int firstLocked;  // level; 22: none
  } cases[] = {
      {0, false, 2},   {1, false, 2},   {5, false, 6},  {5, true, 6},
      {20, false, 21}, {21, false, 22}, {21, true, 22}, {30, true, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("a3 " + std::to_string(c.a3) + (c.padlocksShownAtStart ? ", padlocks shown" : ""));
    engine::SavedState::OpenInMemory();
    if (c.a3 > 0) engine::SavedState::SetInt("a3", c.a3);
    // The count has to be stored before the screen is built, because the locks are worked out from
    // it during the build.
    game::Levels& levels = buildLevels(c.padlocksShownAtStart);
    for (int level = 1; level <= 21; ++level) {
      SCOPED_TRACE(level);
      const bool locked = level >= c.firstLocked;
      // Levels count from 1 and the button list from 0, hence the shift by one.
      EXPECT_EQ(levels.levelButtons[level - 1]->interactable(), !locked);
      if (level < 2) continue;
      // with nothing locked the padlocks keep the state the scene gave them
      const bool shown = c.firstLocked == 22 ? c.padlocksShownAtStart : locked;
      EXPECT_EQ(levels.lockImageOfLevel(level)->get()->activeSelf(), shown);
    }
  }
}

// Levels outside 2 to 21 give a null pointer, so callers must check before using the result. For
// the others, the pointer leads to the member itself, which is how buildLevels can assign through
// it.
TEST_F(LevelSelectTest, LockImagesExistForLevelsTwoToTwentyOneOnly) {
  game::Levels& levels = buildLevels(false);
  EXPECT_EQ(levels.lockImageOfLevel(1), nullptr);
  EXPECT_EQ(levels.lockImageOfLevel(22), nullptr);
  EXPECT_EQ(levels.lockImageOfLevel(2), &levels.LockImglvl2);
  EXPECT_EQ(levels.lockImageOfLevel(21), &levels.LockImglvl21);
}

// The reset writes 1 rather than removing the key, and other saved values such as the coins stay.
TEST_F(LevelSelectTest, SetPrefResetLevelUnlocksOnlyTheFirstLevel) {
  engine::SavedState::SetInt("a3", 9);
  engine::SavedState::SetInt("coins", 300);
  buildLevels(false).SET_PREF_ResetLevel();
  EXPECT_EQ(engine::SavedState::GetInt("a3"), 1);
  EXPECT_EQ(engine::SavedState::GetInt("coins"), 300);
}

// Adds a LevelManager with two animators and four slides, numbered 0 to 3, each with an outline at
// its default settings. The world owns these objects; the members are plain pointers to them. The
// base SetUp runs first because it prepares the saved state and the log.
class ResetDialogTest : public LevelSelectTest {
 protected:
  void SetUp() override {
    LevelSelectTest::SetUp();
    engine::World::BuildScope build(world);
    engine::Object& dialog = world.createObject("Dialog");
    engine::Object& overlay = world.createObject("Overlay");
    auto& managerObject = world.createObject("Manager");
    manager = &managerObject.addComponent<game::LevelManager>();
    // One idle state is enough, as the tests count how often triggers are set and don't look at
    // any animation.
    engine::AnimatorDef empty;
    empty.state("Idle");
    resetGame = &dialog.addComponent<engine::Animator>(empty);
    darkenLighten = &overlay.addComponent<engine::Animator>(empty);
    manager->anime_ResetGame = resetGame->refAs<engine::Animator>();
    manager->anime_DarkenLighten = darkenLighten->refAs<engine::Animator>();
    for (int slide = 0; slide < 4; ++slide) {
      engine::Object& object = world.createObject("Slide" + std::to_string(slide));
      object.addComponent<engine::Outline>();
      manager->slides_levels.push_back(object.ref());
    }
  }

  engine::Outline& outlineOf(int slide) {
    return *manager->slides_levels[static_cast<std::size_t>(slide)]->getComponent<engine::Outline>();
  }

  game::LevelManager* manager = nullptr;
  engine::Animator* resetGame = nullptr;
  engine::Animator* darkenLighten = nullptr;
};

TEST_F(ResetDialogTest, OpeningDimsTheScreenAndShowsTheQuestion) {
  manager->executeBeforeReset();
  EXPECT_EQ(darkenLighten->triggerSetCount("darken"), 1);
  EXPECT_EQ(resetGame->triggerSetCount("resetGame"), 1);
  EXPECT_EQ(darkenLighten->triggerSetCount("lighten"), 0);
}

// Both answers close the dialog in the same way, with "lighten" on the overlay and "noOption" on
// the dialog. They differ only in the saved count: yes sets it to 1 and no leaves it at 7.
TEST_F(ResetDialogTest, YesResetsTheUnlockCountAndNoKeepsIt) {
  const struct {
    const char* answer;
    int a3After;
  } cases[] = {{"YES_option", 1}, {"NO_option", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    engine::SavedState::SetInt("a3", 7);
    engine::SavedState::SetInt("stars_1", 3);
    // Both cases use the same two animators, so the counts are cleared first; otherwise the second
    // case would see 2 where it expects 1.
    darkenLighten->resetTriggerCounts();
    resetGame->resetTriggerCounts();
    EXPECT_TRUE(manager->onMessage(c.answer));
    EXPECT_EQ(engine::SavedState::GetInt("a3"), c.a3After);
    EXPECT_EQ(engine::SavedState::GetInt("stars_1"), 3);
    EXPECT_EQ(darkenLighten->triggerSetCount("lighten"), 1);
    EXPECT_EQ(resetGame->triggerSetCount("noOption"), 1);
    EXPECT_EQ(darkenLighten->triggerSetCount("darken"), 0);
  }
}

// The count serves directly as the index into the slides, so a count of 2 outlines slide 2. With a
// timer of 0.5 the outline's red and green are both 0.5.
TEST_F(ResetDialogTest, LastAccomplishedLevelOutlinesTheSlideOfTheUnlockCount) {
  engine::SavedState::SetInt("a3", 2);
  manager->LastAccomplishedLevel(0.5f);
  const engine::Outline& outline = outlineOf(2);
  EXPECT_EQ(outline.effectColor(), glm::vec4(0.5f, 0.5f, 0.0f, 1.0f));
  const glm::vec2 distance = outline.effectDistance();
  EXPECT_EQ(distance.x, distance.y);
  EXPECT_GE(distance.x, 5.0f);
  EXPECT_LE(distance.x, 12.0f);
  // The distance is a float but must hold a whole number, the same for both axes.
  EXPECT_EQ(distance.x, static_cast<float>(static_cast<int>(distance.x)));
  EXPECT_EQ(world.log().captured(), std::vector<std::string>{"OUTLINEEEE"});
  // other slides are untouched
  EXPECT_EQ(outlineOf(1).effectDistance(), engine::OutlineDef{}.effectDistance);
}

// Both ends of the range must be reachable. If the eight distances are equally likely, the chance
// that 400 draws miss a given one is (7/8)^400, which is practically zero.
TEST_F(ResetDialogTest, LastAccomplishedLevelDrawsEveryDistanceFromFiveToTwelve) {
  engine::SavedState::SetInt("a3", 1);
  // Thirteen places make 12 a valid index; places 0 to 4 stay unused.
  std::vector<bool> seen(13, false);
  for (int draw = 0; draw < 400; ++draw) {
    manager->LastAccomplishedLevel(1.0f);
    const int n = static_cast<int>(outlineOf(1).effectDistance().x);
    ASSERT_GE(n, 5);
    ASSERT_LE(n, 12);
    seen[static_cast<std::size_t>(n)] = true;
  }
  for (int n = 5; n <= 12; ++n) EXPECT_TRUE(seen[static_cast<std::size_t>(n)]) << n;
}

// A stored count below one reads as the first level: the outline goes where
// it goes for a3 = 1.
TEST_F(ResetDialogTest, LastAccomplishedLevelReadsACountBelowOneAsTheFirstLevel) {
  engine::SavedState::SetInt("a3", -1);
  manager->LastAccomplishedLevel(1.0f);
  EXPECT_NE(outlineOf(1).effectDistance(), engine::OutlineDef{}.effectDistance);
  // Slide 0 keeps its default outline, which shows that the count is raised to 1 and not merely to
  // 0.
  EXPECT_EQ(outlineOf(0).effectDistance(), engine::OutlineDef{}.effectDistance);
}

// The slides end at index 3, so counts of 4 and 30 have no slide and must be ignored rather than
// looked up. A timer of 0.2 is still too soon, while the 0.5 used in an earlier test is late
// enough.
TEST_F(ResetDialogTest, LastAccomplishedLevelDoesNothingOutOfRangeOrTooSoon) {
  const struct {
    int a3;
    float timer;
  } cases[] = {{4, 1.0f}, {30, 1.0f}, {1, 0.2f}, {1, 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a3) + " / " + std::to_string(c.timer));
    engine::SavedState::SetInt("a3", c.a3);
    manager->LastAccomplishedLevel(c.timer);
    // All slides are checked after each case. The cases share one world, so an outline set by
    // mistake would remain visible in those that follow.
    for (int slide = 0; slide < 4; ++slide)
      EXPECT_EQ(outlineOf(slide).effectDistance(), engine::OutlineDef{}.effectDistance);
    EXPECT_TRUE(world.log().captured().empty());
  }
}

}  // namespace
