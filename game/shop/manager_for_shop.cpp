/*
 * Keeps the laser shop's balances, purchases, levels and boosts in one live component and mirrors
 * them to the saved state. Creation registers the component as the current shop and then fills its
 * fields from the store, or seeds the store on a first visit. Button operations go through two
 * shared helpers, one for buying and one for upgrading, which check a purse, change the fields of
 * the live instance and save at once. Nothing pushes changes to the screen: the per-frame update
 * redraws labels, toggles, padlocks and buttons from the current state. Prices must be chosen
 * before the labels that print them are written.
 */
#include "game/shop/manager_for_shop.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/named_operations.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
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

// Prices in emeralds of the colour's own kind, and what an upgrade adds to its boost.
constexpr int kGreenPrice = 30;
constexpr int kBluePrice = 50;
constexpr int kPurplePrice = 70;
constexpr int kGoldenPrice = 90;
// These amounts are what an upgrade charges, while the labels print separate fields in the header
// that start at the same numbers. Change both together, or the shop shows one price and takes
// another.
constexpr int kRedUpgradePrice = 35;
constexpr int kGreenUpgradePrice = 45;
constexpr int kBlueUpgradePrice = 65;
constexpr int kPurpleUpgradePrice = 85;
constexpr int kGoldenUpgradePrice = 105;
// Each step equals the boost its colour starts with, so the boost grows in proportion to the
// level: green starts at 4 and reaches 8 at level 2 and 12 at level 3.
constexpr int kRedBoostStep = 1;
constexpr int kGreenBoostStep = 4;
constexpr int kBlueBoostStep = 6;
constexpr int kPurpleBoostStep = 8;
constexpr int kGoldenBoostStep = 10;

// How long a laser preview shows before it is hidden again.
constexpr float kPreviewSeconds = 8.2f;

}  // namespace

void ManagerForShop::onCreate() {
  // Registration comes first, so this component is already the live shop when its data is read.
  // Its state comes from the store, not from the older shop, so only what the older one had saved
  // carries over.
  shop_widgets::registerNewest(instance, *this);
  // Save writes this key together with all the others, so its absence stands for a shop that has
  // never saved.
  if (!SavedState::HasKey("CurrentLaser")) {
    // Emeralds from gifts and chests opened before the first visit are
    // already in the store; the first write must not zero them.
    emeraldRed = storedInt("EmeraldRed", emeraldRed);
    emeraldGreen = storedInt("EmeraldGreen", emeraldGreen);
    emeraldBlue = storedInt("EmeraldBlue", emeraldBlue);
    emeraldPurple = storedInt("EmeraldPurple", emeraldPurple);
    emeraldGold = storedInt("EmeraldGold", emeraldGold);
    // The other fields still hold their starting values here. Writing them gives the level and
    // boost labels, which read the store, something to show: green reads x4 instead of the
    // fallback x0. The fields now match the store, so no load is needed.
    Save();
    return;
  }
  load();
}

void ManagerForShop::load() {
  currentLaserIndex = storedInt("CurrentLaser", 0);
  emeraldRed = storedInt("EmeraldRed", 0);
  emeraldGreen = storedInt("EmeraldGreen", 0);
  emeraldBlue = storedInt("EmeraldBlue", 0);
  emeraldPurple = storedInt("EmeraldPurple", 0);
  emeraldGold = storedInt("EmeraldGold", 0);
  greenBought = storedInt("boughtGreen", 0);
  blueBought = storedInt("boughtBlue", 0);
  purpleBought = storedInt("boughtPurple", 0);
  goldBought = storedInt("boughtGold", 0);
  laserAvailability = storedInt("LaserAvailability", 0);
  redLaserLevel = storedInt("redLevel", 1);
  greenLaserLevel = storedInt("greenLevel", 1);
  blueLaserLevel = storedInt("blueLevel", 1);
  purpleLaserLevel = storedInt("purpleLevel", 1);
  goldLaserLevel = storedInt("goldenLevel", 1);
  redLaserXpBoost = storedInt("redBoost", 1);
  greenLaserXpBoost = storedInt("greenBoost", 4);
  blueLaserXpBoost = storedInt("blueBoost", 6);
  purpleLaserXpBoost = storedInt("purpleBoost", 8);
  goldenLaserXpBoost = storedInt("goldenBoost", 10);
}

// The keys must stay the same as those in load. All five purses are written from the fields, so an
// amount put straight into the store while the shop is live is overwritten by the next save.
void ManagerForShop::Save() {
  SavedState::SetInt("CurrentLaser", currentLaserIndex);
  SavedState::SetInt("EmeraldRed", emeraldRed);
  SavedState::SetInt("EmeraldGreen", emeraldGreen);
  SavedState::SetInt("EmeraldBlue", emeraldBlue);
  SavedState::SetInt("EmeraldPurple", emeraldPurple);
  SavedState::SetInt("EmeraldGold", emeraldGold);
  SavedState::SetInt("boughtGreen", greenBought);
  SavedState::SetInt("boughtBlue", blueBought);
  SavedState::SetInt("boughtPurple", purpleBought);
  SavedState::SetInt("boughtGold", goldBought);
  SavedState::SetInt("LaserAvailability", laserAvailability);
  SavedState::SetInt("redLevel", redLaserLevel);
  SavedState::SetInt("greenLevel", greenLaserLevel);
  SavedState::SetInt("blueLevel", blueLaserLevel);
  SavedState::SetInt("purpleLevel", purpleLaserLevel);
  SavedState::SetInt("goldenLevel", goldLaserLevel);
  SavedState::SetInt("redBoost", redLaserXpBoost);
  SavedState::SetInt("greenBoost", greenLaserXpBoost);
  SavedState::SetInt("blueBoost", blueLaserXpBoost);
  SavedState::SetInt("purpleBoost", purpleLaserXpBoost);
  SavedState::SetInt("goldenBoost", goldenLaserXpBoost);
}

void ManagerForShop::onStart() {
  // Selecting the stored colour again runs it through the ownership check and, if owned, raises
  // counterSound to 1, which is why entering the shop makes no selection sound.
  if (ManagerForShop* shop = instance.get()) ChangeLaserSkin(shop->currentLaserIndex);
  ManageLockImages();
  SetButtons();
  // Must run before the labels are written, because the prices to use start at 0 and would be
  // printed as such.
  SetPriceToUse();
  SetLevelAndXpBoostText();
}

// Polling every frame lets purchases, upgrades and red emeralds spent by the character shop appear
// without any of them having to notify this component.
void ManagerForShop::onUpdate() {
  SetText();
  ManageToggles();
  ManageLockImages();
  SetPriceToUse();
  SetLevelAndXpBoostText();
  SetButtons();
}

void ManagerForShop::SetText() {
  const ManagerForShop* shop = instance.get();
  if (!shop) return;
  show(redTxt, toText(shop->emeraldRed));
  show(greenTxt, toText(shop->emeraldGreen));
  show(blueTxt, toText(shop->emeraldBlue));
  show(purpleTxt, toText(shop->emeraldPurple));
  show(goldTxt, toText(shop->emeraldGold));
}

void ManagerForShop::ManageToggles() {
  const ManagerForShop* shop = instance.get();
  if (!shop) return;
  for (std::size_t k = 0; k < toggles.size(); ++k)
    // Showing the selection is not a selection: no toggle handler runs.
    if (engine::Toggle* toggle = toggles[k].get())
      toggle->setIsOnWithoutNotify(shop->currentLaserIndex == static_cast<int>(k));
}

void ManagerForShop::ManageLockImages() {
  const ManagerForShop* shop = instance.get();
  if (!shop) return;
  // The order has to match lockImages: entry k belongs to laser index k + 1, since red is owned
  // from the start and has no padlock. The loop stops at the shorter of the two lists.
  const int bought[] = {shop->greenBought, shop->blueBought, shop->purpleBought, shop->goldBought};
  for (std::size_t k = 0; k < lockImages.size() && k < std::size(bought); ++k) setShown(lockImages[k], bought[k] != 1);
}

// A colour's single price label serves two purposes: green shows 30 until it is bought and 45 for
// upgrades afterwards.
void ManagerForShop::SetPriceToUse() {
  greenPriceToUse = greenBought == 1 ? greenUpgradePrice : greenPrice;
  bluePriceToUse = blueBought == 1 ? blueUpgradePrice : bluePrice;
  purplePriceToUse = purpleBought == 1 ? purpleUpgradePrice : purplePrice;
  goldenPriceToUse = goldBought == 1 ? goldenUpgradePrice : goldenPrice;
}

// Levels and boosts come from the store rather than the fields, so a change shows up only once it
// has been saved.
void ManagerForShop::SetLevelAndXpBoostText() {
  show(redLaserTxt, "LEVEL " + toText(storedInt("redLevel", 1)));
  show(greenLaserTxt, "LEVEL " + toText(storedInt("greenLevel", 1)));
  show(blueLaserTxt, "LEVEL " + toText(storedInt("blueLevel", 1)));
  show(purpleLaserTxt, "LEVEL " + toText(storedInt("purpleLevel", 1)));
  show(goldenLaserTxt, "LEVEL " + toText(storedInt("goldenLevel", 1)));
  show(redXpBoostTxt, "x" + toText(storedInt("redBoost", 0)));
  show(greenXpBoostTxt, "x" + toText(storedInt("greenBoost", 0)));
  show(blueXpBoostTxt, "x" + toText(storedInt("blueBoost", 0)));
  show(purpleXpBoostTxt, "x" + toText(storedInt("purpleBoost", 0)));
  show(goldenXpBoostTxt, "x" + toText(storedInt("goldenBoost", 0)));
  show(redPriceTxt, "x " + toText(redUpgradePrice));
  show(greenPriceTxt, "x " + toText(greenPriceToUse));
  show(bluePriceTxt, "x " + toText(bluePriceToUse));
  show(purplePriceTxt, "x " + toText(purplePriceToUse));
  show(goldenPriceTxt, "x " + toText(goldenPriceToUse));
}

void ManagerForShop::SetButtons() {
  const ManagerForShop* shop = instance.get();
  if (!shop) return;
  const struct {
    int bought;
    const engine::Ref<engine::Button>& buy;
    const engine::Ref<engine::Button>& upgrade;
  } colours[] = {
      {shop->greenBought, buyGreen, upgradeGreen},
      {shop->blueBought, buyBlue, upgradeBlue},
      {shop->purpleBought, buyPurple, upgradePurple},
      {shop->goldBought, buyGolden, upgradeGolden},
  };
  for (const auto& colour : colours) {
    // Buttons of a colour not yet bought are left as the scene set them; the switch from buy to
    // upgrade goes one way only.
    if (colour.bought != 1) continue;
    setShown(colour.buy, false);
    setShown(colour.upgrade, true);
  }
}

void ManagerForShop::ChangeLaserSkin(int index) {
  if (ManagerForShop* shop = instance.get(); shop && shop_widgets::hasBit(shop->laserAvailability, index)) {
    // hasBit has already limited index to 0 through 31, so the shift is defined. Index 2 prints 4.
    log().print(1u << index);
    shop->currentLaserIndex = index;
    shop->Save();
    ++counterSound;
    // The first successful selection is normally the one made by onStart, so the sound begins with
    // the second.
    if (counterSound > 1) ShopAudioManager::playSelectSound = true;
  }
  log().print("Counter sound: ", counterSound);
}

// Member pointers pick the purse and the bought flag, so one body serves four colours. Ownership
// is recorded twice: the mask decides what can be selected, the flag drives padlocks, buttons and
// prices, so index must name the same colour as the flag. With 42 green emeralds and mask 1,
// buying index 1 leaves 12 emeralds, mask 3 and greenBought 1.
void ManagerForShop::buy(int ManagerForShop::*purse, int price, int ManagerForShop::*bought, int index) {
  ManagerForShop* shop = instance.get();
  if (shop && shop->*purse >= price) {
    ShopAudioManager::playBuyUpgradeClickSound = true;
    shop->*purse -= price;
    shop->laserAvailability = shop_widgets::withBit(shop->laserAvailability, index);
    shop->*bought = 1;
    shop->Save();
  } else {
    // Reached when the purse is short and also when no shop is live.
    log().write("No money");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
  }
}

void ManagerForShop::Buy_greenLaser(int index) {
  buy(&ManagerForShop::emeraldGreen, kGreenPrice, &ManagerForShop::greenBought, index);
}
void ManagerForShop::Buy_blueLaser(int index) {
  buy(&ManagerForShop::emeraldBlue, kBluePrice, &ManagerForShop::blueBought, index);
}
void ManagerForShop::Buy_purpleLaser(int index) {
  buy(&ManagerForShop::emeraldPurple, kPurplePrice, &ManagerForShop::purpleBought, index);
}
void ManagerForShop::Buy_goldenLaser(int index) {
  buy(&ManagerForShop::emeraldGold, kGoldenPrice, &ManagerForShop::goldBought, index);
}

// The price stays the same at every level, and a purse holding exactly the price is enough. Blue
// at level 1 with boost 6 and 70 emeralds goes to level 2 with boost 12 and 5 emeralds left.
void ManagerForShop::upgrade(int ManagerForShop::*purse, int price, int ManagerForShop::*level,
                             int ManagerForShop::*boost, int step) {
  ManagerForShop* shop = instance.get();
  if (shop && shop->*purse >= price) {
    ShopAudioManager::playBuyUpgradeClickSound = true;
    shop->*level = saturatingAdd(shop->*level, 1);
    shop->*purse -= price;
    shop->*boost = saturatingAdd(shop->*boost, step);
    shop->Save();
  } else {
    log().write("You have no money!");
    ShopAudioManager::playDenyBuyUpgradeClickSound = true;
  }
}

void ManagerForShop::upgrade_RedLaser() {
  upgrade(&ManagerForShop::emeraldRed, kRedUpgradePrice, &ManagerForShop::redLaserLevel,
          &ManagerForShop::redLaserXpBoost, kRedBoostStep);
}
void ManagerForShop::upgrade_GreenLaser() {
  upgrade(&ManagerForShop::emeraldGreen, kGreenUpgradePrice, &ManagerForShop::greenLaserLevel,
          &ManagerForShop::greenLaserXpBoost, kGreenBoostStep);
}
void ManagerForShop::upgrade_BlueLaser() {
  upgrade(&ManagerForShop::emeraldBlue, kBlueUpgradePrice, &ManagerForShop::blueLaserLevel,
          &ManagerForShop::blueLaserXpBoost, kBlueBoostStep);
}
void ManagerForShop::upgrade_PurpleLaser() {
  upgrade(&ManagerForShop::emeraldPurple, kPurpleUpgradePrice, &ManagerForShop::purpleLaserLevel,
          &ManagerForShop::purpleLaserXpBoost, kPurpleBoostStep);
}
void ManagerForShop::upgrade_GoldenLaser() {
  upgrade(&ManagerForShop::emeraldGold, kGoldenUpgradePrice, &ManagerForShop::goldLaserLevel,
          &ManagerForShop::goldenLaserXpBoost, kGoldenBoostStep);
}

void ManagerForShop::preview(const engine::Ref<engine::Animator>& anime, const engine::Ref<engine::Object>& laser) {
  if (anime) anime->setTrigger("red1");
  // The timer starts even without an animator, so the laser object is hidden in either case.
  startRoutine(hidePreviewLater(laser));
}

// The reference is taken by value so that the routine owns its copy across the wait. If the object
// has gone by then, setShown does nothing.
engine::Routine ManagerForShop::hidePreviewLater(engine::Ref<engine::Object> laser) {
  co_await engine::WaitSeconds{kPreviewSeconds};
  log().write("Disaaaaabled");
  setShown(laser, false);
}

void ManagerForShop::PlayRedLaser() { preview(animeRed1, red1); }
void ManagerForShop::PlayGreenLaser() { preview(animeGreen1, green1); }
void ManagerForShop::PlayBlueLaser() { preview(animeBlue1, blue1); }

void ManagerForShop::BackToMenu() {
  ShopAudioManager::playClickSound_other = true;
  // Without a fader the click still requests its sound, but the shop stays open.
  if (fader) fader->ReturnToMenu();
}

bool ManagerForShop::onMessage(std::string_view operation) {
  // Buttons and animation events reach the operations without an argument by name.
  using Operation = void (ManagerForShop::*)();
  // The strings are the names senders use, so renaming a method must leave its string alone or
  // change the senders too. Selecting and buying take an index and therefore cannot be listed
  // here.
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"upgrade_RedLaser", &ManagerForShop::upgrade_RedLaser},
      {"upgrade_GreenLaser", &ManagerForShop::upgrade_GreenLaser},
      {"upgrade_BlueLaser", &ManagerForShop::upgrade_BlueLaser},
      {"upgrade_PurpleLaser", &ManagerForShop::upgrade_PurpleLaser},
      {"upgrade_GoldenLaser", &ManagerForShop::upgrade_GoldenLaser},
      {"PlayRedLaser", &ManagerForShop::PlayRedLaser},
      {"PlayGreenLaser", &ManagerForShop::PlayGreenLaser},
      {"PlayBlueLaser", &ManagerForShop::PlayBlueLaser},
      {"BackToMenu", &ManagerForShop::BackToMenu},
      {"Save", &ManagerForShop::Save},
  };
  return engine::callNamed(*this, kOperations, operation);
}

}  // namespace game
