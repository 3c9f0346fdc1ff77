/*
 * Drives the laser shop through small scenes and judges it by what it leaves behind: stored
 * integers, widget states, sound requests and log lines. A test seeds the store, opens the scene
 * so that the shop loads those values, then calls an operation. The store is read straight after
 * the call, widgets usually after one more frame. CurrentLaser decides the start: without it the
 * shop writes its starting block, with it the shop loads whatever keys are there. Bit k of
 * LaserAvailability means that the colour with index k is owned, from red at 0 to golden at 4.
 */
#include "game/shop/manager_for_shop.h"

#include <gtest/gtest.h>

#include <string>

#include "shop_rig.h"

namespace shop_test {
namespace {

using game::ManagerForShop;

class LaserShop : public ShopTest {};

TEST_F(LaserShop, AFirstRunWritesTheStartingColoursAndKeepsEmeraldsAlreadyEarned) {
  // a gift opened in the menu before the shop was ever visited
  store("EmeraldBlue", 17);
  open(kLaserShop);
  const std::pair<const char*, int> expected[] = {
      {"CurrentLaser", 0},      {"EmeraldRed", 0},  {"EmeraldGreen", 0}, {"EmeraldBlue", 17}, {"EmeraldPurple", 0},
      {"EmeraldGold", 0},       {"boughtGreen", 0}, {"boughtBlue", 0},   {"boughtPurple", 0}, {"boughtGold", 0},
      {"LaserAvailability", 1}, {"redLevel", 1},    {"greenLevel", 1},   {"blueLevel", 1},    {"purpleLevel", 1},
      {"goldenLevel", 1},       {"redBoost", 1},    {"greenBoost", 4},   {"blueBoost", 6},    {"purpleBoost", 8},
      {"goldenBoost", 10},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
  EXPECT_EQ(text("BlueEmeralds"), "17");
  EXPECT_TRUE(on("RedToggle"));
}

TEST_F(LaserShop, AnExistingBlockIsLoadedWithItsDefaultsForMissingKeys) {
  store("CurrentLaser", 2);
  // Bits 0 and 2 are set, so red and blue are owned. CurrentLaser 2 therefore names an owned
  // colour, and the blue toggle comes up on.
  store("LaserAvailability", 0b101);
  store("EmeraldPurple", 12);
  store("purpleLevel", 3);
  store("purpleBoost", 24);
  open(kLaserShop);
  ManagerForShop& shop = laserShop();
  EXPECT_EQ(shop.currentLaserIndex, 2);
  EXPECT_EQ(shop.laserAvailability, 0b101);
  EXPECT_EQ(shop.emeraldPurple, 12);
  EXPECT_EQ(shop.purpleLaserLevel, 3);
  EXPECT_EQ(shop.purpleLaserXpBoost, 24);
  EXPECT_EQ(shop.greenLaserLevel, 1);
  EXPECT_EQ(shop.goldenLaserXpBoost, 10);
  EXPECT_EQ(shop.emeraldRed, 0);
  EXPECT_TRUE(on("BlueToggle"));
  EXPECT_FALSE(on("RedToggle"));
  EXPECT_EQ(text("PurpleBoost"), "x24");
  EXPECT_EQ(text("PurpleLevel"), "LEVEL 3");
}

TEST_F(LaserShop, AMarkerWithoutAvailabilityOwnsNoColourAtAll) {
  store("CurrentLaser", 0);
  open(kLaserShop);
  EXPECT_EQ(laserShop().laserAvailability, 0);
  EXPECT_TRUE(logged("Counter sound: 0"));
  EXPECT_FALSE(logged("1"));
  // nothing was saved, so the texts show the display defaults of missing keys
  EXPECT_FALSE(engine::SavedState::HasKey("redBoost"));
  EXPECT_EQ(text("RedBoost"), "x0");
  EXPECT_EQ(text("RedLevel"), "LEVEL 1");
}

// One row of the purchase table. The index serves twice, as the argument of the buy call and as
// the bit the sale must set in LaserAvailability; purseAfter is the balance expected whether or
// not the sale goes through.
struct Purchase {
  const char* colour;
  void (ManagerForShop::*buy)(int);
  int index;
  const char* purseKey;
  const char* boughtKey;
  int purse;
  bool bought;
  int purseAfter;
};

TEST_F(LaserShop, EachColourIsBoughtAtExactlyItsPriceAndRefusedOneBelow) {
  // Two rows for each colour, one emerald short and then enough. The prices are 30, 50, 70 and 90:
  // blue with 51 keeps 51 - 50 = 1, the other successful rows end at 0.
  const Purchase cases[] = {
      {"Green", &ManagerForShop::Buy_greenLaser, 1, "EmeraldGreen", "boughtGreen", 29, false, 29},
      {"Green", &ManagerForShop::Buy_greenLaser, 1, "EmeraldGreen", "boughtGreen", 30, true, 0},
      {"Blue", &ManagerForShop::Buy_blueLaser, 2, "EmeraldBlue", "boughtBlue", 49, false, 49},
      {"Blue", &ManagerForShop::Buy_blueLaser, 2, "EmeraldBlue", "boughtBlue", 51, true, 1},
      {"Purple", &ManagerForShop::Buy_purpleLaser, 3, "EmeraldPurple", "boughtPurple", 69, false, 69},
      {"Purple", &ManagerForShop::Buy_purpleLaser, 3, "EmeraldPurple", "boughtPurple", 70, true, 0},
      {"Golden", &ManagerForShop::Buy_goldenLaser, 4, "EmeraldGold", "boughtGold", 89, false, 89},
      {"Golden", &ManagerForShop::Buy_goldenLaser, 4, "EmeraldGold", "boughtGold", 90, true, 0},
  };
  for (const Purchase& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " with " + std::to_string(c.purse));
    // Each row needs an empty store and a new world, or the purses, bits and shop of the row
    // before would carry over.
    engine::SavedState::OpenInMemory();
    restart();
    store("CurrentLaser", 0);
    store("LaserAvailability", 1);
    store(c.purseKey, c.purse);
    open(kLaserShop);
    takeSounds();
    world->log().clearCaptured();

    (laserShop().*c.buy)(c.index);
    EXPECT_EQ(takeSounds(), (Sounds{.buy = c.bought, .deny = !c.bought}));
    EXPECT_EQ(logged("No money"), !c.bought);
    EXPECT_EQ(stored(c.purseKey), c.purseAfter);
    // A refused sale must leave a stored 0 here; an absent key would read as -999 and fail.
    EXPECT_EQ(stored(c.boughtKey), c.bought ? 1 : 0);
    // The shift binds tighter than the OR: green gives 1 | 2 = 3 and golden 1 | 16 = 17. Red's bit
    // 0 has to survive the sale.
    EXPECT_EQ(stored("LaserAvailability"), c.bought ? 1 | 1 << c.index : 1);
    EXPECT_EQ(stored("CurrentLaser"), 0) << "buying does not select";

    step();
    EXPECT_EQ(shown(c.colour + std::string("Padlock")), !c.bought);
    EXPECT_EQ(shown("Buy" + std::string(c.colour)), !c.bought);
    EXPECT_EQ(shown("Upgrade" + std::string(c.colour)), c.bought);
    EXPECT_EQ(text(c.colour + std::string("Emeralds")), std::to_string(c.purseAfter));
  }
}

struct Upgrade {
  const char* colour;
  void (ManagerForShop::*upgrade)();
  const char* purseKey;
  const char* levelKey;
  const char* boostKey;
  int purse;
  bool done;
  int purseAfter;
  int boostAfter;
};

TEST_F(LaserShop, EachUpgradeCostsItsPriceAndRaisesOnlyItsOwnLevelAndBoost) {
  // The prices are 35, 45, 65, 85 and 105. Purple starts with 90 and keeps 90 - 85 = 5. A success
  // adds the colour's starting boost once more, as in green going from 4 to 8.
  const Upgrade cases[] = {
      {"Red", &ManagerForShop::upgrade_RedLaser, "EmeraldRed", "redLevel", "redBoost", 34, false, 34, 1},
      {"Red", &ManagerForShop::upgrade_RedLaser, "EmeraldRed", "redLevel", "redBoost", 35, true, 0, 2},
      {"Green", &ManagerForShop::upgrade_GreenLaser, "EmeraldGreen", "greenLevel", "greenBoost", 44, false, 44, 4},
      {"Green", &ManagerForShop::upgrade_GreenLaser, "EmeraldGreen", "greenLevel", "greenBoost", 45, true, 0, 8},
      {"Blue", &ManagerForShop::upgrade_BlueLaser, "EmeraldBlue", "blueLevel", "blueBoost", 64, false, 64, 6},
      {"Blue", &ManagerForShop::upgrade_BlueLaser, "EmeraldBlue", "blueLevel", "blueBoost", 65, true, 0, 12},
      {"Purple", &ManagerForShop::upgrade_PurpleLaser, "EmeraldPurple", "purpleLevel", "purpleBoost", 84, false, 84, 8},
      {"Purple", &ManagerForShop::upgrade_PurpleLaser, "EmeraldPurple", "purpleLevel", "purpleBoost", 90, true, 5, 16},
      {"Golden", &ManagerForShop::upgrade_GoldenLaser, "EmeraldGold", "goldenLevel", "goldenBoost", 104, false, 104,
       10},
      {"Golden", &ManagerForShop::upgrade_GoldenLaser, "EmeraldGold", "goldenLevel", "goldenBoost", 105, true, 0, 20},
  };
  const char* const boostKeys[] = {"redBoost", "greenBoost", "blueBoost", "purpleBoost", "goldenBoost"};
  const int startBoosts[] = {1, 4, 6, 8, 10};
  for (const Upgrade& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " with " + std::to_string(c.purse));
    engine::SavedState::OpenInMemory();
    restart();
    // Only the purse is seeded. As CurrentLaser is absent, the shop writes the starting levels and
    // boosts on opening, and these are the stored values compared below.
    store(c.purseKey, c.purse);
    open(kLaserShop);
    takeSounds();
    world->log().clearCaptured();

    (laserShop().*c.upgrade)();
    EXPECT_EQ(takeSounds(), (Sounds{.buy = c.done, .deny = !c.done}));
    EXPECT_EQ(logged("You have no money!"), !c.done);
    EXPECT_EQ(stored(c.purseKey), c.purseAfter);
    EXPECT_EQ(stored(c.levelKey), c.done ? 2 : 1);
    // All five boosts are checked, so an upgrade that touched a neighbour would show. Wrapping the
    // key in std::string makes the comparison go by characters; two char pointers would compare
    // addresses.
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(stored(boostKeys[k]), boostKeys[k] == std::string(c.boostKey) ? c.boostAfter : startBoosts[k])
          << boostKeys[k];

    step();
    EXPECT_EQ(text(c.colour + std::string("Level")), c.done ? "LEVEL 2" : "LEVEL 1");
    EXPECT_EQ(text(c.colour + std::string("Boost")), "x" + std::to_string(c.boostAfter));
  }
}

TEST_F(LaserShop, ThePriceTextsShowTheBuyPriceUntilBoughtThenTheUpgradePrice) {
  store("CurrentLaser", 0);
  store("LaserAvailability", 1);
  // Only the bought flags are set, without the matching availability bits, so the price texts must
  // follow the flags. Red has no such flag and shows its upgrade price at once.
  store("boughtBlue", 1);
  store("boughtGold", 1);
  open(kLaserShop);
  EXPECT_EQ(text("RedPrice"), "x 35");
  EXPECT_EQ(text("GreenPrice"), "x 30");
  EXPECT_EQ(text("BluePrice"), "x 65");
  EXPECT_EQ(text("PurplePrice"), "x 70");
  EXPECT_EQ(text("GoldenPrice"), "x 105");
}

TEST_F(LaserShop, OnlyTheSecondSelectionOnwardsSoundsAndAColourNotOwnedIsIgnored) {
  store("CurrentLaser", 1);
  store("LaserAvailability", 0b11);
  open(kLaserShop);
  // the scene start selected the stored colour: counted, silent
  EXPECT_EQ(laserShop().counterSound, 1);
  EXPECT_TRUE(logged("2"));
  EXPECT_TRUE(logged("Counter sound: 1"));
  EXPECT_EQ(takeSounds(), Sounds{});

  laserShop().ChangeLaserSkin(2);  // blue, not owned
  EXPECT_EQ(takeSounds(), Sounds{});
  EXPECT_EQ(stored("CurrentLaser"), 1);
  EXPECT_EQ(loggedTimes("Counter sound: 1"), 2u) << "the counter line is written in every case";

  laserShop().ChangeLaserSkin(0);
  EXPECT_EQ(takeSounds(), Sounds{.select = true});
  EXPECT_EQ(stored("CurrentLaser"), 0);
  EXPECT_TRUE(logged("1"));
  EXPECT_TRUE(logged("Counter sound: 2"));
  step();
  EXPECT_TRUE(on("RedToggle"));
  EXPECT_FALSE(on("GreenToggle"));

  // None of these is an owned colour, and some also probe the bit test: shifting a 32-bit int by
  // 32 or more, or by a negative count, is undefined in C++, so such an index must be refused
  // before it serves as a shift.
  for (int outside : {-1, 5, 31, 32, 1000}) {
    laserShop().ChangeLaserSkin(outside);
    EXPECT_EQ(laserShop().currentLaserIndex, 0) << outside;
  }
  // One line from the accepted choice of red plus one for each of the five refused indices. The
  // frame stepped in between adds none, so refreshing the toggles does not call the selection
  // again.
  EXPECT_EQ(loggedTimes("Counter sound: 2"), 6u);
}

TEST_F(LaserShop, AClickOnAColourNotOwnedSpringsBackWithoutCountingASelection) {
  store("CurrentLaser", 0);
  store("LaserAvailability", 0b11);
  open(kLaserShop);
  takeSounds();
  // Goes through the toggle as a player would: the click switches it on, the rig's listener calls
  // ChangeLaserSkin, and the frame that follows lets the shop bring the toggles back in line with
  // its own index.
  auto click = [&](const char* toggle) {
    object(toggle).getComponent<engine::Toggle>()->onPointerClick(engine::PointerButton::Primary);
    step();
  };
  click("BlueToggle");
  EXPECT_TRUE(on("RedToggle"));
  EXPECT_FALSE(on("BlueToggle"));
  EXPECT_EQ(laserShop().counterSound, 1);
  EXPECT_EQ(takeSounds(), Sounds{});

  click("GreenToggle");
  EXPECT_TRUE(on("GreenToggle"));
  EXPECT_FALSE(on("RedToggle"));
  EXPECT_EQ(laserShop().counterSound, 2);
  EXPECT_EQ(takeSounds(), Sounds{.select = true});
  EXPECT_EQ(stored("CurrentLaser"), 1);
  step(3);
  EXPECT_EQ(laserShop().counterSound, 2) << "showing the selection selects nothing";
}

TEST_F(LaserShop, ABoughtColourStaysBoughtAfterARestart) {
  store("EmeraldGold", 90);
  open(kLaserShop);
  laserShop().Buy_goldenLaser(4);
  // Replaces the world but not the store, so what is checked from here on was loaded back.
  restart();
  open(kLaserShop);
  EXPECT_EQ(laserShop().goldBought, 1);
  EXPECT_EQ(laserShop().laserAvailability, 0b10001);
  EXPECT_FALSE(shown("GoldenPadlock"));
  EXPECT_FALSE(shown("BuyGolden"));
  EXPECT_TRUE(shown("UpgradeGolden"));
  EXPECT_TRUE(shown("GreenPadlock"));
  EXPECT_TRUE(shown("BuyGreen"));
  EXPECT_FALSE(shown("UpgradeGreen"));
  EXPECT_EQ(text("GoldenPrice"), "x 105");
  laserShop().ChangeLaserSkin(4);
  EXPECT_EQ(stored("CurrentLaser"), 4);
}

TEST_F(LaserShop, APreviewPlaysAndHidesItsLaserAfterEightSeconds) {
  open(kLaserShop);
  const struct {
    void (ManagerForShop::*play)();
    const char* laser;
    const char* anime;
  } previews[] = {
      {&ManagerForShop::PlayRedLaser, "RedPreview", "RedPreviewAnime"},
      {&ManagerForShop::PlayGreenLaser, "GreenPreview", "GreenPreviewAnime"},
      {&ManagerForShop::PlayBlueLaser, "BluePreview", "BluePreviewAnime"},
  };
  for (const auto& p : previews) {
    SCOPED_TRACE(p.laser);
    world->log().clearCaptured();
    (laserShop().*p.play)();
    // The trigger is called red1 for all three colours; its name does not follow the laser.
    EXPECT_EQ(object(p.anime).getComponent<engine::Animator>()->triggerSetCount("red1"), 1);
    // About 486 frames bring the time to 8.1 seconds with the laser still shown; some 12 more, to
    // 8.3, must see it hidden. The hiding has to fall between those two points.
    step(static_cast<int>(8.1f / kDt));
    EXPECT_TRUE(shown(p.laser));
    EXPECT_FALSE(logged("Disaaaaabled"));
    step(static_cast<int>(0.2f / kDt));
    EXPECT_FALSE(shown(p.laser));
    EXPECT_EQ(loggedTimes("Disaaaaabled"), 1u);
  }
}

TEST_F(LaserShop, BackToMenuClicksAndFadesToTheMenu) {
  open(kLaserShop);
  takeSounds();
  EXPECT_TRUE(laserShop().onMessage("BackToMenu"));
  EXPECT_EQ(takeSounds(), Sounds{.other = true});
  EXPECT_EQ(object("FaderAnime").getComponent<engine::Animator>()->triggerSetCount("FadeOut"), 1);
  EXPECT_EQ(object("Fader").getComponent<game::GoPlay>()->levelToLoad, 1);
}

TEST_F(LaserShop, ButtonsReachTheOperationsWithoutAnArgumentByName) {
  store("EmeraldRed", 35);
  store("EmeraldPurple", 85);
  open(kLaserShop);
  EXPECT_TRUE(laserShop().onMessage("upgrade_RedLaser"));
  EXPECT_TRUE(laserShop().onMessage("upgrade_PurpleLaser"));
  EXPECT_FALSE(laserShop().onMessage("upgrade_redLaser"));
  EXPECT_EQ(stored("redLevel"), 2);
  EXPECT_EQ(stored("purpleLevel"), 2);
}

TEST_F(LaserShop, WithoutSceneReferencesItStillSellsSelectsAndPreviews) {
  store("CurrentLaser", 0);
  store("LaserAvailability", 1);
  store("EmeraldGreen", 30);
  open(kElsewhere);
  {
    engine::World::BuildScope scope(*world);
    world->createObject("BareShop").addComponent<ManagerForShop>();
  }
  step(3);
  laserShop().Buy_greenLaser(1);
  laserShop().ChangeLaserSkin(1);
  laserShop().PlayRedLaser();
  laserShop().BackToMenu();
  // Nine seconds carry the preview past its end, where there is no laser object to hide and the
  // closing line must be logged all the same.
  step(static_cast<int>(9.0f / kDt));
  EXPECT_EQ(stored("EmeraldGreen"), 0);
  EXPECT_EQ(stored("CurrentLaser"), 1);
  EXPECT_TRUE(logged("Disaaaaabled"));
}

TEST_F(LaserShop, ItRidesAlongThroughSceneChangesUntilANewerShopReplacesIt) {
  open(kLaserShop);
  // A Ref turns false once its object is gone, which lets the test watch the old copy; a plain
  // reference could not tell.
  const engine::Ref<ManagerForShop> first = laserShop().refAs<ManagerForShop>();
  open(kElsewhere);
  ASSERT_TRUE(first);
  EXPECT_EQ(ManagerForShop::Instance(), first.get());
  EXPECT_EQ(world->findComponents<ManagerForShop>().size(), 1u);

  store("EmeraldGreen", 30);  // a gift opened on the way
  open(kLaserShop);
  EXPECT_FALSE(first) << "the older copy's object is removed";
  const auto shops = world->findComponents<ManagerForShop>();
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(shops[0], ManagerForShop::Instance());
  // Succeeds only if the surviving shop knows of the 30 emeralds, which were stored after the
  // first one had started with an empty green purse.
  laserShop().Buy_greenLaser(1);
  EXPECT_EQ(stored("EmeraldGreen"), 0);
  EXPECT_EQ(stored("boughtGreen"), 1);
}

}  // namespace
}  // namespace shop_test
