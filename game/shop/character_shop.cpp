/*
 * Runs the character part of the shop: selecting, buying and upgrading three characters, and
 * drawing their state. Selections, purchases and upgrades change the component held in the shared
 * `instance` and then save it, while each frame redraws this object's own widgets from the stored
 * values and from `instance`. Coins come from WeaponShop and red emeralds from ManagerForShop, so
 * a payment must save the purse as well as this shop. Sounds are requested by raising flags on
 * ShopAudioManager.
 */
#include "game/shop/character_shop.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/named_operations.h"
#include "engine/core/text.h"
#include "engine/services/saved_state.h"
#include "game/audio/shop_audio_manager.h"
#include "game/shop/manager_for_shop.h"
#include "game/shop/shop_widgets.h"
#include "game/shop/weapon_shop.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

using engine::SavedState;
using engine::toText;
using shop_widgets::setShown;
using shop_widgets::show;

// Upgrade prices: SoldierBoy in coins, Cyborg and ChanLee in red emeralds;
// and what an upgrade adds to the character's power.
constexpr int kSoldierUpgradePrice = 5000;
// The purchase tests and deducts this constant, while the price text shows the stored "UPGcyborg".
// The two agree through the equal fallback in load, so change both together.
constexpr int kCyborgUpgradePrice = 120;
constexpr int kChanUpgradePrice = 250;
constexpr int kSoldierPowerStep = 10;
constexpr int kCyborgPowerStep = 30;
constexpr int kChanPowerStep = 50;

// Works on alpha rather than on visibility, so the image stays in place and is merely transparent
// when off.
void showCheckMark(const engine::Ref<engine::Image>& checkMark, bool on) {
  if (engine::Image* image = checkMark.get()) image->setAlpha(on ? 1.0f : 0.0f);
}

}  // namespace

// "characterIndex" stands for the whole record, since Save writes every key together. On a first
// run the fields' initial values become the stored record.
void CharacterShop::onCreate() {
  shop_widgets::registerNewest(instance, *this);
  if (!SavedState::HasKey("characterIndex")) {
    Save();
    return;
  }
  load();
}

// The fallbacks describe a new player: availability 1 has only bit 0 set, so just character 0 can
// be selected.
void CharacterShop::load() {
  currentCharacterIndex = storedInt("characterIndex", 0);
  characterAvailability = storedInt("characterAvailability", 1);
  levelOfCharacterSoldierBoy = storedInt("levelSoldier", 1);
  levelOfCharacterCyborg = storedInt("levelCyborg", 1);
  levelOfCharacterChan = storedInt("levelChan", 1);
  powerOfCharacterSoldierBoy = storedInt("powerSoldier", 10);
  powerOfCharacterCyborg = storedInt("powerCyborg", 55);
  powerOfCharacterChan = storedInt("powerChan", 99);
  CyborgBought = storedInt("cyborgBought", 0);
  ChanBought = storedInt("chanBought", 0);
  upgradePriceCoins_Soldier = storedInt("UPGsoldier", 5000);
  upgradePriceEmeraldRed_Cyborg = storedInt("UPGcyborg", 120);
  upgradePriceEmeraldRed_Chan = storedInt("UPGchan", 250);
}

// Keys must match those in load and in the display methods. The purses are not part of this
// record.
void CharacterShop::Save() {
  SavedState::SetInt("characterIndex", currentCharacterIndex);
  SavedState::SetInt("characterAvailability", characterAvailability);
  SavedState::SetInt("levelSoldier", levelOfCharacterSoldierBoy);
  SavedState::SetInt("levelCyborg", levelOfCharacterCyborg);
  SavedState::SetInt("levelChan", levelOfCharacterChan);
  SavedState::SetInt("powerSoldier", powerOfCharacterSoldierBoy);
  SavedState::SetInt("powerCyborg", powerOfCharacterCyborg);
  SavedState::SetInt("powerChan", powerOfCharacterChan);
  SavedState::SetInt("cyborgBought", CyborgBought);
  SavedState::SetInt("chanBought", ChanBought);
  SavedState::SetInt("UPGsoldier", upgradePriceCoins_Soldier);
  SavedState::SetInt("UPGcyborg", upgradePriceEmeraldRed_Cyborg);
  SavedState::SetInt("UPGchan", upgradePriceEmeraldRed_Chan);
}

// Selecting the current character again also uses up the first count in ChangeCharacterSkin, the
// one that plays no sound.
void CharacterShop::onStart() {
  if (CharacterShop* shop = instance.get()) ChangeCharacterSkin(shop->currentCharacterIndex);
  ManageLockImages();
  ManageToggles();
  ManageButtonsCyborg(buy_Cyborg, upgrade_cyborg);
  ManageButtonsChan(buy_Chan, upgrade_chan);
  SetTextValues();
}

// Redrawing every frame means that a purchase or upgrade needs no notification of its own to reach
// the widgets.
void CharacterShop::onUpdate() {
  SetTextValues();
  ManageLockImages();
  ManageToggles();
  ManageButtonsCyborg(buy_Cyborg, upgrade_cyborg);
  ManageButtonsChan(buy_Chan, upgrade_chan);
  log().print(currentCharacterIndex, "   index of character");
}

// Levels, powers and prices are read from the store, not from the fields, so a change shows only
// after Save has run.
void CharacterShop::SetTextValues() {
  show(levelOfSoldierTxt, "lvl " + toText(storedInt("levelSoldier", 0)));
  show(levelOfCyborgTxt, "lvl " + toText(storedInt("levelCyborg", 0)));
  show(levelOfChanTxt, "lvl " + toText(storedInt("levelChan", 0)));
  show(powerOfSoldierTxt, toText(storedInt("powerSoldier", 0)));
  show(powerOfCyborgTxt, toText(storedInt("powerCyborg", 0)));
  show(powerOfChanTxt, toText(storedInt("powerChan", 0)));
  const CharacterShop* shop = instance.get();
  if (!shop) return;
  // One price text at most; the others keep what the scene shows.
  if (shop->levelOfCharacterSoldierBoy > 1)
    show(upgradePriceSoldierTxt, "x " + toText(storedInt("UPGsoldier", 0)));
  else if (shop->CyborgBought == 1)
    show(upgradePriceCyborgTxt, "x " + toText(storedInt("UPGcyborg", 0)));
  else if (shop->ChanBought == 1)
    show(upgradePriceChanTxt, "x " + toText(storedInt("UPGchan", 0)));
}

void CharacterShop::ManageLockImages() {
  const CharacterShop* shop = instance.get();
  if (!shop) return;
  setShown(lockImgCyborg, shop->CyborgBought != 1);
  setShown(lockImgChan, shop->ChanBought != 1);
}

void CharacterShop::ManageToggles() {
  const CharacterShop* shop = instance.get();
  if (!shop) return;
  // The order is the character index: 0 soldier, 1 cyborg, 2 chan. The entries are references, so
  // building the table each frame copies no Ref.
  const struct {
    const engine::Ref<engine::Toggle>& toggle;
    const engine::Ref<engine::Image>& checkMark;
  } characters[] = {
      {soldierToggle, checkMarkSoldier},
      {cyborgToggle, checkMarkCyborg},
      {chanToggle, checkMarkChan},
  };
  for (int k = 0; k < 3; ++k) {
    // With index 1 only the cyborg is on; an index outside 0 to 2 would turn all three off.
    const bool on = shop->currentCharacterIndex == k;
    // Showing the selection is not a selection: no toggle handler runs.
    if (engine::Toggle* toggle = characters[k].toggle.get()) toggle->setIsOnWithoutNotify(on);
    showCheckMark(characters[k].checkMark, on);
  }
}

void CharacterShop::ManageButtonsCyborg(const engine::Ref<engine::Button>& btn_BuyCyborg,
                                        const engine::Ref<engine::Button>& upgrade_Cyborg) {
  // The swap goes one way: until the stored flag is 1, both buttons keep the state the scene gave
  // them.
  if (storedInt("cyborgBought", 0) != 1) return;
  setShown(btn_BuyCyborg, false);
  setShown(upgrade_Cyborg, true);
  log().write("lets gooo  cyborg");
}

void CharacterShop::ManageButtonsChan(const engine::Ref<engine::Button>& btn_BuyChan,
                                      const engine::Ref<engine::Button>& upgrade_Chan) {
  if (storedInt("chanBought", 0) != 1) return;
  log().write("lets gooo  chan");
  setShown(btn_BuyChan, false);
  setShown(upgrade_Chan, true);
}

void CharacterShop::ChangeCharacterSkin(int index) {
  CharacterShop* shop = instance.get();
  // Availability is a bit mask by character index: 5 (binary 101) allows 0 and 2 and refuses 1. A
  // refused index changes nothing and makes no sound.
  if (!shop || !shop_widgets::hasBit(shop->characterAvailability, index)) return;
  log().print(1u << index);
  shop->currentCharacterIndex = index;
  shop->Save();
  ++counterSkin;
  if (counterSkin > 1) ShopAudioManager::playSelectSound = true;
}

// The member pointer names the flag to set, so both characters share one purchase path. Every test
// comes before the first change, so a refusal leaves purse and shop untouched; holding exactly the
// price is enough.
void CharacterShop::buyWithRedEmeralds(int price, int CharacterShop::*bought, int index) {
  CharacterShop* shop = instance.get();
  ManagerForShop* emeralds = ManagerForShop::instance.get();
  // Without a live laser shop there is no purse to pay from: a refusal.
  if (!shop || !emeralds || emeralds->emeraldRed < price) {
    log().write("You have no money!");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
    return;
  }
  emeralds->emeraldRed -= price;
  // Both records are needed: the bit lets ChangeCharacterSkin accept the character, the flag
  // drives the lock image and the buttons. Buying index 1 with a mask of 1 gives 3.
  shop->characterAvailability = shop_widgets::withBit(shop->characterAvailability, index);
  shop->*bought = 1;
  // Must come before SetTextValues, which reads the stored values.
  shop->Save();
  emeralds->Save();
  SetTextValues();
  log().write("Item bought!!");
  ShopAudioManager::playBuyUpgradeClickSound = true;
}

// Price and flag are fixed here but the index comes from the caller; it must be 1, the cyborg's
// place in ManageToggles, or another character's bit is set.
void CharacterShop::BuyCharacter_Cyborg(int index) {
  buyWithRedEmeralds(kCyborgPrice, &CharacterShop::CyborgBought, index);
}
void CharacterShop::BuyCharacter_Chan(int index) { buyWithRedEmeralds(kChanPrice, &CharacterShop::ChanBought, index); }

void CharacterShop::UpgradeCharacterSoldierBoy() {
  CharacterShop* shop = instance.get();
  WeaponShop* purse = WeaponShop::instance.get();
  // Without a live weapon shop there are no coins to pay with: a refusal.
  if (!shop || !purse || purse->coins < kSoldierUpgradePrice) {
    log().write("You have no money!!");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
    return;
  }
  // Level and power stop at the integer limit instead of overflowing. From level 1, power 10 and
  // 5200 coins, one upgrade gives level 2, power 20 and 200 coins.
  shop->levelOfCharacterSoldierBoy = saturatingAdd(shop->levelOfCharacterSoldierBoy, 1);
  purse->coins -= kSoldierUpgradePrice;
  shop->powerOfCharacterSoldierBoy = saturatingAdd(shop->powerOfCharacterSoldierBoy, kSoldierPowerStep);
  shop->Save();
  purse->Save();
  log().write("Item bought!!");
  ShopAudioManager::playBuyUpgradeClickSound = true;
}

// The red-emerald counterpart of the soldier's upgrade, with level and power chosen by member
// pointer. For Chan at level 1, power 99 and 260 emeralds, it gives level 2, power 149 and 10
// emeralds left.
void CharacterShop::upgradeWithRedEmeralds(int price, int CharacterShop::*level, int CharacterShop::*power, int step) {
  CharacterShop* shop = instance.get();
  ManagerForShop* emeralds = ManagerForShop::instance.get();
  if (!shop || !emeralds || emeralds->emeraldRed < price) {
    log().write("You have no money!!");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
    return;
  }
  shop->*level = saturatingAdd(shop->*level, 1);
  emeralds->emeraldRed -= price;
  shop->*power = saturatingAdd(shop->*power, step);
  // Shop and purse are stored separately; leaving out either save would keep the upgrade without
  // its payment, or the payment without its upgrade, after a reload.
  shop->Save();
  emeralds->Save();
  ShopAudioManager::playBuyUpgradeClickSound = true;
  log().write("Item bought!!");
}

void CharacterShop::UpgradeCharacterCyborg() {
  upgradeWithRedEmeralds(kCyborgUpgradePrice, &CharacterShop::levelOfCharacterCyborg,
                         &CharacterShop::powerOfCharacterCyborg, kCyborgPowerStep);
}

void CharacterShop::UpgradeCharacterChan() {
  upgradeWithRedEmeralds(kChanUpgradePrice, &CharacterShop::levelOfCharacterChan, &CharacterShop::powerOfCharacterChan,
                         kChanPowerStep);
}

bool CharacterShop::onMessage(std::string_view operation) {
  // Buttons and animation events reach the operations without an argument by name.
  using Operation = void (CharacterShop::*)();
  // Operation takes no argument, so ChangeCharacterSkin and the two BuyCharacter methods, which
  // need an index, cannot be listed here.
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"UpgradeCharacterSoldierBoy", &CharacterShop::UpgradeCharacterSoldierBoy},
      {"UpgradeCharacterCyborg", &CharacterShop::UpgradeCharacterCyborg},
      {"UpgradeCharacterChan", &CharacterShop::UpgradeCharacterChan},
      {"Save", &CharacterShop::Save},
      {"SetTextValues", &CharacterShop::SetTextValues},
  };
  return engine::callNamed(*this, kOperations, operation);
}

}  // namespace game
