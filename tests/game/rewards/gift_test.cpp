/*
 * Covers the gift's random rewards, its opening and card, and the clock that sets the wait between
 * two gifts. Opening records the time, locks the button and rolls; the roll picks a picture, which
 * decides the reward, the saved key and the card texts. The clock functions are tested on their
 * own with fixed times, since they need no world. Time is held in whole ticks as unsigned 64-bit
 * numbers and stored as decimal text.
 */
#include <string>
#include <vector>

#include "game/menus/handle_main_menu.h"
#include "game/rewards/gift_clock.h"
#include "rewards_rig.h"

namespace {

using engine::SavedState;
using rewards_test::RewardsTest;

// Ties a gift picture to its card name, saved key, inclusive bounds and running total, the last as
// a pointer to a member of Gift.
struct Roll {
  const char* picture;
  const char* shown;
  const char* key;
  int min, max;
  int game::Gift::*total;
};

// The coins row adds to the same saved key that holds the player's money, whereas each emerald has
// a key of its own.
const std::vector<Roll> kGiftRolls = {
    {"emerald", "Golden Emerald", "EmeraldGold", 4, 11, &game::Gift::goldenCount},
    {"emerald1", "Red Emerald", "EmeraldRed", 20, 47, &game::Gift::redCount},
    {"emerald2", "Purple-Rose Emerald", "EmeraldPurple", 8, 15, &game::Gift::roseCount},
    {"emerald3", "Green Emerald", "EmeraldGreen", 10, 28, &game::Gift::greenCount},
    {"emerald4", "Blue Emerald", "EmeraldBlue", 10, 21, &game::Gift::blueCount},
    {"coins", "Coins", "coins", 50, 349, &game::Gift::coins},
};

TEST_F(RewardsTest, EachGiftPictureGivesItsRewardWithinItsBoundsBothIncluded) {
  for (const Roll& roll : kGiftRolls) {
    SCOPED_TRACE(roll.picture);
    SavedState::OpenInMemory();
    game::Gift& gift = makeGift({roll.picture});
    step();
    int lowest = 1 << 30, highest = -1, sum = 0;
    // Coins have the widest range, 50 to 349 or 300 values, so 3000 even rolls give about ten of
    // each. Fewer rolls would make it more likely to miss an end that the checks below require.
    for (int i = 0; i < 3000; ++i) {
      const int before = SavedState::GetInt(roll.key);
      gift.ManageRewardSystem();
      const int drawn = SavedState::GetInt(roll.key) - before;
      lowest = std::min(lowest, drawn);
      highest = std::max(highest, drawn);
      sum += drawn;
      ASSERT_EQ(text("ItemAmount"), "x " + std::to_string(drawn));
    }
    EXPECT_EQ(lowest, roll.min);
    EXPECT_EQ(highest, roll.max);
    EXPECT_EQ(gift.*roll.total, sum) << "the running total is everything handed out";
    EXPECT_EQ(text("ItemName"), roll.shown);
    EXPECT_EQ(picture("RewardImg"), roll.picture);
    EXPECT_EQ(picture("RewardCardImg"), roll.picture);
    clearScene();
  }
}

TEST_F(RewardsTest, ACoinRollHalvesTheCardPictureAndItStaysHalvedAfterAnEmeraldRoll) {
  game::Gift& gift = makeGift({"coins"});
  step();
  // Taken before any roll, because the coin roll changes the scale of the same object.
  const glm::vec3 full = object("RewardCardImg").transform().localScale();
  gift.ManageRewardSystem();
  EXPECT_EQ(object("RewardCardImg").transform().localScale(), glm::vec3(0.5f));
  EXPECT_EQ(full, glm::vec3(1.0f)) << "an emerald card keeps its own size";
  // The emerald roll changes the picture but does not restore the size, so the scale stays at 0.5.
  gift.rewardImages = {"emerald3"};
  gift.ManageRewardSystem();
  EXPECT_EQ(object("RewardCardImg").transform().localScale(), glm::vec3(0.5f));
  EXPECT_EQ(picture("RewardCardImg"), "emerald3");
}

// A picture with no matching reward leaves the store without new keys and the name empty, and the
// amount shows only its prefix.
TEST_F(RewardsTest, AnUnknownGiftPictureGivesNothingButIsShown) {
  game::Gift& gift = makeGift({"gem"});
  step();
  gift.ManageRewardSystem();
  EXPECT_FALSE(SavedState::HasKey("coins"));
  EXPECT_FALSE(SavedState::HasKey("EmeraldGold"));
  EXPECT_EQ(picture("RewardImg"), "gem");
  EXPECT_EQ(text("ItemName"), "");
  EXPECT_EQ(text("ItemAmount"), "x ");
}

TEST_F(RewardsTest, TheSameSeedRollsTheSamePicturesAndAmounts) {
  // Each call opens a fresh store and its own world, so the seed is the only thing that differs
  // between runs. Twenty rolls are joined into one string, which makes a chance match between two
  // seeds very unlikely.
  auto rolls = [](std::uint64_t seed) {
    engine::SavedState::OpenInMemory();
    engine::World world{nullptr, engine::World::Options{.seed = seed, .echoLog = false}};
    game::Gift* built = nullptr;
    {
      engine::World::BuildScope scope(world);
      built = &world.createObject("Gift").addComponent<game::Gift>();
    }
    game::Gift& gift = *built;
    gift.rewardImages = {"emerald", "emerald1", "emerald2", "emerald3", "emerald4", "coins"};
    std::string seen;
    for (int i = 0; i < 20; ++i) {
      gift.ManageRewardSystem();
      seen += gift.rewardNameSprite + ":" + gift.rewardAmount + " ";
    }
    return seen;
  };
  EXPECT_EQ(rolls(11), rolls(11));
  EXPECT_NE(rolls(11), rolls(12));
}

TEST_F(RewardsTest, OpeningTheGiftStoresTheTimeLocksTheButtonSoundsAndRolls) {
  game::Gift& gift = makeGift({"emerald1"});
  step();
  // The extra 123 ticks check that no digit is lost: doubles of this size lie 128 apart, so a
  // detour through floating point would change the number.
  clock().set(638397072000000000ULL + 123);
  gift.OpenGift();
  EXPECT_EQ(triggers("GiftBox", "openGift"), 1);
  EXPECT_EQ(game::HandleMainMenu::lastChestOpen, 638397072000000123ULL);
  EXPECT_EQ(SavedState::GetString("LastChestOpen"), "638397072000000123");
  EXPECT_FALSE(object("GiftButton").getComponent<engine::Button>()->interactable());
  EXPECT_EQ(engine::AudioMixer::of(world).playCount("aClip_OpenGift", "GiftSounds"), 1u);
  EXPECT_GT(SavedState::GetInt("EmeraldRed"), 0);
}

// Without the box, opening stops before it has any effect: no time is stored, nothing is rolled
// and the button stays usable, so no wait begins for a gift that was not given.
TEST_F(RewardsTest, AGiftWithoutItsBoxDoesNotOpenAtAll) {
  game::Gift& gift = makeGift({"coins"}, /*withBox=*/false);
  step();
  gift.OpenGift();
  EXPECT_FALSE(SavedState::HasKey("LastChestOpen"));
  EXPECT_EQ(game::HandleMainMenu::lastChestOpen, 0u);
  EXPECT_FALSE(SavedState::HasKey("coins"));
  EXPECT_TRUE(object("GiftButton").getComponent<engine::Button>()->interactable());
}

TEST_F(RewardsTest, TheGiftCardShowsAndClosesWithItsSoundsOnItsOwnController) {
  game::Gift& gift = makeGift({"coins"});
  // Set to true on purpose before the first frame, so that the check after the step proves it was
  // cleared.
  gift.open_state_GiftCard = true;
  step();
  EXPECT_FALSE(gift.open_state_GiftCard) << "cleared at scene start";
  // Sent by name, the way an animation or button would call it, which also checks that the
  // component knows this operation.
  EXPECT_TRUE(world.findComponent<game::Gift>()->onMessage("ShowGiftCard"));
  EXPECT_TRUE(gift.open_state_GiftCard);
  EXPECT_EQ(triggers("GiftCard", "ShowGiftCard"), 1);
  gift.CloseGiftCard();
  EXPECT_FALSE(gift.open_state_GiftCard);
  EXPECT_EQ(triggers("GiftCard", "byebyeGiftCard"), 1);
  const auto& mixer = engine::AudioMixer::of(world);
  EXPECT_EQ(mixer.playCount("aClip_ShowGiftCard"), 1u);
  EXPECT_EQ(mixer.playCount("aClip_CloseGiftCard"), 1u);
}

// ----- the waiting time between two gifts -----

constexpr std::uint64_t kOpened = 638397072000000000ULL;
// Ten thousand ticks to the millisecond, so a tick is 100 nanoseconds and the 5000 ms wait used
// below is 50 million ticks.
constexpr std::uint64_t kTicksPerMs = 10000;

// One moment relative to the opening, with the expected state; countdown is null where the gift is
// ready and no text is compared.
struct Wait {
  const char* name;
  std::int64_t offsetTicks;  // now − opening
  bool ready;
  const char* countdown;
};

// Only whole milliseconds count, and the wait must be exceeded. One tick short of 5001 ms still
// counts as 5000, leaving exactly 0 and not ready; at 5001 ms the rest is negative and the gift
// opens. A clock set back shows the full 5 seconds, even when it is off by a year.
TEST(GiftClock, ReadinessAndCountdownAtTheEdgesOfTheWait) {
  const std::vector<Wait> cases = {
      {"just opened", 0, false, "0h 00m 05s"},
      {"4.9 s ago", 4900 * kTicksPerMs, false, "0h 00m 00s"},
      {"exactly the wait", 5000 * kTicksPerMs, false, "0h 00m 00s"},
      {"a tick short of a millisecond more", 5001 * kTicksPerMs - 1, false, "0h 00m 00s"},
      {"5001 ms ago", 5001 * kTicksPerMs, true, nullptr},
      {"clock set back a second", -static_cast<std::int64_t>(1000 * kTicksPerMs), false, "0h 00m 05s"},
      {"clock set back a year", -static_cast<std::int64_t>(365LL * 86400 * 1000 * kTicksPerMs), false, "0h 00m 05s"},
  };
  for (const Wait& c : cases) {
    SCOPED_TRACE(c.name);
    // A negative offset wraps when converted to unsigned, and the addition wraps back, so the sum
    // is the correct earlier time.
    const std::uint64_t now = kOpened + static_cast<std::uint64_t>(c.offsetTicks);
    const float left = game::giftSecondsLeft(now, kOpened, 5000);
    EXPECT_EQ(left < 0.0f, c.ready);
    if (c.countdown) {
      EXPECT_EQ(game::giftCountdownText(left), c.countdown);
    }
  }
}

// For 3725.4 seconds, one hour leaves 125.4, two minutes leave 5.4, and that rounds to 05. Minutes
// and seconds are padded to two digits, hours are not.
TEST(GiftClock, CountdownTextSplitsHoursMinutesAndRoundedSeconds) {
  const std::vector<std::pair<float, const char*>> cases = {
      {245.0f, "0h 04m 05s"},
      {3725.4f, "1h 02m 05s"},
      {86399.0f, "23h 59m 59s"},
      // the seconds are rounded, not cut: a remainder from half a second up shows the next one
      {245.6f, "0h 04m 06s"},
      {245.4f, "0h 04m 05s"},
      {0.6f, "0h 00m 01s"},
      {0.4f, "0h 00m 00s"},
      {3600.7f, "1h 00m 01s"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(game::giftCountdownText(seconds), text) << seconds;
}

// The whole text must be digits: 12abc gives 0 and not 12, and a sign or a leading blank is
// refused too. Zero is also what lastChestOpen holds when no gift was opened.
TEST(GiftClock, AStoredOpeningThatIsNotADecimalNumberCountsAsZero) {
  const std::vector<std::pair<const char*, std::uint64_t>> cases = {
      {"", 0}, {"638397072000000123", 638397072000000123ULL}, {"soon", 0}, {"12abc", 0}, {"-5", 0}, {" 7", 0}};
  for (const auto& [stored, value] : cases) EXPECT_EQ(game::parseLastChestOpen(stored), value) << stored;
}

}  // namespace
