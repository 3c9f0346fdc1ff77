/*
 * Raises the stored kill total in a running level and checks which challenges complete, which
 * banners play and what is kept in the store. Two keys per challenge carry the state: one for
 * completion, one for the banner having been shown. Tests usually set a total with kills(), which
 * also runs a frame, then compare the keys with the banner trigger count and the number text. Keys
 * that must be there from the beginning are stored before start().
 */
#include <string>
#include <vector>

#include "score_hud_world.h"

namespace {

using engine::SavedState;
using results_test::ScoreHudWorld;

struct Challange {
  int threshold;
  const char* completionKey;
  const char* bannerKey;
};

// Thresholds rise from entry to entry, and the position plus one is the challenge's number. The
// first test relies on both: 19 kills, one short of the second threshold, must not fall below the
// first one's 10.
const std::vector<Challange> kChallanges = {
    {10, "challangeOne_complete", "Challange_1_Animated"},    {20, "challangeTwo_complete", "Challange_2_Animated"},
    {30, "challangeThree_complete", "Challange_3_Animated"},  {50, "challangeFour_complete", "Challange_4_Animated"},
    {70, "challangeFive_complete", "Challange_5_Animated"},   {100, "challangeSix_complete", "Challange_6_Animated"},
    {200, "challangeSeven_complete", "Challange_7_Animated"}, {500, "challangeEight_complete", "Challange_8_Animated"},
};

class ChallangeBannerTest : public ScoreHudWorld {
 protected:
  // The count adds up over the scene's life, so tests compare it with a running total.
  int banners() { return animator("ChallangeBanner").triggerSetCount("showChallangeCompleted"); }
  std::string number() { return text("ChallangeNumber").text(); }
  /// The firework copies alive now, in spawn order.
  std::vector<engine::Object*> fireworks() {
    std::vector<engine::Object*> found;
    // The copies carry no tag of their own, so the name picks them out. Those already marked for
    // removal are skipped, as they may still be listed.
    for (engine::Object* o : world.findAllWithTag("Untagged"))
      if (o->name() == "FireWorks" && !o->removalPending()) found.push_back(o);
    return found;
  }
  // Sets the total rather than adding to it, then gives the banner code one frame to see it.
  void kills(int total) {
    SavedState::SetInt("totalKills", total);
    step();
  }
};

TEST_F(ChallangeBannerTest, EachChallangeCompletesAtItsThresholdWithItsKeysAndLine) {
  start();
  int shown = 0;
  for (std::size_t i = 0; i < kChallanges.size(); ++i) {
    const Challange& c = kChallanges[i];
    const int n = static_cast<int>(i) + 1;
    SCOPED_TRACE(c.completionKey);
    // For the first entry 9 kills leave key and banner count at 0; the tenth sets both keys to 1,
    // plays one banner and shows "1".
    kills(c.threshold - 1);
    EXPECT_EQ(SavedState::GetInt(c.completionKey), 0) << "one short of the threshold";
    EXPECT_EQ(banners(), shown);
    kills(c.threshold);
    EXPECT_EQ(SavedState::GetInt(c.completionKey), 1);
    EXPECT_EQ(SavedState::GetInt(c.bannerKey), 1);
    EXPECT_EQ(banners(), ++shown);
    EXPECT_EQ(number(), std::to_string(n));
    EXPECT_EQ(world.log().count("Challange " + std::to_string(n) + " complete!1"), 1u);
  }
  // Every threshold is passed again here, yet the count stays at 8 because the keys are already
  // set.
  kills(1000);
  EXPECT_EQ(banners(), 8) << "each banner once";
}

TEST_F(ChallangeBannerTest, SeveralChallangesCompleteInOneFrameAndTheTextShowsTheHighest) {
  // 35 is past 10, 20 and 30 but short of 50, so three challenges are due at once when the level
  // starts.
  SavedState::SetInt("totalKills", 35);
  start();
  EXPECT_EQ(banners(), 3);
  EXPECT_EQ(number(), "3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SavedState::GetInt(kChallanges[i].completionKey), 1);
  EXPECT_EQ(SavedState::GetInt(kChallanges[3].completionKey), 0);
}

TEST_F(ChallangeBannerTest, TheBannerShowsOnceForTheLifeOfTheInstallation) {
  struct Case {
    const char* name;
    int completed, animated;
    bool completes, banner;
  };
  const std::vector<Case> cases = {
      {"fresh", 0, 0, true, true},
      // completed elsewhere (the challenge board) before the banner ran: no banner
      {"completed elsewhere", 1, 0, false, false},
      // the banner key alone set: the challenge completes silently
      {"banner already shown", 0, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedState::OpenInMemory();
    SavedState::SetInt("challangeOne_complete", c.completed);
    SavedState::SetInt("Challange_1_Animated", c.animated);
    SavedState::SetInt("totalKills", 10);
    start();
    EXPECT_EQ(SavedState::GetInt("challangeOne_complete"), 1);
    // The number text tells whether this level did the completing: the completion key reads 1 in
    // all three cases, including the one where it was set beforehand.
    EXPECT_EQ(number() == "1", c.completes);
    EXPECT_EQ(banners(), c.banner ? 1 : 0);
    // The field ends at 1 when it was loaded as 1 or the banner has just played; for the challenge
    // completed elsewhere it stays 0.
    EXPECT_EQ(challanges().Challange_1_Animated, c.animated || c.banner ? 1 : 0);
  }
}

TEST_F(ChallangeBannerTest, TheFirstVisitWritesTheBannerKeysAndLaterOnesLoadThem) {
  start();
  for (const Challange& c : kChallanges) {
    EXPECT_TRUE(SavedState::HasKey(c.bannerKey)) << c.bannerKey;
    // The default of -1 shows that the zero was really written and is not a fallback.
    EXPECT_EQ(SavedState::GetInt(c.bannerKey, -1), 0);
  }
  SavedState::SetInt("challangeOne_complete", 0);  // the board has been: the block exists
  SavedState::SetInt("Challange_5_Animated", 1);
  // Entry 5 must come back as 1 and entry 4 as 0, which shows the second visit reads the keys
  // instead of writing zeros over them.
  start("Level2");
  EXPECT_EQ(challanges().Challange_5_Animated, 1);
  EXPECT_EQ(challanges().Challange_4_Animated, 0);
}

TEST_F(ChallangeBannerTest, TheBannersAnimationSetsOffTwoUprightFireworksThatBurnOut) {
  start();
  kills(10);
  step(12);  // the banner's pop-in calls playFX_challangeDone
  std::vector<engine::Object*> copies = fireworks();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->transform().position(), object("FireWorksLeft").transform().position());
  EXPECT_EQ(copies[1]->transform().position(), object("FireWorksRight").transform().position());
  // glm::quat takes w first, so this is the identity: the copies stand unrotated.
  for (engine::Object* copy : copies) EXPECT_EQ(copy->transform().rotation(), glm::quat(1, 0, 0, 0));
  // Dividing by the frame length turns the duration into frames; the cast drops any fraction, and
  // two extra frames make up for it.
  step(static_cast<int>(challanges().duration / results_test::kFrame) + 2);
  EXPECT_TRUE(fireworks().empty());
}

}  // namespace
