#include <string>

#include "game/shop/character_shop.h"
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

using game::CharacterShop;
using TextField = engine::Ref<engine::Text> CharacterShop::*;
using ButtonField = engine::Ref<engine::Button> CharacterShop::*;

// ----- the two purses under the title: coins and red emeralds -----
constexpr glm::vec2 kCoinPurseCorner{120, 1410};
constexpr glm::vec2 kRedPurseCorner{580, 1410};
constexpr glm::vec2 kPurseSize{380, 100};  // each half of the row: a picture and up to seven digits

// ----- one card per character, top to bottom in character-index order -----
constexpr float kPowerLabelWidth = 150;  // fits "Power" at the label size

struct CharacterCard {
  const char* key;    // object names: "<key>Toggle", "Buy<key>Button", "Upgrade<key>Button"
  const char* label;  // the card's name
  const char* picture;
  TextField levelTxt;
  TextField powerTxt;
  TextField upgradePriceTxt;
  // what the texts show before the shop's first frame
  int CharacterShop::*power;
  int CharacterShop::*upgradePrice;
  const char* upgradeCurrency;  // SoldierBoy is upgraded with coins, the others with red emeralds
  engine::Ref<engine::Toggle> CharacterShop::*toggle;
  engine::Ref<engine::Image> CharacterShop::*checkMark;
  engine::Ref<engine::Image> CharacterShop::*padlock;  // none for SoldierBoy, owned from the start
  void (CharacterShop::*buy)(int);
  int buyPrice;
  ButtonField buyButton;
  void (CharacterShop::*upgrade)();
  ButtonField upgradeButton;  // none for SoldierBoy, whose upgrade always shows
};

const CharacterCard kCards[] = {
    {"Soldier", "SOLDIER BOY", "soldierBoy", &CharacterShop::levelOfSoldierTxt, &CharacterShop::powerOfSoldierTxt,
     &CharacterShop::upgradePriceSoldierTxt, &CharacterShop::powerOfCharacterSoldierBoy,
     &CharacterShop::upgradePriceCoins_Soldier, "coin", &CharacterShop::soldierToggle, &CharacterShop::checkMarkSoldier,
     nullptr, nullptr, 0, nullptr, &CharacterShop::UpgradeCharacterSoldierBoy, nullptr},
    {"Cyborg", "CYBORG", "cyborg", &CharacterShop::levelOfCyborgTxt, &CharacterShop::powerOfCyborgTxt,
     &CharacterShop::upgradePriceCyborgTxt, &CharacterShop::powerOfCharacterCyborg,
     &CharacterShop::upgradePriceEmeraldRed_Cyborg, "emeraldRed", &CharacterShop::cyborgToggle,
     &CharacterShop::checkMarkCyborg, &CharacterShop::lockImgCyborg, &CharacterShop::BuyCharacter_Cyborg,
     CharacterShop::kCyborgPrice, &CharacterShop::buy_Cyborg, &CharacterShop::UpgradeCharacterCyborg,
     &CharacterShop::upgrade_cyborg},
    {"Chan", "CHAN LEE", "chanLee", &CharacterShop::levelOfChanTxt, &CharacterShop::powerOfChanTxt,
     &CharacterShop::upgradePriceChanTxt, &CharacterShop::powerOfCharacterChan,
     &CharacterShop::upgradePriceEmeraldRed_Chan, "emeraldRed", &CharacterShop::chanToggle,
     &CharacterShop::checkMarkChan, &CharacterShop::lockImgChan, &CharacterShop::BuyCharacter_Chan,
     CharacterShop::kChanPrice, &CharacterShop::buy_Chan, &CharacterShop::UpgradeCharacterChan,
     &CharacterShop::upgrade_chan},
};

std::string priceText(int amount) { return "x " + std::to_string(amount); }

}  // namespace

void buildCharacterShop(engine::World& world) {
  shop::ShopScreen screen = shop::buildShopScreen(world, "CharacterShopTitle", "Character Shop");
  engine::Object& canvas = *screen.canvas;

  auto& characterShop = world.createObject("CharacterShop").addComponent<CharacterShop>();
  const engine::Ref<CharacterShop> shopRef = characterShop.refAs<CharacterShop>();
  // Fresh keepers of both purses, loaded from the store, back every
  // purchase here; they also keep the two counters at the top up to date.
  auto& manager = world.createObject("ManagerForShop").addComponent<game::ManagerForShop>();
  manager.fader = screen.fader;
  const engine::Ref<game::ManagerForShop> managerRef = manager.refAs<game::ManagerForShop>();
  auto& weaponShop = world.createObject("WeaponShop").addComponent<game::WeaponShop>();

  shop::addBackButton(world, canvas, [managerRef] {
    if (managerRef) managerRef->BackToMenu();
  });
  weaponShop.coinCount =
      shop::addCounter(world, canvas, "CoinCount", "coin", glm::vec4(1.0f), kCoinPurseCorner, kPurseSize)
          .object()
          .ref();
  manager.redTxt =
      shop::addCounter(world, canvas, "EmeraldRedCount", "emeraldRed", glm::vec4(1.0f), kRedPurseCorner, kPurseSize)
          .refAs<engine::Text>();

  engine::ToggleGroup& toggleGroup = shop::addToggleGroup(world, canvas, "CharacterToggles");
  for (int index = 0; index < 3; ++index) {
    const CharacterCard& card = kCards[index];
    const std::string key = card.key;
    engine::Object& panel = shop::addCard(world, canvas, key + "CharacterCard",
                                          kFirstCardTop + kCardPitch * static_cast<float>(index), kCardSize);
    shop::SelectToggle toggle =
        shop::addSelectToggle(world, panel, key + "Toggle", kToggleCorner, kToggleSize, toggleGroup, [shopRef, index] {
          // the shop turns the toggle of the character in use on each frame;
          // only a click on another character is a choice
          if (shopRef && shopRef->currentCharacterIndex != index) shopRef->ChangeCharacterSkin(index);
        });
    characterShop.*card.toggle = toggle.toggle->refAs<engine::Toggle>();
    // the shop fades the check mark in and out as well; the toggle hides it while off
    characterShop.*card.checkMark = toggle.checkMark->refAs<engine::Image>();
    shop::addPicture(world, panel, key + "Picture", card.picture, kPictureCorner, kPictureSize);
    if (card.padlock)
      characterShop.*card.padlock =
          shop::addPadlock(world, panel, key + "Padlock", kPictureCorner + kPictureSize * 0.5f, kPadlockSize)
              .getComponent<engine::Image>()
              ->refAs<engine::Image>();

    const CardInfo info =
        addCardInfo(world, panel, key, card.label, "Power", kPowerLabelWidth, characterShop.*card.power);
    characterShop.*card.levelTxt = info.level;
    characterShop.*card.powerTxt = info.rating;

    if (card.buy) {
      const auto buy = card.buy;
      shop::PriceButton buyButton =
          shop::addPriceButton(world, panel, "Buy" + key + "Button", "BUY", "emeraldRed", glm::vec4(1.0f),
                               priceText(card.buyPrice), kDealCorner, kDealSize, [shopRef, buy, index] {
                                 if (shopRef) (shopRef.get()->*buy)(index);
                               });
      characterShop.*card.buyButton = buyButton.button->refAs<engine::Button>();
    }
    const auto upgrade = card.upgrade;
    shop::PriceButton upgradeButton =
        shop::addPriceButton(world, panel, "Upgrade" + key + "Button", "UPGRADE", card.upgradeCurrency, glm::vec4(1.0f),
                             priceText(characterShop.*card.upgradePrice), kDealCorner, kDealSize, [shopRef, upgrade] {
                               if (shopRef) (shopRef.get()->*upgrade)();
                             });
    characterShop.*card.upgradePriceTxt = upgradeButton.price->refAs<engine::Text>();
    if (card.upgradeButton) characterShop.*card.upgradeButton = upgradeButton.button->refAs<engine::Button>();
    // a character still for sale shows the buy button; the shop swaps them once bought
    if (card.buy) upgradeButton.button->object().setActive(false);
  }
}

}  // namespace scenes
