/*
 * Builds scenes in code and runs them frame by frame for the shop tests. The fixture lists builder
 * functions in a scene table; open loads one by index, the builder puts widgets on named objects
 * and hands the shop references to them, and tests find the widgets again by those names. The
 * saved store, the sound requests and the shops' instances are reached through static members, so
 * they are not tied to one world. Hence SetUp resets flags and store before it makes a new world.
 */
#pragma once

// Small shop scenes for the shop components: each shop with every widget it
// drives on a named object, and an empty scene to leave to. A restart is a
// fresh world over the same store, as a new run of the program.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/animator_def.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/audio/shop_audio_manager.h"
#include "game/menus/go_play.h"
#include "game/shop/character_shop.h"
#include "game/shop/manager_for_shop.h"
#include "game/shop/weapon_shop.h"
#include "game/state/shared_run_flags.h"

namespace shop_test {

inline constexpr float kDt = 1.0f / 60.0f;

// The scene with this index creates nothing, so a shop found there has come along from an earlier
// scene. The laser shop's way back to the menu asks for the same index.
inline constexpr int kElsewhere = 1;
inline constexpr int kLaserShop = 24;
inline constexpr int kWeaponShop = 25;
inline constexpr int kCharacterShop = 26;
/// A character shop with neither a laser shop nor a weapon shop beside it.
inline constexpr int kLoneCharacterShop = 27;

// The position is the laser index used for selection and for the ownership bits. The buyable list
// leaves out red, which is owned from the start, so its entry k is laser k + 1.
inline const char* const kColours[] = {"Red", "Green", "Blue", "Purple", "Golden"};
inline const char* const kBuyableColours[] = {"Green", "Blue", "Purple", "Golden"};

// Makes an object carrying one component and returns a Ref to it. An Animator is given a
// definition with a single state; the other types are added without arguments.
template <typename T>
engine::Ref<T> widget(engine::World& world, const std::string& name) {
  if constexpr (std::is_same_v<T, engine::Animator>) {
    engine::AnimatorDef def;
    def.state("Idle");
    return world.createObject(name).addComponent<engine::Animator>(def).template refAs<engine::Animator>();
  } else {
    return world.createObject(name).addComponent<T>().template refAs<T>();
  }
}

/// The fade panel every shop leaves through; its controller counts triggers.
inline engine::Ref<game::GoPlay> fader(engine::World& world) {
  // Looks for an existing panel first, inactive ones included, so shop builders run in one world
  // share a single Fader and a lookup by name stays unambiguous.
  engine::Object* existing = world.findIncludingInactive("Fader");
  if (existing) return existing->getComponent<game::GoPlay>()->refAs<game::GoPlay>();
  auto& go = world.createObject("Fader").addComponent<game::GoPlay>();
  go.anime = widget<engine::Animator>(world, "FaderAnime");
  return go.refAs<game::GoPlay>();
}

inline void buildLaserShop(engine::World& world) {
  // under the scene's canvas: it must still ride along when the canvas goes
  auto& shop = world.createObject("LaserShop", &world.createObject("LaserCanvas")).addComponent<game::ManagerForShop>();
  shop.redTxt = widget<engine::Text>(world, "RedEmeralds");
  shop.greenTxt = widget<engine::Text>(world, "GreenEmeralds");
  shop.blueTxt = widget<engine::Text>(world, "BlueEmeralds");
  shop.purpleTxt = widget<engine::Text>(world, "PurpleEmeralds");
  shop.goldTxt = widget<engine::Text>(world, "GoldenEmeralds");
  // the toggles are a radio choice wired to the selection, as a scene wires them
  auto& group = world.createObject("LaserToggles").addComponent<engine::ToggleGroup>();
  // The listeners hold a Ref, not a plain reference, because the shop can be removed when a newer
  // one replaces it; get then gives null and the change is ignored.
  const engine::Ref<game::ManagerForShop> self = shop.refAs<game::ManagerForShop>();
  for (int k = 0; k < 5; ++k) {
    shop.toggles.push_back(widget<engine::Toggle>(world, kColours[k] + std::string("Toggle")));
    shop.toggles.back()->setGroup(&group);
    // One click changes two toggles of the group, the new one on and the old one off. Only the one
    // going on selects, or the colour being left would be selected as well.
    shop.toggles.back()->onValueChanged.add([self, k](bool on) {
      if (game::ManagerForShop* target = self.get(); target && on) target->ChangeLaserSkin(k);
    });
  }
  // Slot 0 is green's padlock, one below its laser index, as red has none.
  for (const char* colour : kBuyableColours)
    shop.lockImages.push_back(widget<engine::Image>(world, colour + std::string("Padlock")));
  // Pointers to the shop's own fields, listed in the order of kColours so that the loop can fill
  // the three sets with one index. Swapping two entries would show one colour's numbers under
  // another's name.
  engine::Ref<engine::Text>* levels[] = {&shop.redLaserTxt, &shop.greenLaserTxt, &shop.blueLaserTxt,
                                         &shop.purpleLaserTxt, &shop.goldenLaserTxt};
  engine::Ref<engine::Text>* boosts[] = {&shop.redXpBoostTxt, &shop.greenXpBoostTxt, &shop.blueXpBoostTxt,
                                         &shop.purpleXpBoostTxt, &shop.goldenXpBoostTxt};
  engine::Ref<engine::Text>* prices[] = {&shop.redPriceTxt, &shop.greenPriceTxt, &shop.bluePriceTxt,
                                         &shop.purplePriceTxt, &shop.goldenPriceTxt};
  for (int k = 0; k < 5; ++k) {
    const std::string colour = kColours[k];
    *levels[k] = widget<engine::Text>(world, colour + "Level");
    *boosts[k] = widget<engine::Text>(world, colour + "Boost");
    *prices[k] = widget<engine::Text>(world, colour + "Price");
  }
  engine::Ref<engine::Button>* buys[] = {&shop.buyGreen, &shop.buyBlue, &shop.buyPurple, &shop.buyGolden};
  engine::Ref<engine::Button>* upgrades[] = {&shop.upgradeGreen, &shop.upgradeBlue, &shop.upgradePurple,
                                             &shop.upgradeGolden};
  for (int k = 0; k < 4; ++k) {
    const std::string colour = kBuyableColours[k];
    *buys[k] = widget<engine::Button>(world, "Buy" + colour);
    *upgrades[k] = widget<engine::Button>(world, "Upgrade" + colour);
    // the scene shows the buy buttons; the shop swaps them once bought
    (*upgrades[k])->object().setActive(false);
  }
  shop.red1 = world.createObject("RedPreview").ref();
  shop.green1 = world.createObject("GreenPreview").ref();
  shop.blue1 = world.createObject("BluePreview").ref();
  shop.animeRed1 = widget<engine::Animator>(world, "RedPreviewAnime");
  shop.animeGreen1 = widget<engine::Animator>(world, "GreenPreviewAnime");
  shop.animeBlue1 = widget<engine::Animator>(world, "BluePreviewAnime");
  shop.fader = fader(world);
}

inline const char* const kLaunchers[] = {"Atomic", "Triple", "Sonic"};

inline void buildWeaponShop(engine::World& world) {
  auto& shop = world.createObject("WeaponShop", &world.createObject("WeaponCanvas")).addComponent<game::WeaponShop>();
  // the coin text sits on a child of the coin counter
  shop.coinCount = world.createObject("CoinCount").ref();
  world.createObject("CoinCountText", shop.coinCount.get()).addComponent<engine::Text>();
  engine::Ref<engine::Text>* levels[] = {&shop.atomicLevelTxt, &shop.tripleLevelTxt, &shop.sonicLevelTxt};
  engine::Ref<engine::Text>* damages[] = {&shop.atomicDamageTxt, &shop.tripleDamageTxt, &shop.sonicDamageTxt};
  for (int k = 0; k < 3; ++k) {
    const std::string launcher = kLaunchers[k];
    *levels[k] = widget<engine::Text>(world, launcher + "Level");
    *damages[k] = widget<engine::Text>(world, launcher + "Damage");
    shop.toggles.push_back(widget<engine::Toggle>(world, launcher + "Toggle"));
  }
  // Atomic has no padlock and no buttons, so slot 0 belongs to triple and slot 1 to sonic, one
  // below their place in kLaunchers.
  shop.lockImages = {widget<engine::Image>(world, "TriplePadlock"), widget<engine::Image>(world, "SonicPadlock")};
  shop.buy_tripleMissile = widget<engine::Button>(world, "BuyTriple");
  shop.buy_sonicMissile = widget<engine::Button>(world, "BuySonic");
  shop.upgrade_tripleMissile = widget<engine::Button>(world, "UpgradeTriple");
  shop.upgrade_sonicMissile = widget<engine::Button>(world, "UpgradeSonic");
  shop.upgrade_tripleMissile->object().setActive(false);
  shop.upgrade_sonicMissile->object().setActive(false);
  shop.fader = fader(world);
}

inline const char* const kCharacters[] = {"Soldier", "Cyborg", "Chan"};

// Wires no fader, and gives the toggles neither a group nor a listener, unlike the laser scene;
// nothing in this builder links a click to the shop.
inline void buildCharacterShopOnly(engine::World& world) {
  auto& shop =
      world.createObject("CharacterShop", &world.createObject("CharacterCanvas")).addComponent<game::CharacterShop>();
  shop.levelOfSoldierTxt = widget<engine::Text>(world, "SoldierLevel");
  shop.levelOfCyborgTxt = widget<engine::Text>(world, "CyborgLevel");
  shop.levelOfChanTxt = widget<engine::Text>(world, "ChanLevel");
  shop.powerOfSoldierTxt = widget<engine::Text>(world, "SoldierPower");
  shop.powerOfCyborgTxt = widget<engine::Text>(world, "CyborgPower");
  shop.powerOfChanTxt = widget<engine::Text>(world, "ChanPower");
  // the scene's own price texts, which the shop refreshes one at a time
  shop.upgradePriceSoldierTxt = widget<engine::Text>(world, "SoldierPrice");
  shop.upgradePriceCyborgTxt = widget<engine::Text>(world, "CyborgPrice");
  shop.upgradePriceChanTxt = widget<engine::Text>(world, "ChanPrice");
  // With a known word in place, a test can tell a price the shop has refreshed from one it has not
  // touched yet.
  for (const char* name : {"SoldierPrice", "CyborgPrice", "ChanPrice"})
    world.findIncludingInactive(name)->getComponent<engine::Text>()->setText("scene");
  shop.soldierToggle = widget<engine::Toggle>(world, "SoldierToggle");
  shop.cyborgToggle = widget<engine::Toggle>(world, "CyborgToggle");
  shop.chanToggle = widget<engine::Toggle>(world, "ChanToggle");
  shop.checkMarkSoldier = widget<engine::Image>(world, "SoldierCheck");
  shop.checkMarkCyborg = widget<engine::Image>(world, "CyborgCheck");
  shop.checkMarkChan = widget<engine::Image>(world, "ChanCheck");
  shop.lockImgCyborg = widget<engine::Image>(world, "CyborgPadlock");
  shop.lockImgChan = widget<engine::Image>(world, "ChanPadlock");
  shop.buy_Cyborg = widget<engine::Button>(world, "BuyCyborg");
  shop.buy_Chan = widget<engine::Button>(world, "BuyChan");
  shop.upgrade_cyborg = widget<engine::Button>(world, "UpgradeCyborg");
  shop.upgrade_chan = widget<engine::Button>(world, "UpgradeChan");
  shop.upgrade_cyborg->object().setActive(false);
  shop.upgrade_chan->object().setActive(false);
}

/// The character shop with the two shops that hold its purses, each fresh from the store.
inline void buildCharacterShop(engine::World& world) {
  // The two purse holders are made before the character shop and have no widgets wired. They use
  // the same store as the other scenes, so a test seeds their balances there before opening.
  world.createObject("CharacterScenePurseEmeralds").addComponent<game::ManagerForShop>();
  world.createObject("CharacterScenePurseCoins").addComponent<game::WeaponShop>();
  buildCharacterShopOnly(world);
}

/// The four shop sound requests, read and lowered.
struct Sounds {
  // The declaration order matters: takeSounds fills the fields by position, and designated
  // initialisers in tests must keep to it.
  bool other = false, buy = false, deny = false, select = false;
  bool operator==(const Sounds&) const = default;
};

// The requests are static flags, so one left up would be seen by a later check. Lowering them here
// makes each call report what was raised since the last, and a second call in a row gives all
// false.
inline Sounds takeSounds() {
  using game::ShopAudioManager;
  Sounds raised{ShopAudioManager::playClickSound_other, ShopAudioManager::playBuyUpgradeClickSound,
                ShopAudioManager::playDenyBuyUpgradeClickSound, ShopAudioManager::playSelectSound};
  ShopAudioManager::playClickSound_other = false;
  ShopAudioManager::playBuyUpgradeClickSound = false;
  ShopAudioManager::playDenyBuyUpgradeClickSound = false;
  ShopAudioManager::playSelectSound = false;
  return raised;
}

// Found by argument-dependent lookup in this namespace, so a failed comparison prints the flags by
// name.
inline std::ostream& operator<<(std::ostream& out, const Sounds& s) {
  return out << "{other " << s.other << ", buy " << s.buy << ", deny " << s.deny << ", select " << s.select << "}";
}

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    restart();
  }

  /// A new run of the program over the same store.
  void restart() {
    // The old world goes first: assigning straight away would build the new one while the old was
    // still alive. The flags are cleared in between, so nothing the old run set in them reaches
    // the new one.
    world.reset();
    game::resetSharedRunFlags();
    world = std::make_unique<engine::World>(&scenes, engine::World::Options{.echoLog = false});
    world->log().setCapture(true);
  }

  /// Opens the scene and runs its first frame (creation, scene start, one update).
  void open(int buildIndex) {
    // ASSERT_TRUE returns from open alone; after a failed load the calling test goes on, already
    // marked as failed.
    ASSERT_TRUE(world->loadSceneNow(buildIndex));
    step();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step(kDt);
  }

  engine::Object& object(std::string_view name) {
    engine::Object* found = world->findIncludingInactive(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  bool shown(std::string_view name) { return object(name).activeSelf(); }
  const std::string& text(std::string_view name) { return object(name).getComponent<engine::Text>()->text(); }
  bool on(std::string_view name) { return object(name).getComponent<engine::Toggle>()->isOn(); }
  bool logged(std::string_view line) { return world->log().contains(line); }
  std::size_t loggedTimes(std::string_view line) { return world->log().count(line); }

  // The fallback lies outside the values tests expect, so a key that was never written cannot pass
  // for a stored 0.
  static int stored(std::string_view key, int missing = -999) { return engine::SavedState::GetInt(key, missing); }
  static void store(std::string_view key, int value) { engine::SavedState::SetInt(key, value); }

  // Asks for the instance on each call, since a scene change or restart can put another shop in
  // its place.
  game::ManagerForShop& laserShop() {
    game::ManagerForShop* shop = game::ManagerForShop::Instance();
    EXPECT_NE(shop, nullptr);
    return *shop;
  }

  game::WeaponShop& weaponShop() {
    game::WeaponShop* shop = game::WeaponShop::Instance();
    EXPECT_NE(shop, nullptr);
    return *shop;
  }

  game::CharacterShop& characterShop() {
    game::CharacterShop* shop = game::CharacterShop::Instance();
    EXPECT_NE(shop, nullptr);
    return *shop;
  }
  float checkAlpha(std::string_view name) { return object(name).getComponent<engine::Image>()->alpha(); }

  // Declared before world so that it is destroyed after it: the world is given a pointer to this
  // table. The lambda runs once for each fixture object and only registers the builders.
  engine::SceneTable scenes = [] {
    engine::SceneTable table;
    table.add(kElsewhere, "Elsewhere", [](engine::World&) {});
    table.add(kLaserShop, "LaserShop", buildLaserShop);
    table.add(kWeaponShop, "WeaponShop", buildWeaponShop);
    table.add(kCharacterShop, "CharacterShop", buildCharacterShop);
    table.add(kLoneCharacterShop, "LoneCharacterShop", buildCharacterShopOnly);
    return table;
  }();
  std::unique_ptr<engine::World> world;
};

}  // namespace shop_test
