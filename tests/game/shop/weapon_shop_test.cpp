/*
 * Drives the weapon shop through a loaded scene and checks what it leaves in the saved store, the
 * log, the sounds and the shop's own widgets. Most tests seed the store first and open the scene
 * afterwards, because the shop takes its coin count from the store while it loads. They then call
 * purchase, upgrade and selection methods directly or by message name. Stored keys, sounds and log
 * lines are checked straight after the call, while texts, toggles, padlocks and buttons are
 * checked after a further step.
 */
#include "game/shop/weapon_shop.h"

#include <gtest/gtest.h>

#include <string>

#include "shop_rig.h"

namespace shop_test {
namespace {

using game::WeaponShop;

class WeaponShopTest : public ShopTest {};

TEST_F(WeaponShopTest, AFirstRunWritesTheStartingLaunchersAndNoCoins) {
  open(kWeaponShop);
  // A weaponAvailability of 1 is bit 0 alone, so the atomic launcher is owned from the start and
  // the other two are locked.
  const std::pair<const char*, int> expected[] = {
      {"coins", 0},         {"currentWeaponIndex", 0}, {"weaponAvailability", 1}, {"tripleBought", 0},
      {"sonicBought", 0},   {"atomicLevel", 1},        {"tripleLevel", 1},        {"sonicLevel", 1},
      {"atomicDamage", 10}, {"tripleDamage", 60},      {"sonicDamage", 100},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
  EXPECT_EQ(text("CoinCountText"), "0");
  EXPECT_EQ(text("AtomicLevel"), "lvl 1");
  EXPECT_EQ(text("TripleDamage"), "60");
  EXPECT_EQ(text("SonicDamage"), "100");
  EXPECT_TRUE(on("AtomicToggle"));
  EXPECT_FALSE(on("TripleToggle"));
  EXPECT_TRUE(shown("TriplePadlock"));
  EXPECT_TRUE(shown("SonicPadlock"));
}

TEST_F(WeaponShopTest, CoinsEarnedBeforeTheFirstVisitAreLoadedNotZeroed) {
  // a won level credits coins and creates the damage key of the launcher it fired
  store("coins", 777);
  // One key that already exists must not pass for a complete earlier visit: the availability of 1
  // and the triple damage of 60 below still have to come up as defaults.
  store("atomicDamage", 10);
  open(kWeaponShop);
  EXPECT_EQ(weaponShop().coins, 777);
  EXPECT_EQ(weaponShop().WeaponAvailability, 1);
  EXPECT_EQ(weaponShop().tripleThreadMissileDamage, 60);
  EXPECT_EQ(stored("coins"), 777);
  EXPECT_EQ(text("CoinCountText"), "777");
}

TEST_F(WeaponShopTest, TheCoinTextFollowsTheStoreWhilePurchasesUseTheLoadedCount) {
  store("coins", 1500);
  open(kWeaponShop);
  store("coins", 40);  // changed behind the shop's back
  step();
  EXPECT_EQ(text("CoinCountText"), "40");
  // The upgrade costs 1500. Paid from the loaded 1500 it leaves 0, which overwrites the stored 40.
  // Had the price been checked against the store, 40 would not cover it and the level would stay
  // at 1.
  weaponShop().UpgradeAtomicMissile();
  EXPECT_EQ(stored("atomicLevel"), 2);
  EXPECT_EQ(stored("coins"), 0);
}

// One attempt to buy with a given purse. The index is both the argument of the buy method and the
// launcher's bit position in weaponAvailability.
struct Purchase {
  const char* launcher;
  void (WeaponShop::*buy)(int);
  int index;
  const char* boughtKey;
  int coins;
  bool bought;
  int coinsAfter;
};

TEST_F(WeaponShopTest, EachLauncherIsBoughtAtExactlyItsPriceAndRefusedOneBelow) {
  // The rows stand on both sides of the prices 25000 and 100000. The last one pays with 100007, so
  // that a purchase which emptied the purse instead of subtracting the price would be caught by
  // the missing 7.
  const Purchase cases[] = {
      {"Triple", &WeaponShop::BuyTripleWeapon, 1, "tripleBought", 24999, false, 24999},
      {"Triple", &WeaponShop::BuyTripleWeapon, 1, "tripleBought", 25000, true, 0},
      {"Sonic", &WeaponShop::BuySonicWeapon, 2, "sonicBought", 99999, false, 99999},
      {"Sonic", &WeaponShop::BuySonicWeapon, 2, "sonicBought", 100007, true, 7},
  };
  for (const Purchase& c : cases) {
    SCOPED_TRACE(std::string(c.launcher) + " with " + std::to_string(c.coins));
    // Every row needs an empty store and a restarted game, or a launcher bought in one row would
    // still be owned in the next. The coins go in before the scene opens, since the shop loads
    // them then.
    engine::SavedState::OpenInMemory();
    restart();
    store("coins", c.coins);
    open(kWeaponShop);
    // Discards what opening the shop played and logged, so that the checks below concern the
    // purchase alone.
    takeSounds();
    world->log().clearCaptured();

    (weaponShop().*c.buy)(c.index);
    EXPECT_EQ(takeSounds(), (Sounds{.buy = c.bought, .deny = !c.bought}));
    EXPECT_EQ(logged("No money"), !c.bought);
    EXPECT_EQ(stored("coins"), c.coinsAfter);
    EXPECT_EQ(stored(c.boughtKey), c.bought ? 1 : 0);
    // The shift binds tighter than the or: index 1 gives 1 | 2 = 3 and index 2 gives 1 | 4 = 5.
    // Bit 0 must survive, or buying would take the atomic launcher away.
    EXPECT_EQ(stored("weaponAvailability"), c.bought ? 1 | 1 << c.index : 1);
    EXPECT_EQ(stored("currentWeaponIndex"), 0) << "buying does not select";

    step();
    EXPECT_EQ(shown(c.launcher + std::string("Padlock")), !c.bought);
    EXPECT_EQ(shown("Buy" + std::string(c.launcher)), !c.bought);
    EXPECT_EQ(shown("Upgrade" + std::string(c.launcher)), c.bought);
    EXPECT_EQ(text("CoinCountText"), std::to_string(c.coinsAfter));
  }
}

TEST_F(WeaponShopTest, TheBuyPricesAreTheDesignersToSet) {
  store("coins", 300);
  open(kWeaponShop);
  // The price is changed after the shop has loaded and still counts, so the purchase has to read
  // the field at the moment of buying.
  weaponShop().tripleThreadPrice = 300;
  weaponShop().BuyTripleWeapon(1);
  EXPECT_EQ(stored("tripleBought"), 1);
  EXPECT_EQ(stored("coins"), 0);
}

// One attempt to upgrade. For a refused row, damageAfter is the launcher's starting damage.
struct Upgrade {
  const char* launcher;
  void (WeaponShop::*upgrade)();
  const char* levelKey;
  const char* damageKey;
  int coins;
  bool done;
  int coinsAfter;
  int damageAfter;
};

TEST_F(WeaponShopTest, EachUpgradeCostsItsPriceAndRaisesOnlyItsOwnLevelAndDamage) {
  // Nothing is bought in these rows, yet the triple and sonic upgrades go through: the upgrade
  // methods depend on the coins and not on ownership.
  const Upgrade cases[] = {
      {"Atomic", &WeaponShop::UpgradeAtomicMissile, "atomicLevel", "atomicDamage", 1499, false, 1499, 10},
      {"Atomic", &WeaponShop::UpgradeAtomicMissile, "atomicLevel", "atomicDamage", 1500, true, 0, 15},
      {"Triple", &WeaponShop::UpgradeTripleThreadMissile, "tripleLevel", "tripleDamage", 24999, false, 24999, 60},
      {"Triple", &WeaponShop::UpgradeTripleThreadMissile, "tripleLevel", "tripleDamage", 25000, true, 0, 70},
      {"Sonic", &WeaponShop::UpgradeSuperSonicMissile, "sonicLevel", "sonicDamage", 99999, false, 99999, 100},
      {"Sonic", &WeaponShop::UpgradeSuperSonicMissile, "sonicLevel", "sonicDamage", 100001, true, 1, 120},
  };
  // Runs parallel to startDamage, so both arrays must keep the same order.
  const char* const damageKeys[] = {"atomicDamage", "tripleDamage", "sonicDamage"};
  const int startDamage[] = {10, 60, 100};
  for (const Upgrade& c : cases) {
    SCOPED_TRACE(std::string(c.launcher) + " with " + std::to_string(c.coins));
    engine::SavedState::OpenInMemory();
    restart();
    store("coins", c.coins);
    open(kWeaponShop);
    takeSounds();
    world->log().clearCaptured();

    (weaponShop().*c.upgrade)();
    EXPECT_EQ(takeSounds(), (Sounds{.buy = c.done, .deny = !c.done}));
    EXPECT_EQ(logged("You have no money!!"), !c.done);
    EXPECT_EQ(stored("coins"), c.coinsAfter);
    EXPECT_EQ(stored(c.levelKey), c.done ? 2 : 1);
    // Checks all three damages to catch an upgrade that writes to a neighbour's key. One side of
    // the comparison is made a std::string because comparing two char pointers would compare
    // addresses, not text.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(stored(damageKeys[k]), damageKeys[k] == std::string(c.damageKey) ? c.damageAfter : startDamage[k])
          << damageKeys[k];

    step();
    EXPECT_EQ(text(c.launcher + std::string("Level")), c.done ? "lvl 2" : "lvl 1");
    EXPECT_EQ(text(c.launcher + std::string("Damage")), std::to_string(c.damageAfter));
  }
}

TEST_F(WeaponShopTest, BothLaunchersBoughtShowBothUpgradesAlsoAfterARestart) {
  // Exactly 25000 + 100000, so the second purchase succeeds only if the first took no more than
  // its price.
  store("coins", 125000);
  open(kWeaponShop);
  weaponShop().BuyTripleWeapon(1);
  weaponShop().BuySonicWeapon(2);
  EXPECT_EQ(stored("coins"), 0);
  // The first pass looks at the shop that made the sales, the second at one rebuilt from the saved
  // keys. The store is not reopened in between, as that would lose them.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "after buying" : "after a restart");
    step();
    for (const char* launcher : {"Triple", "Sonic"}) {
      EXPECT_FALSE(shown(launcher + std::string("Padlock"))) << launcher;
      EXPECT_FALSE(shown("Buy" + std::string(launcher))) << launcher;
      EXPECT_TRUE(shown("Upgrade" + std::string(launcher))) << launcher;
    }
    restart();
    open(kWeaponShop);
  }
  EXPECT_EQ(weaponShop().WeaponAvailability, 0b111);
}

TEST_F(WeaponShopTest, OnlyTheSecondSelectionOnwardsSoundsAndALauncherNotOwnedIsIgnored) {
  store("coins", 25000);
  // Bits 0 and 1 make the atomic and triple launchers selectable. tripleBought is left unset, so
  // selection has to go by these bits.
  store("weaponAvailability", 0b011);
  store("currentWeaponIndex", 1);
  open(kWeaponShop);
  // Restoring the saved launcher counts as the first selection, which is why opening is silent and
  // the next accepted change sounds. The log shows the index plus one, so index 1 appears as 2.
  EXPECT_EQ(weaponShop().counterSwitch, 1);
  EXPECT_TRUE(logged("2"));
  EXPECT_TRUE(on("TripleToggle"));
  EXPECT_EQ(takeSounds(), Sounds{});

  // Index 2 has its bit clear and the others name no launcher. A range check has to come before
  // the bit test, because shifting a 32-bit int by -1 or 40 is undefined.
  for (int notOwned : {2, -1, 3, 40}) {
    weaponShop().ChangeWeaponSkin(notOwned);
    EXPECT_EQ(weaponShop().currentWeaponIndex, 1) << notOwned;
  }
  EXPECT_FALSE(logged("4"));
  EXPECT_EQ(takeSounds(), Sounds{});
  EXPECT_EQ(weaponShop().counterSwitch, 1);

  weaponShop().ChangeWeaponSkin(0);
  EXPECT_EQ(takeSounds(), Sounds{.select = true});
  EXPECT_EQ(stored("currentWeaponIndex"), 0);
  EXPECT_TRUE(logged("1"));
  step();
  EXPECT_TRUE(on("AtomicToggle"));
  EXPECT_FALSE(on("TripleToggle"));
}

TEST_F(WeaponShopTest, BackToMenuClicksAndFadesToTheMenu) {
  open(kWeaponShop);
  takeSounds();
  EXPECT_TRUE(weaponShop().onMessage("BackToMenu"));
  EXPECT_EQ(takeSounds(), Sounds{.other = true});
  // Leaving goes through the fader: the trigger starts the fade, and the scene to load next is
  // left in GoPlay.
  EXPECT_EQ(object("FaderAnime").getComponent<engine::Animator>()->triggerSetCount("FadeOut"), 1);
  EXPECT_EQ(object("Fader").getComponent<game::GoPlay>()->levelToLoad, 1);
}

TEST_F(WeaponShopTest, ButtonsReachTheUpgradesByName) {
  // Covers 1500 for the atomic and 25000 for the triple upgrade. The unknown name in between must
  // return false and cost nothing.
  store("coins", 26500);
  open(kWeaponShop);
  EXPECT_TRUE(weaponShop().onMessage("UpgradeAtomicMissile"));
  EXPECT_TRUE(weaponShop().onMessage("UpgradeTripleThreadMissile"));
  EXPECT_FALSE(weaponShop().onMessage("UpgradeAtomic"));
  EXPECT_EQ(stored("atomicLevel"), 2);
  EXPECT_EQ(stored("tripleLevel"), 2);
  EXPECT_EQ(stored("coins"), 0);
}

TEST_F(WeaponShopTest, WithoutSceneReferencesItStillSellsAndSelects) {
  store("coins", 25000);
  open(kElsewhere);
  {
    // The shop is added with none of its scene references set, in a scene other than its own. The
    // scope ends before the first step, so the object is complete when frames run.
    engine::World::BuildScope scope(*world);
    world->createObject("BareWeaponShop").addComponent<WeaponShop>();
  }
  step(3);
  // The purchase has to come first: it sets the bit that lets index 1 be selected.
  weaponShop().BuyTripleWeapon(1);
  weaponShop().ChangeWeaponSkin(1);
  weaponShop().BackToMenu();
  step();
  EXPECT_EQ(stored("coins"), 0);
  EXPECT_EQ(stored("currentWeaponIndex"), 1);
}

}  // namespace
}  // namespace shop_test
