/*
 * Exercises buying, upgrading and selecting characters through loaded shop scenes. A test seeds
 * saved values, opens a scene, calls the shop as a button would, and reads back the store, sounds,
 * log lines and on-screen texts. Purchases spend purses held by other shops, red emeralds in
 * ManagerForShop and coins in WeaponShop, so those objects have to be alive for a purchase to
 * succeed. The store changes during the call itself, while the tests step a frame before they look
 * at texts, padlocks and buttons. Loops over cases open a new store and restart, because saved
 * values and shop objects would otherwise carry over.
 */
#include "game/shop/character_shop.h"

#include <gtest/gtest.h>

#include <string>

#include "shop_rig.h"

namespace shop_test {
namespace {

using game::CharacterShop;

class CharacterShopTest : public ShopTest {};

TEST_F(CharacterShopTest, AFirstRunWritesTheStartingCharacters) {
  open(kCharacterShop);
  // With nothing saved, opening the scene must write the whole block. Availability is a bit mask
  // with bit 0 for the soldier, so 1 means that only he is owned.
  const std::pair<const char*, int> expected[] = {
      {"characterIndex", 0}, {"characterAvailability", 1}, {"levelSoldier", 1}, {"levelCyborg", 1},  {"levelChan", 1},
      {"powerSoldier", 10},  {"powerCyborg", 60},          {"powerChan", 100},  {"cyborgBought", 0}, {"chanBought", 0},
      {"UPGsoldier", 5000},  {"UPGcyborg", 120},           {"UPGchan", 250},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
  EXPECT_EQ(text("SoldierLevel"), "lvl 1");
  EXPECT_EQ(text("CyborgPower"), "60");
  EXPECT_EQ(text("ChanPower"), "100");
  EXPECT_TRUE(shown("CyborgPadlock"));
  EXPECT_TRUE(shown("ChanPadlock"));
  EXPECT_TRUE(on("SoldierToggle"));
  EXPECT_EQ(checkAlpha("SoldierCheck"), 1.0f);
  EXPECT_EQ(checkAlpha("CyborgCheck"), 0.0f);
  EXPECT_FALSE(logged("lets gooo  cyborg"));
}

// A store that already holds part of the block takes other fallbacks for missing powers than a
// first run does: 55 instead of 60 for the cyborg and 99 instead of 100 for Chan. The soldier's 10
// is the same either way.
TEST_F(CharacterShopTest, AnExistingBlockWithoutThePowersReadsFiftyFiveAndNinetyNine) {
  store("characterIndex", 0);
  store("levelCyborg", 4);
  open(kCharacterShop);
  EXPECT_EQ(characterShop().powerOfCharacterCyborg, 55);
  EXPECT_EQ(characterShop().powerOfCharacterChan, 99);
  EXPECT_EQ(characterShop().powerOfCharacterSoldierBoy, 10);
  EXPECT_EQ(characterShop().levelOfCharacterCyborg, 4);
  EXPECT_EQ(characterShop().characterAvailability, 1);
  EXPECT_EQ(characterShop().upgradePriceEmeraldRed_Chan, 250);
  // the selection at scene start saved the block as loaded
  EXPECT_EQ(stored("powerCyborg"), 55);
  EXPECT_EQ(stored("powerChan"), 99);
  EXPECT_EQ(text("CyborgPower"), "55");
  EXPECT_EQ(text("CyborgLevel"), "lvl 4");
}

struct Purchase {
  const char* character;
  // A pointer to the member function lets one loop drive both purchases.
  void (CharacterShop::*buy)(int);
  int index;
  const char* boughtKey;
  int red;
  bool bought;
  int redAfter;
};

TEST_F(CharacterShopTest, EachCharacterIsBoughtWithTheLaserShopsRedEmeraldsAtExactlyItsPrice) {
  // The pairs bracket the prices of 500 and 2500: one emerald less is refused and leaves the purse
  // as it was, the exact 500 leaves 0, and 2600 leaves 100.
  const Purchase cases[] = {
      {"Cyborg", &CharacterShop::BuyCharacter_Cyborg, 1, "cyborgBought", 499, false, 499},
      {"Cyborg", &CharacterShop::BuyCharacter_Cyborg, 1, "cyborgBought", 500, true, 0},
      {"Chan", &CharacterShop::BuyCharacter_Chan, 2, "chanBought", 2499, false, 2499},
      {"Chan", &CharacterShop::BuyCharacter_Chan, 2, "chanBought", 2600, true, 100},
  };
  for (const Purchase& c : cases) {
    SCOPED_TRACE(std::string(c.character) + " with " + std::to_string(c.red));
    engine::SavedState::OpenInMemory();
    restart();
    store("CurrentLaser", 0);
    store("LaserAvailability", 1);
    store("EmeraldRed", c.red);
    open(kCharacterShop);
    // Drops the sounds and log lines of opening the scene, so the checks below see those of the
    // purchase only.
    takeSounds();
    world->log().clearCaptured();

    (characterShop().*c.buy)(c.index);
    EXPECT_EQ(takeSounds(), (Sounds{.buy = c.bought, .deny = !c.bought}));
    EXPECT_EQ(logged("Item bought!!"), c.bought);
    EXPECT_EQ(logged("You have no money!"), !c.bought);
    // the laser shop's purse, and the store, change at once
    EXPECT_EQ(game::ManagerForShop::Instance()->emeraldRed, c.redAfter);
    EXPECT_EQ(stored("EmeraldRed"), c.redAfter);
    EXPECT_EQ(stored(c.boughtKey), c.bought ? 1 : 0);
    // The shift binds tighter than the or, so a purchase adds the character's bit to the
    // soldier's: 1 | 2 = 3 for the cyborg, 1 | 4 = 5 for Chan.
    EXPECT_EQ(stored("characterAvailability"), c.bought ? 1 | 1 << c.index : 1);
    EXPECT_EQ(stored("characterIndex"), 0) << "buying does not select";

    step();
    EXPECT_EQ(shown(c.character + std::string("Padlock")), !c.bought);
    EXPECT_EQ(shown("Buy" + std::string(c.character)), !c.bought);
    EXPECT_EQ(shown("Upgrade" + std::string(c.character)), c.bought);
    const std::string buttonsLine = std::string("lets gooo  ") + (c.index == 1 ? "cyborg" : "chan");
    EXPECT_EQ(logged(buttonsLine), c.bought);
  }
}

// One upgrade attempt with the purse it draws on. A refused one expects purseAfter to equal purse
// and powerAfter to be the starting power.
struct Upgrade {
  const char* character;
  void (CharacterShop::*upgrade)();
  const char* purseKey;
  const char* levelKey;
  const char* powerKey;
  int purse;
  bool done;
  int purseAfter;
  int powerAfter;
};

TEST_F(CharacterShopTest, EachUpgradeCostsItsPriceFromItsPurseAndRaisesOnlyItsOwnCharacter) {
  // The soldier costs 5000 coins and gains 10 power, the cyborg 120 red emeralds for 30, and Chan
  // 250 for 50. A purse of 251 therefore leaves 1 and raises Chan from 100 to 150.
  const Upgrade cases[] = {
      {"Soldier", &CharacterShop::UpgradeCharacterSoldierBoy, "coins", "levelSoldier", "powerSoldier", 4999, false,
       4999, 10},
      {"Soldier", &CharacterShop::UpgradeCharacterSoldierBoy, "coins", "levelSoldier", "powerSoldier", 5000, true, 0,
       20},
      {"Cyborg", &CharacterShop::UpgradeCharacterCyborg, "EmeraldRed", "levelCyborg", "powerCyborg", 119, false, 119,
       60},
      {"Cyborg", &CharacterShop::UpgradeCharacterCyborg, "EmeraldRed", "levelCyborg", "powerCyborg", 120, true, 0, 90},
      {"Chan", &CharacterShop::UpgradeCharacterChan, "EmeraldRed", "levelChan", "powerChan", 249, false, 249, 100},
      {"Chan", &CharacterShop::UpgradeCharacterChan, "EmeraldRed", "levelChan", "powerChan", 251, true, 1, 150},
  };
  const char* const powerKeys[] = {"powerSoldier", "powerCyborg", "powerChan"};
  const int startPower[] = {10, 60, 100};
  for (const Upgrade& c : cases) {
    SCOPED_TRACE(std::string(c.character) + " with " + std::to_string(c.purse));
    engine::SavedState::OpenInMemory();
    restart();
    store(c.purseKey, c.purse);
    open(kCharacterShop);
    takeSounds();
    world->log().clearCaptured();

    (characterShop().*c.upgrade)();
    EXPECT_EQ(takeSounds(), (Sounds{.buy = c.done, .deny = !c.done}));
    EXPECT_EQ(logged("Item bought!!"), c.done);
    EXPECT_EQ(logged("You have no money!!"), !c.done);
    EXPECT_EQ(stored(c.purseKey), c.purseAfter);
    EXPECT_EQ(stored(c.levelKey), c.done ? 2 : 1);
    // All three powers are read, not just the upgraded one, so a change that spills over to
    // another character shows up. Building a std::string makes the key comparison go by content
    // and not by pointer.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(stored(powerKeys[k]), powerKeys[k] == std::string(c.powerKey) ? c.powerAfter : startPower[k])
          << powerKeys[k];

    step();
    EXPECT_EQ(text(c.character + std::string("Level")), c.done ? "lvl 2" : "lvl 1");
    EXPECT_EQ(text(c.character + std::string("Power")), std::to_string(c.powerAfter));
  }
  EXPECT_EQ(game::WeaponShop::Instance()->coins, 0) << "the last soldier upgrade left no coins";
}

TEST_F(CharacterShopTest, AtMostOnePriceTextIsRefreshedTheFirstThatApplies) {
  // The text "scene" marks a price the shop has not touched. The order is soldier above level 1,
  // then cyborg bought, then Chan bought, and the first match ends it: with 2, 1, 1 only the
  // soldier's price is refreshed although both others are owned.
  const struct {
    int soldierLevel, cyborgBought, chanBought;
    const char *soldier, *cyborg, *chan;
  } cases[] = {
      {1, 0, 0, "scene", "scene", "scene"},
      {2, 1, 1, "x 5000", "scene", "scene"},
      {1, 1, 1, "scene", "x 120", "scene"},
      {1, 0, 1, "scene", "scene", "x 250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.soldierLevel << c.cyborgBought << c.chanBought);
    engine::SavedState::OpenInMemory();
    restart();
    store("characterIndex", 0);
    store("levelSoldier", c.soldierLevel);
    store("cyborgBought", c.cyborgBought);
    store("chanBought", c.chanBought);
    open(kCharacterShop);
    EXPECT_EQ(text("SoldierPrice"), c.soldier);
    EXPECT_EQ(text("CyborgPrice"), c.cyborg);
    EXPECT_EQ(text("ChanPrice"), c.chan);
  }
}

TEST_F(CharacterShopTest, OnlyTheSecondSelectionOnwardsSoundsAndACharacterNotOwnedIsIgnored) {
  store("characterIndex", 1);
  // Bits 0 and 1 are set, so soldier and cyborg are owned and Chan, index 2, is not.
  store("characterAvailability", 0b011);
  store("cyborgBought", 1);
  open(kCharacterShop);
  // Restoring the saved selection at scene start already counts as the first one, which is why it
  // makes no sound and the next accepted one does.
  EXPECT_EQ(characterShop().counterSkin, 1);
  EXPECT_TRUE(logged("2"));
  EXPECT_EQ(takeSounds(), Sounds{});
  EXPECT_TRUE(on("CyborgToggle"));
  EXPECT_EQ(checkAlpha("CyborgCheck"), 1.0f);
  EXPECT_EQ(checkAlpha("SoldierCheck"), 0.0f);

  // Index 2 is a real character that is not owned, while -3, 3 and 99 name none; -3 and 99 could
  // not even serve as a shift count for an int mask. None of them may change the saved selection
  // or make a sound.
  for (int notOwned : {2, -3, 3, 99}) {
    characterShop().ChangeCharacterSkin(notOwned);
    EXPECT_EQ(stored("characterIndex"), 1) << notOwned;
  }
  EXPECT_FALSE(logged("4"));
  EXPECT_EQ(takeSounds(), Sounds{});

  characterShop().ChangeCharacterSkin(0);
  EXPECT_EQ(takeSounds(), Sounds{.select = true});
  EXPECT_EQ(stored("characterIndex"), 0);
  world->log().clearCaptured();
  step();
  EXPECT_TRUE(on("SoldierToggle"));
  EXPECT_FALSE(on("CyborgToggle"));
  EXPECT_EQ(checkAlpha("SoldierCheck"), 1.0f);
  EXPECT_EQ(checkAlpha("CyborgCheck"), 0.0f);
  EXPECT_EQ(loggedTimes("0   index of character"), 1u);
}

TEST_F(CharacterShopTest, ABoughtCharacterStaysBoughtAfterARestart) {
  store("EmeraldRed", 500);
  open(kCharacterShop);
  characterShop().BuyCharacter_Cyborg(1);
  // The restart gets rid of the running shops but keeps the store, so everything checked below was
  // read back from saved values.
  restart();
  open(kCharacterShop);
  EXPECT_EQ(characterShop().CyborgBought, 1);
  EXPECT_EQ(game::ManagerForShop::Instance()->emeraldRed, 0);
  EXPECT_FALSE(shown("CyborgPadlock"));
  EXPECT_FALSE(shown("BuyCyborg"));
  EXPECT_TRUE(shown("UpgradeCyborg"));
  EXPECT_TRUE(shown("ChanPadlock"));
  EXPECT_TRUE(shown("BuyChan"));
  // The soldier is still at level 1, so the cyborg's price is the first that applies and gets
  // refreshed.
  EXPECT_EQ(text("CyborgPrice"), "x 120");
  characterShop().ChangeCharacterSkin(1);
  EXPECT_EQ(stored("characterIndex"), 1);
}

// Purchases are paid from the live shop objects, not straight from the store. Without those
// objects even 5000 emeralds and 50000 coins buy nothing, and the saved values stay as they were.
TEST_F(CharacterShopTest, WithoutALaserShopOrWeaponShopEveryPurchaseIsRefused) {
  store("EmeraldRed", 5000);
  store("coins", 50000);
  open(kLoneCharacterShop);
  ASSERT_EQ(game::ManagerForShop::Instance(), nullptr);
  ASSERT_EQ(game::WeaponShop::Instance(), nullptr);
  takeSounds();
  characterShop().BuyCharacter_Cyborg(1);
  characterShop().UpgradeCharacterCyborg();
  characterShop().UpgradeCharacterSoldierBoy();
  // Sounds records whether a sound was played, not how often, so three refusals still give a
  // single deny. The log tells them apart: one exclamation mark for the purchase, two for each
  // upgrade.
  EXPECT_EQ(takeSounds(), Sounds{.deny = true});
  EXPECT_EQ(loggedTimes("You have no money!"), 1u);
  EXPECT_EQ(loggedTimes("You have no money!!"), 2u);
  EXPECT_EQ(stored("EmeraldRed"), 5000);
  EXPECT_EQ(stored("coins"), 50000);
  EXPECT_EQ(stored("cyborgBought"), 0);
  EXPECT_EQ(stored("levelSoldier"), 1);
}

TEST_F(CharacterShopTest, ButtonsReachTheUpgradesByName) {
  // 370 is 120 + 250, so both upgrades together empty the purse exactly.
  store("EmeraldRed", 370);
  open(kCharacterShop);
  EXPECT_TRUE(characterShop().onMessage("UpgradeCharacterCyborg"));
  EXPECT_TRUE(characterShop().onMessage("UpgradeCharacterChan"));
  // Names are matched with their case, so the lower-case c finds no handler and the call reports
  // false.
  EXPECT_FALSE(characterShop().onMessage("UpgradeCharacterchan"));
  EXPECT_EQ(stored("levelCyborg"), 2);
  EXPECT_EQ(stored("levelChan"), 2);
  EXPECT_EQ(stored("EmeraldRed"), 0);
}

TEST_F(CharacterShopTest, PurchasesGoThroughTheNewestShopsOnlyOneOfEachLives) {
  store("coins", 5000);
  open(kWeaponShop);
  // The reference turns false once its object is destroyed, which later proves that the older
  // weapon shop was replaced.
  const engine::Ref<game::WeaponShop> older = weaponShop().refAs<game::WeaponShop>();
  open(kElsewhere);
  ASSERT_TRUE(older) << "the weapon shop rides along";
  store("coins", 8000);  // a won level credits coins the older copy never saw

  // A second visit shows that shops riding along from the first are not joined by further copies.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    open(kCharacterShop);
    EXPECT_EQ(world->findComponents<game::ManagerForShop>().size(), 1u);
    EXPECT_EQ(world->findComponents<game::WeaponShop>().size(), 1u);
    EXPECT_EQ(world->findComponents<CharacterShop>().size(), 1u);
    EXPECT_EQ(world->findComponents<CharacterShop>().front(), CharacterShop::Instance());
    open(kElsewhere);
  }
  EXPECT_FALSE(older);
  // Called after leaving the shop scene, so the shops must have outlived it. 8000 - 5000 = 3000
  // shows that the newer weapon shop paid; the older one knew of only 5000 coins and would have
  // ended at 0.
  characterShop().UpgradeCharacterSoldierBoy();
  EXPECT_EQ(stored("coins"), 3000);
  EXPECT_EQ(stored("levelSoldier"), 2);
}

}  // namespace
}  // namespace shop_test
