/*
 * Tests scene changes that go through a fade-out. A request on GoPlay stores a target, as an index
 * or a name, and sets the FadeOut trigger; when the fade has ended, OnFadeComplete loads the
 * stored target. The fixture offers a table of scenes that hold just the fade panel, so each test
 * can load a scene, make a request, run enough frames and compare the active build index. Some
 * tests call OnFadeComplete themselves to check the choice of target without waiting for the
 * animation.
 */
#include "game/menus/go_play.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "scenes/common/fade_panel.h"

namespace {

// At this step length, the 90 frames below make 1.5 seconds.
constexpr float kDt = 1.0f / 60.0f;
// Longer than any fade-in plus fade-out of the panel.
constexpr int kFadeFrames = 90;

// Scenes 0 to 28, each only its fade panel, named as the game names them.
engine::SceneTable fadeOnlyScenes() {
  engine::SceneTable table;
  auto build = [](engine::World& world) { scenes::buildFadePanel(world); };
  table.add(0, "BeforeIntro", build);
  table.add(1, "MainMenu", build);
  // Level n has build index n + 1, because two scenes come before it: Level1 is 2 and Level21 is
  // 22. The expected targets in the tests below rely on this shift.
  for (int level = 1; level <= 21; ++level) table.add(level + 1, "Level" + std::to_string(level), build);
  for (int index = 23; index <= 28; ++index) table.add(index, "Scene" + std::to_string(index), build);
  return table;
}

class GoPlayTest : public testing::Test {
 protected:
  // Run flags and saved state are shared beyond a single world, so both are reset here to keep one
  // test from affecting the next.
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
  }

  // Loads the scene and runs one frame before looking up its GoPlay. The reference belongs to the
  // scene just loaded, so tests that load again take a new one.
  game::GoPlay& startIn(int buildIndex) {
    world.loadSceneNow(buildIndex);
    world.step(kDt);
    game::GoPlay* goPlay = world.findComponent<game::GoPlay>();
    EXPECT_NE(goPlay, nullptr);
    return *goPlay;
  }

  void runFade() {
    for (int frame = 0; frame < kFadeFrames; ++frame) world.step(kDt);
  }

  // The world keeps a pointer to the table, so the table is declared first: it is then built
  // before the world and destroyed after it.
  engine::SceneTable table = fadeOnlyScenes();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

struct Request {
  const char* name;
  std::function<void(game::GoPlay&)> call;
  int target;
};

class GoPlayRequest : public GoPlayTest, public testing::WithParamInterface<Request> {};

TEST_P(GoPlayRequest, FadesOutAndThenLoadsItsTarget) {
  game::GoPlay& goPlay = startIn(5);
  // The animator is fetched before the request so that the trigger count can be read straight
  // afterwards, while scene 5 is still loaded.
  engine::Animator& fade = *goPlay.anime.get();
  GetParam().call(goPlay);
  EXPECT_EQ(fade.triggerSetCount("FadeOut"), 1);
  // The trigger is set at once, but the load waits for the end of the animation, so one frame
  // later scene 5 must still be active.
  world.step(kDt);
  EXPECT_EQ(world.sceneBuildIndex(), 5) << "nothing loads before the fade-out has ended";
  runFade();
  EXPECT_EQ(world.sceneBuildIndex(), GetParam().target);
}

// Each request is made from scene 5. The relative ones, FadeToTheNextLevel, Play and StartGame,
// therefore lead to 6. OpenLevelN leads to N + 1, and a name is resolved through the scene table,
// so "Level9" gives 10. The last two rows go through onMessage, which must report that it knows
// the operation.
const Request kRequests[] = {
    {"FadeToLevel7", [](game::GoPlay& g) { g.FadeToLevel(7); }, 7},
    {"FadeToLevelTxt", [](game::GoPlay& g) { g.FadeToLevelTxt("Level9"); }, 10},
    {"FadeToSpecificLevel", [](game::GoPlay& g) { g.FadeToSpecificLevel("MainMenu"); }, 1},
    {"FadeToTheNextLevel", [](game::GoPlay& g) { g.FadeToTheNextLevel(); }, 6},
    {"Play", [](game::GoPlay& g) { g.Play(); }, 6},
    {"StartGame", [](game::GoPlay& g) { g.StartGame(); }, 6},
    {"ReturnToMenu", [](game::GoPlay& g) { g.ReturnToMenu(); }, 1},
    {"OpenLevel1", [](game::GoPlay& g) { g.OpenLevel1(); }, 2},
    {"OpenLevel2", [](game::GoPlay& g) { g.OpenLevel2(); }, 3},
    {"OpenLevel3", [](game::GoPlay& g) { g.OpenLevel3(); }, 4},
    {"OpenLevel4", [](game::GoPlay& g) { g.OpenLevel4(); }, 5},
    {"OpenLevel5", [](game::GoPlay& g) { g.OpenLevel5(); }, 6},
    {"OpenLevel6", [](game::GoPlay& g) { g.OpenLevel6(); }, 7},
    {"OpenLevel7", [](game::GoPlay& g) { g.OpenLevel7(); }, 8},
    {"OpenLevel8", [](game::GoPlay& g) { g.OpenLevel8(); }, 9},
    {"OpenLevel9", [](game::GoPlay& g) { g.OpenLevel9(); }, 10},
    {"OpenLevel10", [](game::GoPlay& g) { g.OpenLevel10(); }, 11},
    {"OpenLevel11", [](game::GoPlay& g) { g.OpenLevel11(); }, 12},
    {"OpenLevel12", [](game::GoPlay& g) { g.OpenLevel12(); }, 13},
    {"OpenLevel13", [](game::GoPlay& g) { g.OpenLevel13(); }, 14},
    {"OpenLevel14", [](game::GoPlay& g) { g.OpenLevel14(); }, 15},
    {"OpenLevel15", [](game::GoPlay& g) { g.OpenLevel15(); }, 16},
    {"OpenLevel16", [](game::GoPlay& g) { g.OpenLevel16(); }, 17},
    {"OpenLevel17", [](game::GoPlay& g) { g.OpenLevel17(); }, 18},
    {"OpenLevel18", [](game::GoPlay& g) { g.OpenLevel18(); }, 19},
    {"OpenLevel19", [](game::GoPlay& g) { g.OpenLevel19(); }, 20},
    {"OpenLevel20", [](game::GoPlay& g) { g.OpenLevel20(); }, 21},
    {"OpenLevel21", [](game::GoPlay& g) { g.OpenLevel21(); }, 22},
    {"OpenLevels", [](game::GoPlay& g) { g.OpenLevels(); }, 23},
    {"openSelectLevel", [](game::GoPlay& g) { g.openSelectLevel(); }, 23},
    {"OpenLaserShop", [](game::GoPlay& g) { g.OpenLaserShop(); }, 24},
    {"OpenWeaponShop", [](game::GoPlay& g) { g.OpenWeaponShop(); }, 25},
    {"OpenCharacterShop", [](game::GoPlay& g) { g.OpenCharacterShop(); }, 26},
    {"OpenMainShop", [](game::GoPlay& g) { g.OpenMainShop(); }, 28},
    {"MessageOpenLevel21", [](game::GoPlay& g) { EXPECT_TRUE(g.onMessage("OpenLevel21")); }, 22},
    {"MessageReturnToMenu", [](game::GoPlay& g) { EXPECT_TRUE(g.onMessage("ReturnToMenu")); }, 1},
};

INSTANTIATE_TEST_SUITE_P(Operations, GoPlayRequest, testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// A target can be pending as an index or as a name, and a new request must replace the old one
// whichever kind each of them is. If a name were left behind by a later index request, the "name
// then index" case would load Level3 at index 4 instead of 24.
TEST_F(GoPlayTest, TheLaterOfTwoRequestsWinsAndTheTriggerIsSetTwice) {
  struct Case {
    const char* what;
    std::function<void(game::GoPlay&)> first;
    std::function<void(game::GoPlay&)> second;
    int target;
  };
  const Case cases[] = {
      {"index then index", [](game::GoPlay& g) { g.OpenLevels(); }, [](game::GoPlay& g) { g.ReturnToMenu(); }, 1},
      {"name then index", [](game::GoPlay& g) { g.FadeToLevelTxt("Level3"); },
       [](game::GoPlay& g) { g.OpenLaserShop(); }, 24},
      {"index then name", [](game::GoPlay& g) { g.OpenLaserShop(); },
       [](game::GoPlay& g) { g.FadeToLevelTxt("Level3"); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::GoPlay& goPlay = startIn(5);
    c.first(goPlay);
    // the second request comes while the fade-out already plays
    for (int frame = 0; frame < 10; ++frame) world.step(kDt);
    c.second(goPlay);
    // The count starts afresh with each loaded scene, so 2 means that both requests set the
    // trigger, even though the fade was already running.
    EXPECT_EQ(goPlay.anime->triggerSetCount("FadeOut"), 2);
    runFade();
    EXPECT_EQ(world.sceneBuildIndex(), c.target);
  }
}

// With no request made, the stored index is still 0, so completing a fade loads the first scene of
// the table. The load happens in the following step.
TEST_F(GoPlayTest, OnFadeCompleteWithoutARequestLoadsIndexZero) {
  game::GoPlay& goPlay = startIn(7);
  EXPECT_TRUE(goPlay.onMessage("OnFadeComplete"));
  world.step(kDt);
  EXPECT_EQ(world.sceneBuildIndex(), 0);
}

TEST_F(GoPlayTest, OnFadeCompleteLoadsThePendingTargetByNameOrIndex) {
  game::GoPlay& byName = startIn(7);
  // A stale index is planted first. The name set after it must win, so the result is 21 for
  // Level20 and not 3.
  byName.levelToLoad = 3;
  byName.FadeToLevelTxt("Level20");
  byName.OnFadeComplete();
  world.step(kDt);
  EXPECT_EQ(world.sceneBuildIndex(), 21);

  game::GoPlay& byIndex = startIn(7);
  byIndex.FadeToLevel(26);
  byIndex.OnFadeComplete();
  world.step(kDt);
  EXPECT_EQ(world.sceneBuildIndex(), 26);
}

// The next scene is the active build index plus one, with no special case after the last level:
// from Level21 at 22 it goes on to 23.
TEST_F(GoPlayTest, TheNextSceneFollowsTheActiveOne) {
  const struct {
    int from;
    int to;
  } cases[] = {{0, 1}, {2, 3}, {11, 12}, {22, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    startIn(c.from).FadeToTheNextLevel();
    runFade();
    EXPECT_EQ(world.sceneBuildIndex(), c.to);
  }
}

// The stored name must match a level name in full and in case. "Level10" gives 11 rather than
// being taken for Level1, while "level10", "Level22", an empty string and an absent key all fall
// back to Level1 at index 2.
TEST_F(GoPlayTest, GoToLastPlayedLevelMatchesLevelNamesExactlyAndElseOpensLevel1) {
  const struct {
    const char* stored;  // nullptr: no key
    int target;
  } cases[] = {
      {"Level10", 11}, {"Level1", 2}, {"Level21", 22}, {"level10", 2}, {"LEVEL3", 2},
      {"Level22", 2},  {"Level", 2},  {"", 2},         {nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    // The state is opened anew for each case so that the key stored by the case before can't show
    // up in the one that expects none.
    engine::SavedState::OpenInMemory();
    if (c.stored) engine::SavedState::SetString("lastScene", c.stored);
    // Both operations must behave alike, so each stored value is run through the two of them from
    // a fresh scene 5.
    for (const char* operation : {"GoToLastPlayedLevel", "ReloadLevel"}) {
      SCOPED_TRACE(operation);
      game::GoPlay& goPlay = startIn(5);
      EXPECT_TRUE(goPlay.onMessage(operation));
      EXPECT_EQ(goPlay.anime->triggerSetCount("FadeOut"), 1);
      runFade();
      EXPECT_EQ(world.sceneBuildIndex(), c.target);
    }
  }
}

// Without an animator no fade runs, so nothing calls OnFadeComplete and no load follows. The
// request still records its target: level 4 is index 5.
TEST_F(GoPlayTest, ARequestWithoutAnAnimatorOnlyStoresTheTarget) {
  game::GoPlay& goPlay = startIn(5);
  goPlay.anime = nullptr;
  goPlay.OpenLevel4();
  runFade();
  EXPECT_EQ(world.sceneBuildIndex(), 5);
  EXPECT_EQ(goPlay.levelToLoad, 5);
}

// Operation names are matched by case, so "openlevels" is refused although "OpenLevels" exists. A
// refused message must not start a fade.
TEST_F(GoPlayTest, UnknownMessagesAreNotOperations) {
  game::GoPlay& goPlay = startIn(5);
  EXPECT_FALSE(goPlay.onMessage("OpenLevel22"));
  EXPECT_FALSE(goPlay.onMessage("openlevels"));
  EXPECT_EQ(goPlay.anime->triggerSetCount("FadeOut"), 0);
}

// A time scale of 0 stops scaled time, as in a paused game. The fade must run on unscaled time, or
// leaving for the menu would hang on the current scene.
TEST_F(GoPlayTest, TheFadeEndsWhileTimeIsFrozen) {
  game::GoPlay& goPlay = startIn(5);
  world.time().timeScale = 0.0f;
  goPlay.ReturnToMenu();
  runFade();
  EXPECT_EQ(world.sceneBuildIndex(), 1);
}

}  // namespace
