#include <string>
#include <vector>

#include "game/shop/manager_for_shop.h"
#include "game/shop/weapon_shop.h"
#include "scenes/common/palette.h"
#include "scenes/shops/item_card_info.h"
#include "scenes/shops/item_card_layout.h"
#include "scenes/shops/shop_layout.h"
#include "scenes/shops/shop_scenes.h"

namespace scenes {

namespace {

using namespace shop::card;

using game::WeaponShop;
using TextField = engine::Ref<engine::Text> WeaponShop::*;
using ButtonField = engine::Ref<engine::Button> WeaponShop::*;

// ----- the coin purse under the title -----
constexpr glm::vec2 kPurseCorner{390, 1410};  // centred under the title
constexpr glm::vec2 kPurseSize{340, 100};     // a coin and up to seven digits

// ----- one card per launcher, top to bottom in weapon-index order -----
constexpr float kDamageLabelWidth = 170;  // fits "Damage" at the label size

struct LauncherCard {
  const char* key;    // object names: "<key>Toggle", "Buy<key>Button", "Upgrade<key>Button"
  const char* label;  // the card's name
  const char* picture;
  TextField levelTxt;
  TextField damageTxt;
  int WeaponShop::*damage;       // what the damage text shows before the shop's first frame
  void (WeaponShop::*buy)(int);  // none for the atomic launcher, owned from the start
  int WeaponShop::*buyPrice;
  ButtonField buyButton;
  void (WeaponShop::*upgrade)();
  int upgradePrice;
  ButtonField upgradeButton;  // none for the atomic launcher, whose upgrade always shows
};

const LauncherCard kCards[] = {
    {"Atomic", "ATOMIC", "launcherAtomic", &WeaponShop::atomicLevelTxt, &WeaponShop::atomicDamageTxt,
     &WeaponShop::atomicMissileDamage, nullptr, nullptr, nullptr, &WeaponShop::UpgradeAtomicMissile,
     WeaponShop::kAtomicUpgradePrice, nullptr},
    {"Triple", "TRIPLE THREAD", "launcherTriple", &WeaponShop::tripleLevelTxt, &WeaponShop::tripleDamageTxt,
     &WeaponShop::tripleThreadMissileDamage, &WeaponShop::BuyTripleWeapon, &WeaponShop::tripleThreadPrice,
     &WeaponShop::buy_tripleMissile, &WeaponShop::UpgradeTripleThreadMissile, WeaponShop::kTripleUpgradePrice,
     &WeaponShop::upgrade_tripleMissile},
    {"Sonic", "SUPERSONIC", "launcherSonic", &WeaponShop::sonicLevelTxt, &WeaponShop::sonicDamageTxt,
     &WeaponShop::superSonicMissileDamage, &WeaponShop::BuySonicWeapon, &WeaponShop::superSonicPrice,
     &WeaponShop::buy_sonicMissile, &WeaponShop::UpgradeSuperSonicMissile, WeaponShop::kSonicUpgradePrice,
     &WeaponShop::upgrade_sonicMissile},
};

std::string priceText(int coins) { return "x " + std::to_string(coins); }

}  // namespace

void buildWeaponShop(engine::World& world) {
  shop::ShopScreen screen = shop::buildShopScreen(world, "WeaponShopTitle", "Weapon Shop");
  engine::Object& canvas = *screen.canvas;

  auto& weaponShop = world.createObject("WeaponShop").addComponent<WeaponShop>();
  weaponShop.fader = screen.fader;
  const engine::Ref<WeaponShop> shopRef = weaponShop.refAs<WeaponShop>();
  // Every shop scene holds a fresh keeper of each purse, loaded from the
  // store, so whichever shop is visited, its purchases spend what is saved.
  world.createObject("ManagerForShop").addComponent<game::ManagerForShop>();

  shop::addBackButton(world, canvas, [shopRef] {
    if (shopRef) shopRef->BackToMenu();
  });
  weaponShop.coinCount =
      shop::addCounter(world, canvas, "CoinCount", "coin", glm::vec4(1.0f), kPurseCorner, kPurseSize).object().ref();

  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::Image>> padlocks;
  engine::ToggleGroup& toggleGroup = shop::addToggleGroup(world, canvas, "LauncherToggles");
  for (int index = 0; index < 3; ++index) {
    const LauncherCard& card = kCards[index];
    const std::string key = card.key;
    engine::Object& panel = shop::addCard(world, canvas, key + "LauncherCard",
                                          kFirstCardTop + kCardPitch * static_cast<float>(index), kCardSize);
    shop::SelectToggle toggle =
        shop::addSelectToggle(world, panel, key + "Toggle", kToggleCorner, kToggleSize, toggleGroup, [shopRef, index] {
          // the shop turns the toggle of the launcher in use on each frame;
          // only a click on another launcher is a choice
          if (shopRef && shopRef->currentWeaponIndex != index) shopRef->ChangeWeaponSkin(index);
        });
    toggles.push_back(toggle.toggle->refAs<engine::Toggle>());
    shop::addPicture(world, panel, key + "Picture", card.picture, kPictureCorner, kPictureSize);
    if (card.buy)
      padlocks.push_back(
          shop::addPadlock(world, panel, key + "Padlock", kPictureCorner + kPictureSize * 0.5f, kPadlockSize)
              .getComponent<engine::Image>()
              ->refAs<engine::Image>());

    const CardInfo info =
        addCardInfo(world, panel, key, card.label, "Damage", kDamageLabelWidth, weaponShop.*card.damage);
    weaponShop.*card.levelTxt = info.level;
    weaponShop.*card.damageTxt = info.rating;

    if (card.buy) {
      const auto buy = card.buy;
      shop::PriceButton buyButton =
          shop::addPriceButton(world, panel, "Buy" + key + "Button", "BUY", "coin", glm::vec4(1.0f),
                               priceText(weaponShop.*card.buyPrice), kDealCorner, kDealSize, [shopRef, buy, index] {
                                 if (shopRef) (shopRef.get()->*buy)(index);
                               });
      weaponShop.*card.buyButton = buyButton.button->refAs<engine::Button>();
    }
    const auto upgrade = card.upgrade;
    shop::PriceButton upgradeButton =
        shop::addPriceButton(world, panel, "Upgrade" + key + "Button", "UPGRADE", "coin", glm::vec4(1.0f),
                             priceText(card.upgradePrice), kDealCorner, kDealSize, [shopRef, upgrade] {
                               if (shopRef) (shopRef.get()->*upgrade)();
                             });
    if (card.upgradeButton) weaponShop.*card.upgradeButton = upgradeButton.button->refAs<engine::Button>();
    // a launcher still for sale shows its buy button; the shop swaps them once it is bought
    if (card.buy) upgradeButton.button->object().setActive(false);
  }
  weaponShop.toggles = toggles;
  weaponShop.lockImages = padlocks;
}

}  // namespace scenes
