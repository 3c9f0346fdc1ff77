#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

class GoPlay;

/// The weapon shop: the player's coins as the shops spend them, the three
/// launchers bought, their levels and damage, and the launcher the levels
/// fire. One lives at a time and rides along through scene changes; the
/// character shop spends its coins. Put it on a top-level object of its
/// own: a newer shop removes the object of the older one.
class WeaponShop : public engine::Component {
 public:
  // ----- shared run flag -----
  /// The WeaponShop created last; empty once its object is gone.
  static inline engine::Ref<WeaponShop> instance;
  static WeaponShop* Instance() { return instance.get(); }

  /// What an upgrade costs in coins; the shop's upgrade buttons show these.
  static constexpr int kAtomicUpgradePrice = 1500;
  static constexpr int kTripleUpgradePrice = 25000;
  static constexpr int kSonicUpgradePrice = 100000;

  /// As loaded at creation and changed by the shops' purchases since.
  int coins = 0;
  /// 0 atomic, 1 triple-thread, 2 supersonic.
  int currentWeaponIndex = 0;
  /// Bit k set: the launcher of weapon index k is owned.
  int WeaponAvailability = 1;
  int tripleBought = 0;
  int sonicBought = 0;
  int atomicMissileLevel = 1;
  int tripleThreadMissileLevel = 1;
  int superSonicMissileLevel = 1;
  int atomicMissileDamage = 10;
  int tripleThreadMissileDamage = 60;
  int superSonicMissileDamage = 100;
  /// Buy prices in coins.
  int tripleThreadPrice = 25000;
  int superSonicPrice = 100000;
  /// Successful launcher selections since this component was created.
  int counterSwitch = 0;

  // Designer values; each may be empty.
  /// Carries the coin text, which creation finds and keeps in coinCountTxt.
  engine::Ref<engine::Object> coinCount;
  engine::Ref<engine::Text> coinCountTxt;
  engine::Ref<engine::Text> atomicLevelTxt;
  engine::Ref<engine::Text> tripleLevelTxt;
  engine::Ref<engine::Text> sonicLevelTxt;
  engine::Ref<engine::Text> atomicDamageTxt;
  engine::Ref<engine::Text> tripleDamageTxt;
  engine::Ref<engine::Text> sonicDamageTxt;
  /// The three selection toggles, in weapon-index order.
  std::vector<engine::Ref<engine::Toggle>> toggles;
  /// The padlocks of the triple-thread and the supersonic launcher.
  std::vector<engine::Ref<engine::Image>> lockImages;
  engine::Ref<engine::Button> buy_tripleMissile;
  engine::Ref<engine::Button> buy_sonicMissile;
  engine::Ref<engine::Button> upgrade_tripleMissile;
  engine::Ref<engine::Button> upgrade_sonicMissile;
  engine::Ref<GoPlay> fader;

  void ChangeWeaponSkin(int index);
  void BuyTripleWeapon(int index);
  void BuySonicWeapon(int index);
  void UpgradeAtomicMissile();
  void UpgradeTripleThreadMissile();
  void UpgradeSuperSonicMissile();
  void BackToMenu();

  /// Writes every key of the weapon shop, "coins" included, from this component's fields.
  void Save();

  void SetLevelTextAndDamageText();
  void ManageToggles();
  void ManageLockImages();
  void ManageButtons(const engine::Ref<engine::Button>& btn_BuyTriple, const engine::Ref<engine::Button>& btn_BuySonic,
                     const engine::Ref<engine::Button>& upgrade_Triple,
                     const engine::Ref<engine::Button>& upgrade_Sonic);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  void load();
  void buy(int price, int WeaponShop::*bought, int index);
  void upgrade(int price, int WeaponShop::*level, int WeaponShop::*damage, int step);
};

}  // namespace game
