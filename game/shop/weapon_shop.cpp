/*
 * Sells launchers and their upgrades for coins, records which launcher is selected, and keeps the
 * shop's widgets in step. State lives twice, in the fields of the registered instance and in the
 * saved store: selections, purchases and upgrades change the fields, then call Save(). The coin,
 * level and damage texts and the buttons read the store, while toggles and padlocks read the
 * instance's fields. onCreate() must fill the fields before onStart() selects from them;
 * onUpdate() redraws everything, so a purchase needs no refresh call.
 */
#include "game/shop/weapon_shop.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/named_operations.h"
#include "engine/core/text.h"
#include "engine/services/saved_state.h"
#include "game/audio/shop_audio_manager.h"
#include "game/menus/go_play.h"
#include "game/shop/shop_widgets.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

using engine::SavedState;
using engine::toText;
using shop_widgets::setShown;
using shop_widgets::show;

// Upgrade prices in coins, and what an upgrade adds to the launcher's damage.
constexpr int kAtomicDamageStep = 5;
constexpr int kTripleDamageStep = 10;
constexpr int kSonicDamageStep = 20;

}  // namespace

void WeaponShop::onCreate() {
  shop_widgets::registerNewest(instance, *this);
  if (coinCount)
    if (auto* text = coinCount->getComponentInChildren<engine::Text>(true)) coinCountTxt = text->refAs<engine::Text>();
  // Coins earned in a level before the first visit are in the store, and
  // "coins" is the marker: they are loaded, never overwritten.
  if (!SavedState::HasKey("coins")) {
    Save();
    return;
  }
  load();
}

// The fallbacks repeat the fields' initial values, so a missing key reads like a fresh shop. Where
// a key has a range, storedInt applies it: -5 coins load as 0, and a weaponAvailability of 9 keeps
// only its low three bits and loads as 1. currentWeaponIndex has no range and arrives as stored.
void WeaponShop::load() {
  coins = storedInt("coins", 0);
  currentWeaponIndex = storedInt("currentWeaponIndex", 0);
  WeaponAvailability = storedInt("weaponAvailability", 1);
  tripleBought = storedInt("tripleBought", 0);
  sonicBought = storedInt("sonicBought", 0);
  atomicMissileLevel = storedInt("atomicLevel", 1);
  tripleThreadMissileLevel = storedInt("tripleLevel", 1);
  superSonicMissileLevel = storedInt("sonicLevel", 1);
  atomicMissileDamage = storedInt("atomicDamage", 10);
  tripleThreadMissileDamage = storedInt("tripleDamage", 60);
  superSonicMissileDamage = storedInt("sonicDamage", 100);
}

// The key names must match those in load(); a field handled in only one of the two would not
// survive to the next creation.
void WeaponShop::Save() {
  SavedState::SetInt("coins", coins);
  SavedState::SetInt("currentWeaponIndex", currentWeaponIndex);
  SavedState::SetInt("weaponAvailability", WeaponAvailability);
  SavedState::SetInt("tripleBought", tripleBought);
  SavedState::SetInt("sonicBought", sonicBought);
  SavedState::SetInt("atomicLevel", atomicMissileLevel);
  SavedState::SetInt("tripleLevel", tripleThreadMissileLevel);
  SavedState::SetInt("sonicLevel", superSonicMissileLevel);
  SavedState::SetInt("atomicDamage", atomicMissileDamage);
  SavedState::SetInt("tripleDamage", tripleThreadMissileDamage);
  SavedState::SetInt("sonicDamage", superSonicMissileDamage);
}

void WeaponShop::onStart() {
  // Selecting the loaded launcher brings counterSwitch to 1, which is still silent, so opening the
  // shop does not request the selection sound.
  if (WeaponShop* shop = instance.get()) ChangeWeaponSkin(shop->currentWeaponIndex);
  ManageToggles();
  ManageLockImages();
  ManageButtons(buy_tripleMissile, buy_sonicMissile, upgrade_tripleMissile, upgrade_sonicMissile);
}

void WeaponShop::onUpdate() {
  // From the store, not from `coins`: coins earned elsewhere show at once.
  show(coinCountTxt, toText(storedInt("coins", 0)));
  SetLevelTextAndDamageText();
  ManageToggles();
  ManageLockImages();
  ManageButtons(buy_tripleMissile, buy_sonicMissile, upgrade_tripleMissile, upgrade_sonicMissile);
}

void WeaponShop::SetLevelTextAndDamageText() {
  show(atomicLevelTxt, "lvl " + toText(storedInt("atomicLevel", 0)));
  show(tripleLevelTxt, "lvl " + toText(storedInt("tripleLevel", 0)));
  show(sonicLevelTxt, "lvl " + toText(storedInt("sonicLevel", 0)));
  show(atomicDamageTxt, toText(storedInt("atomicDamage", 0)));
  show(tripleDamageTxt, toText(storedInt("tripleDamage", 0)));
  show(sonicDamageTxt, toText(storedInt("sonicDamage", 0)));
}

void WeaponShop::ManageToggles() {
  const WeaponShop* shop = instance.get();
  if (!shop) return;
  for (std::size_t k = 0; k < toggles.size(); ++k)
    // Showing the selection is not a selection: no toggle handler runs.
    if (engine::Toggle* toggle = toggles[k].get())
      toggle->setIsOnWithoutNotify(shop->currentWeaponIndex == static_cast<int>(k));
}

// The atomic launcher has no padlock, so lockImages[0] follows tripleBought and lockImages[1]
// follows sonicBought. The loop stops at the shorter list, which lets lockImages be short or
// empty.
void WeaponShop::ManageLockImages() {
  const WeaponShop* shop = instance.get();
  if (!shop) return;
  const int bought[] = {shop->tripleBought, shop->sonicBought};
  for (std::size_t k = 0; k < lockImages.size() && k < std::size(bought); ++k) setShown(lockImages[k], bought[k] != 1);
}

// Works in one direction only: while a bought mark is not 1, its two buttons keep the visibility
// they already had.
void WeaponShop::ManageButtons(const engine::Ref<engine::Button>& btn_BuyTriple,
                               const engine::Ref<engine::Button>& btn_BuySonic,
                               const engine::Ref<engine::Button>& upgrade_Triple,
                               const engine::Ref<engine::Button>& upgrade_Sonic) {
  if (storedInt("tripleBought", 0) == 1) {
    setShown(btn_BuyTriple, false);
    setShown(upgrade_Triple, true);
  }
  if (storedInt("sonicBought", 0) == 1) {
    setShown(btn_BuySonic, false);
    setShown(upgrade_Sonic, true);
  }
}

void WeaponShop::ChangeWeaponSkin(int index) {
  WeaponShop* shop = instance.get();
  // Choosing a launcher that is not owned changes nothing; ManageToggles() moves the toggles back
  // to the current index at the next update.
  if (!shop || !shop_widgets::hasBit(shop->WeaponAvailability, index)) return;
  log().print(1u << index);
  shop->currentWeaponIndex = index;
  shop->Save();
  ++counterSwitch;
  if (counterSwitch > 1) ShopAudioManager::playSelectSound = true;
}

// The member pointer names the bought mark to set. Ownership is recorded twice: the availability
// bit lets ChangeWeaponSkin() select the launcher, the mark drives padlocks and buttons, so index
// must be the weapon index belonging to that mark. With 30000 coins, price 25000 and index 1,
// coins drop to 5000 and availability goes from 1 to 3.
void WeaponShop::buy(int price, int WeaponShop::*bought, int index) {
  WeaponShop* shop = instance.get();
  // Exactly the price is enough. A missing shop is refused just like a short purse.
  if (!shop || shop->coins < price) {
    log().write("No money");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
    return;
  }
  shop->coins -= price;
  shop->WeaponAvailability = shop_widgets::withBit(shop->WeaponAvailability, index);
  shop->*bought = 1;
  shop->Save();
  ShopAudioManager::playBuyUpgradeClickSound = true;
}

void WeaponShop::BuyTripleWeapon(int index) { buy(tripleThreadPrice, &WeaponShop::tripleBought, index); }
void WeaponShop::BuySonicWeapon(int index) { buy(superSonicPrice, &WeaponShop::sonicBought, index); }

// Price and step do not grow with the level. A first triple-thread upgrade from the starting
// values costs 25000 coins and takes level 1 to 2 and damage 60 to 70. Both sums stop at int's
// maximum instead of overflowing.
void WeaponShop::upgrade(int price, int WeaponShop::*level, int WeaponShop::*damage, int step) {
  WeaponShop* shop = instance.get();
  if (!shop || shop->coins < price) {
    log().write("You have no money!!");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
    return;
  }
  shop->*level = saturatingAdd(shop->*level, 1);
  shop->coins -= price;
  shop->*damage = saturatingAdd(shop->*damage, step);
  shop->Save();
  ShopAudioManager::playBuyUpgradeClickSound = true;
}

void WeaponShop::UpgradeAtomicMissile() {
  upgrade(kAtomicUpgradePrice, &WeaponShop::atomicMissileLevel, &WeaponShop::atomicMissileDamage, kAtomicDamageStep);
}
void WeaponShop::UpgradeTripleThreadMissile() {
  upgrade(kTripleUpgradePrice, &WeaponShop::tripleThreadMissileLevel, &WeaponShop::tripleThreadMissileDamage,
          kTripleDamageStep);
}
void WeaponShop::UpgradeSuperSonicMissile() {
  upgrade(kSonicUpgradePrice, &WeaponShop::superSonicMissileLevel, &WeaponShop::superSonicMissileDamage,
          kSonicDamageStep);
}

// Nothing is saved here, because selections, purchases and upgrades have each written the store
// already.
void WeaponShop::BackToMenu() {
  ShopAudioManager::playClickSound_other = true;
  if (fader) fader->ReturnToMenu();
}

bool WeaponShop::onMessage(std::string_view operation) {
  // Buttons and animation events reach the operations without an argument by name.
  using Operation = void (WeaponShop::*)();
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"UpgradeAtomicMissile", &WeaponShop::UpgradeAtomicMissile},
      {"UpgradeTripleThreadMissile", &WeaponShop::UpgradeTripleThreadMissile},
      {"UpgradeSuperSonicMissile", &WeaponShop::UpgradeSuperSonicMissile},
      {"BackToMenu", &WeaponShop::BackToMenu},
      {"Save", &WeaponShop::Save},
  };
  return engine::callNamed(*this, kOperations, operation);
}

}  // namespace game
