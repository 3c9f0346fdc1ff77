/*
 * Checks the chest's emerald rolls, its purchase and the small card helpers on a scene built by
 * the rewards rig. A picture taken from the chest's list decides which emerald is given; the roll
 * goes to the saved store and a running total, while the card texts show that single roll. Buying
 * makes the roll in advance, and the next card flight shows it instead of rolling again. Loops
 * that build several chests clear the scene between them.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/rewards/reward_cards.h"
#include "rewards_rig.h"

namespace {

using engine::SavedState;
using rewards_test::RewardsTest;

// One picture with everything its roll must touch: the name on the card, the saved key, the
// inclusive bounds and the chest's own running total.
struct Roll {
  const char* picture;
  const char* shown;
  const char* key;
  int min, max;
  // A pointer to member, so one loop can read a different counter for each row through
  // chest.*roll.total.
  int game::Chest::*total;
};

const std::vector<Roll> kChestRolls = {
    {"emerald", "Golden Emerald", "EmeraldGold", 1, 3, &game::Chest::goldenCount},
    {"emerald1", "Red Emerald", "EmeraldRed", 10, 29, &game::Chest::redCount},
    {"emerald2", "Purple-Rose Emerald", "EmeraldPurple", 3, 6, &game::Chest::roseCount},
    {"emerald3", "Green Emerald", "EmeraldGreen", 3, 6, &game::Chest::greenCount},
    {"emerald4", "Blue Emerald", "EmeraldBlue", 4, 6, &game::Chest::blueCount},
};

TEST_F(RewardsTest, EachChestPictureGivesItsSmallerEmeraldAmountAndLogsStoreAndTotal) {
  for (const Roll& roll : kChestRolls) {
    SCOPED_TRACE(roll.picture);
    SavedState::OpenInMemory();
    // Starting the store at 100 keeps it apart from the running total; after rolls worth 15 the
    // log must read 115, three blanks, 15.
    SavedState::SetInt(roll.key, 100);
    game::Chest& chest = makeChest({roll.picture});
    step();
    int lowest = 1 << 30, highest = -1, sum = 0;
    // The widest range, red from 10 to 29, has 20 values, so 2000 even rolls would hit each about
    // a hundred times. That lets the test demand both ends exactly and not merely stay within
    // them.
    for (int i = 0; i < 2000; ++i) {
      const int before = SavedState::GetInt(roll.key);
      chest.FlyChestFly();
      // The amount is taken from the change in the store, so the card text is checked against what
      // was really given.
      const int drawn = SavedState::GetInt(roll.key) - before;
      lowest = std::min(lowest, drawn);
      highest = std::max(highest, drawn);
      sum += drawn;
      ASSERT_EQ(text("EmeraldAmount"), "x " + std::to_string(drawn));
    }
    EXPECT_EQ(lowest, roll.min);
    EXPECT_EQ(highest, roll.max);
    EXPECT_EQ(chest.*roll.total, sum);
    EXPECT_EQ(text("EmeraldName"), roll.shown);
    EXPECT_EQ(picture("ChestReward"), roll.picture);
    EXPECT_EQ(picture("ChestCardReward"), roll.picture);
    EXPECT_EQ(world.log().count(std::to_string(100 + sum) + "   " + std::to_string(sum)), 1u)
        << "the last roll logs the stored value, three blanks and the running total";
    clearScene();
  }
}

TEST_F(RewardsTest, TwoRedChestRollsAddUpInTheStoreAndEachCardShowsItsOwnAmount) {
  game::Chest& chest = makeChest({"emerald1"});
  step();
  chest.FlyChestFly();
  // Read before the second roll, which overwrites the card text. If the rolls were 12 and 20, the
  // cards would show x 12 and then x 20, and the store and redCount would both end at 32.
  const std::string first = text("EmeraldAmount");
  const int afterFirst = SavedState::GetInt("EmeraldRed");
  chest.FlyCardMenuFly();
  const int second = SavedState::GetInt("EmeraldRed") - afterFirst;
  EXPECT_EQ(first, "x " + std::to_string(afterFirst));
  EXPECT_EQ(text("EmeraldAmount"), "x " + std::to_string(second));
  EXPECT_EQ(chest.redCount, afterFirst + second);
  EXPECT_EQ(triggers("ChestCard", "goCard"), 1);
  EXPECT_EQ(triggers("ChestCard", "FlyCard"), 1);
}

// Bought, the chest takes its price and puts its emeralds in the store in the
// same call, before any frame (and so any save) can come between; the card
// shows that very roll when it flies in, and rolls nothing more.
TEST_F(RewardsTest, ABoughtChestIsPaidAndFilledAtOnceAndItsCardShowsThatRoll) {
  struct Case {
    int coins;
    bool bought;
  };
  // One coin short is refused, the exact price leaves 0, and 1200 leaves 650.
  for (const Case& c : {Case{549, false}, Case{550, true}, Case{1200, true}}) {
    SCOPED_TRACE(c.coins);
    SavedState::OpenInMemory();
    SavedState::SetInt("coins", c.coins);
    game::Chest& chest = makeChest({"emerald1"});
    step();
    EXPECT_EQ(chest.Buy(550), c.bought);
    EXPECT_EQ(SavedState::GetInt("coins"), c.bought ? c.coins - 550 : c.coins);
    // Read before the card flies, so the emeralds must already be stored by the purchase itself.
    const int red = SavedState::GetInt("EmeraldRed");
    if (!c.bought) {
      // A refused purchase must not even create the key, which a GetInt of 0 would not reveal.
      EXPECT_FALSE(SavedState::HasKey("EmeraldRed"));
      clearScene();
      continue;
    }
    EXPECT_GE(red, 10);
    EXPECT_LE(red, 29);
    EXPECT_EQ(text("EmeraldAmount"), "") << "the card is filled when it flies in";
    chest.FlyChestFly();
    EXPECT_EQ(text("EmeraldAmount"), "x " + std::to_string(red));
    EXPECT_EQ(text("EmeraldName"), "Red Emerald");
    EXPECT_EQ(SavedState::GetInt("EmeraldRed"), red) << "the card's roll was the one bought";
    EXPECT_EQ(SavedState::GetInt("coins"), c.coins - 550);
    clearScene();
  }
}

// With an empty picture list the purchase is refused before any coins are taken, however many
// there are.
TEST_F(RewardsTest, AChestWithNothingToRollIsNotSold) {
  SavedState::SetInt("coins", 5000);
  game::Chest& chest = makeChest({});
  EXPECT_FALSE(chest.Buy(550));
  EXPECT_EQ(SavedState::GetInt("coins"), 5000);
}

TEST_F(RewardsTest, ChestPicturesThatGiveNothingKeepThePreviousCardTexts) {
  game::Chest& chest = makeChest({"gem"});
  step();
  chest.FlyChestFly();
  EXPECT_EQ(text("EmeraldName"), "") << "nothing rolled before";
  EXPECT_EQ(text("EmeraldAmount"), "x ");
  // A real roll fills the card, so the loop below can tell texts that were kept from texts that
  // were never set.
  chest.allEmeralds = {"emerald"};
  chest.FlyChestFly();
  const std::string name = text("EmeraldName"), amount = text("EmeraldAmount");
  const int gold = SavedState::GetInt("EmeraldGold");
  for (const char* nothing : {"gem", "coins"}) {
    SCOPED_TRACE(nothing);
    chest.allEmeralds = {nothing};
    chest.FlyChestFly();
    EXPECT_EQ(text("EmeraldName"), name);
    EXPECT_EQ(text("EmeraldAmount"), amount);
    EXPECT_EQ(picture("ChestReward"), nothing) << "the picture itself is still shown";
  }
  EXPECT_EQ(SavedState::GetInt("EmeraldGold"), gold);
  EXPECT_FALSE(SavedState::HasKey("coins")) << "the chest never gives coins";
}

TEST_F(RewardsTest, ACardWithoutAnimatorStillRolls) {
  game::Chest& chest = makeChest({"emerald4"});
  // The card object is gone before the first frame, so the chest starts without its animator. The
  // roll must be stored all the same, and blue gives at least 4.
  world.destroyNow(object("ChestCard"));
  step();
  chest.FlyChestFly();
  EXPECT_GE(SavedState::GetInt("EmeraldBlue"), 4);
}

TEST_F(RewardsTest, CardHelpersSetTheirTriggersByOperationName) {
  auto animated = [&](const char* name) {
    return world.createObject(name)
        .addComponent<engine::Animator>(rewards_test::countingAnimator())
        .refAs<engine::Animator>();
  };
  // The scope stays open while the components get their references and is closed before the first
  // step.
  auto scope = std::make_unique<engine::World::BuildScope>(world);
  auto& helpers = world.createObject("Helpers");
  auto& gift = helpers.addComponent<game::giftCard>();
  gift.anime_GiftCard = animated("GiftCardAnim");
  gift.aSource_closeGiftCard = helpers.addComponent<engine::AudioSource>().refAs<engine::AudioSource>();
  gift.aClip_closeGiftCard = "aClip_CloseGiftCard";
  auto& reward = helpers.addComponent<game::rewardCardGift>();
  reward.anime_reward = animated("RewardAnim");
  reward.anime_rewardCard = animated("RewardCardAnim");
  helpers.addComponent<game::multiplySliderManager>().addOnsAnimator = animated("AddOnsAnim");
  scope.reset();
  step();

  struct Case {
    const char* operation;
    const char* animator;
    const char* trigger;
  };
  const std::vector<Case> cases = {
      {"byebyeGiftCard", "GiftCardAnim", "byebyeGiftCard"},
      {"RevealReward", "RewardAnim", "revealReward"},
      {"RevealRewardCard", "RewardCardAnim", "revealRewardCard"},
      {"goodbyeRewardCard", "RewardCardAnim", "goodbyeRewardCard"},
      {"ActivateAnimator", "AddOnsAnim", "addOns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    bool handled = false;
    // The operation is offered to each component on the object, as its owner is not known here.
    // The call stands before the || so that an earlier success cannot short-circuit it.
    for (engine::Component* component : helpers.getComponents<engine::Component>())
      handled = component->onMessage(c.operation) || handled;
    EXPECT_TRUE(handled);
    EXPECT_EQ(triggers(c.animator, c.trigger), 1);
  }
  // Five operations ran, and only the closing of the gift card may have played this sound.
  EXPECT_EQ(engine::AudioMixer::of(world).playCount("aClip_CloseGiftCard", "Helpers"), 1u);
}

}  // namespace
