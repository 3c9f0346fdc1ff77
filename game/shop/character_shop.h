#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

/// The character shop: the three characters bought, their levels and power,
/// and the character who stands at the cannon. Cyborg and ChanLee are paid
/// with the laser shop's red emeralds, SoldierBoy's upgrades with the weapon
/// shop's coins, so the scene needs a live ManagerForShop and WeaponShop.
/// One lives at a time and rides along through scene changes; put it on a
/// top-level object of its own: a newer shop removes the object of the older one.
class CharacterShop : public engine::Component {
 public:
  // ----- shared run flag -----
  /// The CharacterShop created last; empty once its object is gone.
  static inline engine::Ref<CharacterShop> instance;
  static CharacterShop* Instance() { return instance.get(); }

  /// What Cyborg and ChanLee cost in red emeralds; the shop's buy buttons show these.
  static constexpr int kCyborgPrice = 500;
  static constexpr int kChanPrice = 2500;

  /// 0 SoldierBoy, 1 Cyborg, 2 ChanLee.
  int currentCharacterIndex = 0;
  /// Bit k set: the character of index k is owned.
  int characterAvailability = 1;
  int levelOfCharacterSoldierBoy = 1;
  int levelOfCharacterCyborg = 1;
  int levelOfCharacterChan = 1;
  int powerOfCharacterSoldierBoy = 10;
  int powerOfCharacterCyborg = 60;
  int powerOfCharacterChan = 100;
  int CyborgBought = 0;
  int ChanBought = 0;
  // Prices as shown; the upgrades charge the fixed amounts these start at.
  int upgradePriceCoins_Soldier = 5000;
  int upgradePriceEmeraldRed_Cyborg = 120;
  int upgradePriceEmeraldRed_Chan = 250;
  /// Successful character selections since this component was created.
  int counterSkin = 0;

  // Designer values; each may be empty.
  engine::Ref<engine::Text> levelOfSoldierTxt;
  engine::Ref<engine::Text> levelOfCyborgTxt;
  engine::Ref<engine::Text> levelOfChanTxt;
  engine::Ref<engine::Text> powerOfSoldierTxt;
  engine::Ref<engine::Text> powerOfCyborgTxt;
  engine::Ref<engine::Text> powerOfChanTxt;
  engine::Ref<engine::Text> upgradePriceSoldierTxt;
  engine::Ref<engine::Text> upgradePriceCyborgTxt;
  engine::Ref<engine::Text> upgradePriceChanTxt;
  engine::Ref<engine::Toggle> soldierToggle;
  engine::Ref<engine::Toggle> cyborgToggle;
  engine::Ref<engine::Toggle> chanToggle;
  /// The toggles' check marks: opaque while on, transparent while off.
  engine::Ref<engine::Image> checkMarkSoldier;
  engine::Ref<engine::Image> checkMarkCyborg;
  engine::Ref<engine::Image> checkMarkChan;
  engine::Ref<engine::Image> lockImgCyborg;
  engine::Ref<engine::Image> lockImgChan;
  engine::Ref<engine::Button> buy_Cyborg;
  engine::Ref<engine::Button> buy_Chan;
  engine::Ref<engine::Button> upgrade_cyborg;
  engine::Ref<engine::Button> upgrade_chan;

  void ChangeCharacterSkin(int index);
  void BuyCharacter_Cyborg(int index);
  void BuyCharacter_Chan(int index);
  void UpgradeCharacterSoldierBoy();
  void UpgradeCharacterCyborg();
  void UpgradeCharacterChan();

  /// Writes every key of the character shop from this component's fields.
  void Save();

  void SetTextValues();
  void ManageToggles();
  void ManageLockImages();
  void ManageButtonsCyborg(const engine::Ref<engine::Button>& btn_BuyCyborg,
                           const engine::Ref<engine::Button>& upgrade_Cyborg);
  void ManageButtonsChan(const engine::Ref<engine::Button>& btn_BuyChan,
                         const engine::Ref<engine::Button>& upgrade_Chan);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  void load();
  void buyWithRedEmeralds(int price, int CharacterShop::*bought, int index);
  void upgradeWithRedEmeralds(int price, int CharacterShop::*level, int CharacterShop::*power, int step);
};

}  // namespace game
