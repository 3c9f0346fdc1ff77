// The challenge board on the level select, as the game builds it: the
// eight challenges, their gifts of coins, the claimed stamps and check
// marks, collect-all, the pages and the side bars.

#include "game/rewards/challanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

using engine::SavedState;
using game::Challanges;

constexpr float kDt = 1.0f / 60.0f;
/// The fade panel catches clicks until the scene has faded in.
constexpr float kFadeIn = 0.5f;

// Indexed by challenge number minus one; the numbers are spelled out in these keys, so they cannot
// be built with n() as the gift keys are.
const char* const kCompleteKeys[] = {"challangeOne_complete",   "challangeTwo_complete",  "challangeThree_complete",
                                     "challangeFour_complete",  "challangeFive_complete", "challangeSix_complete",
                                     "challangeSeven_complete", "challangeEight_complete"};

// Turns a number into the text used in object names, saved keys and expected labels, coins and
// kills included.
std::string n(int challange) { return std::to_string(challange); }

// Owns a world with the real scene table and wraps the board's objects in helpers addressed by
// challenge number, 1 to 8. A test normally calls visit, then openAt, then click and run; clicking
// before openAt would hit the fade panel or a closed board.
class ChallangesTest : public ::testing::Test {
 protected:
  // The shared flags and the saved store are not members of the fixture, so they are reset here,
  // before a scene reads them; otherwise one test's claims would leak into the next.
  void SetUp() override {
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    world.log().setCapture(true);
  }

  /// Enters the level select and lets its first frame run.
  Challanges& visit(int totalKills = -1) {
    // The default of -1 leaves the stored kills untouched, which is how a test returns with the
    // same progress; 0 is a real value and is written.
    if (totalKills >= 0) SavedState::SetInt("totalKills", totalKills);
    world.log().clearCaptured();
    // Plays and log lines are counted per visit, so both are emptied before the scene loads. The
    // saved store is kept, so claims carry over to a later visit.
    engine::AudioMixer::of(world).clearPlays();
    world.loadSceneNow("LevelSelect");
    world.step(kDt);
    return *Challanges::Instance();
  }
  void run(float seconds) {
    // Rounds to whole frames, for example 0.2 s to 12 and 2.1 s to 126. Plain truncation could
    // lose a frame when the float quotient falls just under a whole number.
    for (int i = 0, frames = static_cast<int>(std::lround(seconds / kDt)); i < frames; ++i) world.step(kDt);
  }
  // The click is queued as input and the step after it lets the world handle it, so results can be
  // checked on return. That frame also counts towards any delay the click starts.
  void click(const std::string& name) {
    world.input().click(name);
    world.step(kDt);
  }
  /// Waits out the scene's fade-in, opens the board and waits until it has
  /// popped in, on the page holding `challange`.
  void openAt(int challange) {
    // Without this wait the fade panel would take the click meant for the board's button.
    run(kFadeIn);
    click("ChallangesButton");
    run(0.5f);
    // The board opens on its first page with challenges 1 to 4, so a single press reaches 5 to 8.
    if (challange > 4) click("NextChallangesButton");
  }

  // Must also find inactive objects, because the closed board and the hidden page are switched
  // off. The name has to exist, since the result is dereferenced unchecked.
  engine::Object& object(const std::string& name) { return *world.findIncludingInactive(name); }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  engine::Animator& animator(const std::string& name) { return *object(name).getComponent<engine::Animator>(); }
  bool giftInteractable(int challange) {
    return object("Gift" + n(challange) + "Button").getComponent<engine::Button>()->interactable();
  }
  const std::string& progressPicture(int challange) {
    return object("Challange" + n(challange) + "Done").getComponent<engine::Image>()->picture();
  }
  // Reads the object's own switch and not its visibility, so the answer is the same whether the
  // board is closed or the other page is showing.
  bool rewardShown(int challange) { return object("Challange" + n(challange) + "Reward").activeSelf(); }
  bool stamped(int challange) { return animator("Claimed" + n(challange)).currentState() == "Claimed"; }
  // Counts how often the coin animation was triggered. The animator belongs to the loaded scene,
  // so the count starts at 0 again on a new visit.
  int coinFlights(int challange) { return animator("Coininator" + n(challange)).triggerSetCount("coininator"); }
  int coins() { return SavedState::GetInt("coins", 0); }
  std::size_t plays(const char* clip) { return engine::AudioMixer::of(world).playCount(clip, "ChallangeSounds"); }

  // Declared before the world because the world is given its address; members are built in this
  // order and destroyed in reverse, so the table outlives its user.
  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

TEST_F(ChallangesTest, AFirstVisitWritesTheWholeBlockAtZeroAndFindsEveryRowInChallengeOrder) {
  Challanges& board = visit();
  for (const char* key : kCompleteKeys) EXPECT_TRUE(SavedState::HasKey(key)) << key;
  for (int c = 1; c <= 8; ++c) EXPECT_TRUE(SavedState::HasKey("gift_" + n(c) + "_opened")) << c;
  EXPECT_TRUE(SavedState::HasKey("ClaimedAll"));
  // The default of -1 tells a stored 0 from a missing key.
  for (const char* key : kCompleteKeys) EXPECT_EQ(SavedState::GetInt(key, -1), 0) << key;
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(SavedState::GetInt("gift_" + n(c) + "_opened", -1), 0);
  EXPECT_EQ(SavedState::GetInt("ClaimedAll", -1), 0);

  ASSERT_EQ(board.GIFTS.size(), 8u);
  ASSERT_EQ(board.REWARDS.size(), 8u);
  ASSERT_EQ(board.PROGRESS_IMGS.size(), 8u);
  // The lists count from 0 and the challenges from 1, so gift 1 has to sit at index 0. A different
  // order would tie a button to another challenge's reward and picture.
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(board.GIFTS[c - 1]->name(), "Gift" + n(c));
    EXPECT_EQ(board.REWARDS[c - 1]->name(), "Challange" + n(c) + "Reward");
    EXPECT_EQ(board.PROGRESS_IMGS[c - 1]->name(), "Challange" + n(c) + "Done");
  }
  EXPECT_TRUE(world.log().contains("0 current kills    rewards num: 8"));
  EXPECT_TRUE(board.sounds) << "found on the object tagged BGMusic";
  // found while shown, then closed before the first picture is drawn
  EXPECT_FALSE(shown("ChallangesPanel"));
  EXPECT_FALSE(shown("ChallangesDim"));
}

TEST_F(ChallangesTest, ChallengesCompleteByLifetimeKillsAndOnlyTheirUnclaimedGiftsOpen) {
  const struct {
    int totalKills;
    int openedBefore;  // gifts 1 .. this one were claimed on an earlier visit
    // Challenges are reached in ascending order, so one number describes them all: 9 kills reach
    // none, 10 reach the first, 29 the first two, 30 the third, 499 seven and 500 all eight.
    int completeUpTo;
  } cases[] = {{0, 0, 0},  {9, 0, 0},   {10, 0, 1},  {29, 0, 2}, {30, 0, 3},
               {30, 2, 3}, {499, 0, 7}, {500, 0, 8}, {500, 8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kills " + n(c.totalKills) + ", claimed before " + n(c.openedBefore));
    SavedState::OpenInMemory();
    // Makes the store differ from the empty one of a first visit, where the whole block is written
    // at zero; the claims seeded on the next line must survive the visit.
    SavedState::SetInt("challangeOne_complete", 0);
    for (int g = 1; g <= c.openedBefore; ++g) SavedState::SetInt("gift_" + n(g) + "_opened", 1);
    Challanges& board = visit(c.totalKills);
    for (int g = 1; g <= 8; ++g) {
      SCOPED_TRACE("challenge " + n(g));
      const bool reached = g <= c.completeUpTo;
      // A gift waits when its challenge is reached and it was not claimed before. With 30 kills
      // and two earlier claims, gifts 1 and 2 are reached but paid, 3 waits, and 4 to 8 are not
      // reached.
      const bool waiting = reached && g > c.openedBefore;
      EXPECT_EQ(SavedState::GetInt(kCompleteKeys[g - 1], -1), reached ? 1 : 0);
      EXPECT_EQ(board.complete(g), reached ? 1 : 0);
      EXPECT_EQ(world.log().contains("Challange " + n(g) + " complete!"), reached);
      EXPECT_EQ(giftInteractable(g), waiting);
      EXPECT_EQ(board.claimFlag(g), waiting);
      EXPECT_EQ(animator("Gift" + n(g)).triggerSetCount("getYourGift") > 0, waiting);
    }
    const auto waiting = [&](int g) { return g <= c.completeUpTo && g > c.openedBefore; };
    // The line is logged for both reasons a gift can be closed: not reached, as with 30 kills, and
    // already claimed, as with 500 kills and eight claims.
    EXPECT_EQ(world.log().contains("gift 4 not interactable"), !waiting(4));
    EXPECT_EQ(world.log().contains("claim gift 3"), waiting(3));
  }
}

TEST_F(ChallangesTest, AClaimedGiftPaysItsCoinsOnceAndItsButtonCloses) {
  const struct {
    int challange;
    int coins;
  } cases[] = {{1, 100}, {2, 200}, {3, 300}, {4, 500}, {5, 700}, {6, 1000}, {7, 2000}, {8, 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE("gift " + n(c.challange));
    SavedState::OpenInMemory();
    // Starting from 40 shows that a claim adds to the coins instead of replacing them; gift 6 must
    // leave 1040.
    SavedState::SetInt("coins", 40);
    Challanges& board = visit(500);
    openAt(c.challange);
    click("Gift" + n(c.challange) + "Button");
    EXPECT_EQ(coins(), 40 + c.coins);
    EXPECT_EQ(SavedState::GetInt("gift_" + n(c.challange) + "_opened"), 1);
    EXPECT_EQ(object("CoinsSideBarText").getComponent<engine::Text>()->text(), n(40 + c.coins));
    EXPECT_EQ(coinFlights(c.challange), 1);
    EXPECT_FALSE(giftInteractable(c.challange));

    // the closed button, and the operation called straight, both pay nothing more
    click("Gift" + n(c.challange) + "Button");
    using Claim = void (Challanges::*)();
    // Calling the operation directly goes past the button, so the refusal has to come from the
    // operation itself and not from the button being closed.
    const Claim claims[] = {&Challanges::ClickEvent_Gift_1, &Challanges::ClickEvent_Gift_2,
                            &Challanges::ClickEvent_Gift_3, &Challanges::ClickEvent_Gift_4,
                            &Challanges::ClickEvent_Gift_5, &Challanges::ClickEvent_Gift_6,
                            &Challanges::ClickEvent_Gift_7, &Challanges::ClickEvent_Gift_8};
    (board.*claims[c.challange - 1])();
    EXPECT_EQ(coins(), 40 + c.coins);
    EXPECT_EQ(coinFlights(c.challange), 1);
    EXPECT_EQ(plays("aClip_GET_REWARD_SOUND"), 1u);
  }
}

TEST_F(ChallangesTest, AGiftBelowItsThresholdCannotBeClaimed) {
  // With 29 kills, challenge 3 is a single kill short of its threshold of 30.
  Challanges& board = visit(29);
  openAt(3);
  click("Gift3Button");
  board.ClickEvent_Gift_3();
  // Gift 8 lies on the page not showing and is far from reached; the direct call must still pay
  // nothing.
  board.ClickEvent_Gift_8();
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(SavedState::GetInt("gift_3_opened"), 0);
  EXPECT_EQ(coinFlights(3), 0);
  EXPECT_EQ(plays("aClip_GET_REWARD_SOUND"), 0u);
}

TEST_F(ChallangesTest, AClaimStampsTheGiftAfterTheCoinsAndThenChecksTheChallenge) {
  // 100 kills reach challenges 5 and 6, so gift 5 is also waiting and can show that a claim leaves
  // its neighbour alone.
  visit(100);
  openAt(6);
  click("Gift6Button");
  EXPECT_EQ(plays("aClip_GET_REWARD_SOUND"), 1u);
  // The two waits bracket the change: the reward is still there after 2.1 s and has given way to
  // the stamp by 2.3 s. Half a second later the star is filled, so the order is coins, stamp,
  // star.
  run(2.1f);
  EXPECT_TRUE(rewardShown(6));
  EXPECT_FALSE(stamped(6));
  run(0.2f);
  EXPECT_FALSE(rewardShown(6));
  EXPECT_TRUE(stamped(6));
  EXPECT_TRUE(shown("Claimed6Stamp"));
  EXPECT_EQ(progressPicture(6), "star_empty");
  run(0.5f);
  EXPECT_EQ(progressPicture(6), "star");
  EXPECT_TRUE(rewardShown(5)) << "the neighbours stay as they were";
  EXPECT_FALSE(stamped(5));
}

TEST_F(ChallangesTest, CollectAllPaysTheWaitingGiftsAndHidesTheirRewardsAfterTheCoins) {
  Challanges& board = visit(29);
  openAt(1);
  click("CollectAllButton");
  // 29 kills leave gifts 1 and 2 waiting, and 100 + 200 makes 300.
  EXPECT_EQ(coins(), 300);
  for (int g : {1, 2}) {
    SCOPED_TRACE(g);
    EXPECT_EQ(SavedState::GetInt("gift_" + n(g) + "_opened"), 1);
    EXPECT_FALSE(giftInteractable(g));
    EXPECT_EQ(coinFlights(g), 1);
    // Collect-all fills the star at once, whereas a single claim fills it only after the stamp.
    EXPECT_EQ(progressPicture(g), "star");
  }
  EXPECT_EQ(coinFlights(3), 0);
  EXPECT_EQ(progressPicture(3), "star_empty");
  // The flag becomes 1 with just two of the eight gifts paid: it records that collect-all was used
  // on this visit, not that nothing is left to claim.
  EXPECT_EQ(SavedState::GetInt("ClaimedAll"), 1);
  EXPECT_TRUE(world.log().contains("All gifts are claimed.. "));
  EXPECT_EQ(plays("aClip_CollectAll_SOUND"), 1u);
  run(0.1f);
  EXPECT_TRUE(stamped(1));
  EXPECT_TRUE(stamped(2));

  // About 1.4 s after the click the rewards are still up, and by 1.6 s they are gone, so the
  // hiding falls between these two checks.
  run(1.3f);
  EXPECT_TRUE(rewardShown(1));
  EXPECT_TRUE(rewardShown(2));
  run(0.2f);
  EXPECT_FALSE(rewardShown(1));
  EXPECT_FALSE(rewardShown(2));
  EXPECT_TRUE(rewardShown(3));
  EXPECT_TRUE(world.log().contains("hahaha ?? "));

  // once per visit
  click("CollectAllButton");
  // The direct call shows that the once-per-visit rule does not depend on the button alone.
  board.ClickEvent_CollectAllRewards();
  EXPECT_EQ(coins(), 300);
  EXPECT_EQ(plays("aClip_CollectAll_SOUND"), 1u);
}

// At the top of the board every gift waits, the last (500 kills, on the
// second page) included: Collect all pays the eight of them.
TEST_F(ChallangesTest, CollectAllAtFiveHundredKillsPaysEveryGiftTheLastIncluded) {
  visit(500);
  openAt(1);
  click("CollectAllButton");
  // The store starts without coins, so the sum is exactly the eight gifts: 9800.
  EXPECT_EQ(coins(), 100 + 200 + 300 + 500 + 700 + 1000 + 2000 + 5000);
  for (int g = 1; g <= 8; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(SavedState::GetInt("gift_" + n(g) + "_opened"), 1);
    EXPECT_FALSE(giftInteractable(g));
    EXPECT_EQ(coinFlights(g), 1);
  }
}

TEST_F(ChallangesTest, CollectAllAfterASingleClaimPaysOnlyTheGiftsItClaims) {
  visit(29);
  openAt(1);
  click("Gift1Button");
  EXPECT_EQ(coins(), 100);
  // Pressed while the single claim's own sequence is still running. Only gift 2 is left to pay, so
  // the coins rise by 200 and not by 300.
  click("CollectAllButton");
  EXPECT_EQ(coins(), 300);
  EXPECT_EQ(coinFlights(1), 1) << "gift 1's coins flew with its own claim";
  EXPECT_EQ(coinFlights(2), 1);
  // Long enough for both sequences to finish; neither may pay again at its end.
  run(3.0f);
  EXPECT_EQ(coins(), 300);
  EXPECT_TRUE(stamped(1));
  EXPECT_TRUE(stamped(2));
}

TEST_F(ChallangesTest, ANewVisitOffersCollectAllAgainButPaysOnlyGiftsReachedSince) {
  visit(29);
  openAt(1);
  click("CollectAllButton");
  run(2.0f);
  ASSERT_EQ(coins(), 300);

  // the same kills: everything is paid already
  Challanges& again = visit();
  EXPECT_EQ(SavedState::GetInt("ClaimedAll", -1), 0);
  EXPECT_EQ(again.ClaimedAll, 0);
  for (int g : {1, 2}) {
    SCOPED_TRACE(g);
    EXPECT_FALSE(giftInteractable(g));
    // Gifts paid earlier have to look claimed from the first frame, without the delays of a fresh
    // claim.
    EXPECT_FALSE(rewardShown(g));
    EXPECT_EQ(progressPicture(g), "star");
  }
  openAt(1);
  EXPECT_TRUE(stamped(1));
  EXPECT_TRUE(stamped(2));
  click("CollectAllButton");
  run(2.0f);
  EXPECT_EQ(coins(), 300);
  EXPECT_EQ(coinFlights(1), 0);
  EXPECT_EQ(SavedState::GetInt("ClaimedAll"), 1);

  // kills made in a level since: only challenge 3's gift is new
  visit(35);
  openAt(1);
  click("CollectAllButton");
  run(2.0f);
  EXPECT_EQ(coins(), 600);
  EXPECT_EQ(coinFlights(1), 0);
  EXPECT_EQ(coinFlights(3), 1);
}

TEST_F(ChallangesTest, ThePageButtonSwitchesBetweenTheTwoPagesAndClosingReturnsToTheFirst) {
  visit();
  openAt(1);
  EXPECT_TRUE(shown("ChallangesPage1"));
  EXPECT_FALSE(shown("ChallangesPage2"));
  click("NextChallangesButton");
  EXPECT_FALSE(shown("ChallangesPage1"));
  EXPECT_TRUE(shown("Gift5Button"));
  click("NextChallangesButton");
  EXPECT_TRUE(shown("Gift1Button"));
  EXPECT_FALSE(shown("ChallangesPage2"));

  // Closes the board while the second page is up, so the reopening below can show that the page
  // choice is not kept.
  click("NextChallangesButton");
  click("CloseChallangesButton");
  run(0.5f);
  EXPECT_FALSE(shown("ChallangesPanel"));
  openAt(1);
  EXPECT_TRUE(shown("ChallangesPage1"));
  EXPECT_FALSE(shown("ChallangesPage2"));
}

TEST_F(ChallangesTest, OpeningDimsTheScreenAndBringsTheSideBarsLaterClosingSendsAllAway) {
  SavedState::SetInt("coins", 1234);
  visit(77);
  EXPECT_EQ(object("CoinsSideBarText").getComponent<engine::Text>()->text(), "1234");
  EXPECT_EQ(object("KillsSideBarText").getComponent<engine::Text>()->text(), "77");
  run(kFadeIn);
  click("ChallangesButton");
  EXPECT_EQ(plays("aClip_CloseOpenUI_SOUND"), 1u);
  world.step(kDt);
  EXPECT_TRUE(shown("ChallangesPanel"));
  EXPECT_TRUE(shown("ChallangesDim"));
  // The side bars come in well after the board: nothing at about 2.3 s, both triggers by 2.5 s.
  run(2.3f);
  EXPECT_EQ(animator("KillsSideBar").triggerSetCount("showKills"), 0);
  EXPECT_FALSE(shown("CoinsSideBarStrip"));
  run(0.2f);
  EXPECT_EQ(animator("KillsSideBar").triggerSetCount("showKills"), 1);
  EXPECT_EQ(animator("CoinsSideBar").triggerSetCount("showCoins"), 1);
  // The trigger is set in one frame and the strips are checked after the next, which gives the
  // animators a step to act on it.
  world.step(kDt);
  EXPECT_TRUE(shown("CoinsSideBarStrip"));
  EXPECT_TRUE(shown("KillsSideBarStrip"));

  click("CloseChallangesButton");
  EXPECT_EQ(animator("KillsSideBar").triggerSetCount("exitKills"), 1);
  EXPECT_EQ(animator("CoinsSideBar").triggerSetCount("exitCoins"), 1);
  EXPECT_EQ(animator("ChallangesDarken").triggerSetCount("lighten"), 1);
  EXPECT_EQ(animator("ChallangesBoard").triggerSetCount("closeUI"), 1);
  EXPECT_EQ(plays("aClip_CloseOpenUI_SOUND"), 2u);
  // The triggers above are set at once, but the panel, the dimming and the strips need the closing
  // animations to run before they are off.
  run(0.5f);
  EXPECT_FALSE(shown("ChallangesPanel"));
  EXPECT_FALSE(shown("ChallangesDim"));
  EXPECT_FALSE(shown("CoinsSideBarStrip"));
  EXPECT_FALSE(shown("KillsSideBarStrip"));
  EXPECT_TRUE(shown("Level1Button"));
}

}  // namespace
