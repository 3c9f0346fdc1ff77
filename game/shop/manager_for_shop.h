#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

class GoPlay;

/// The laser shop: the five emerald purses, the colours bought, their levels
/// and score boosts, and the colour the levels fire. One lives at a time and
/// rides along through scene changes; the character shop spends its red
/// emeralds. Put it on a top-level object of its own: a newer shop removes
/// the object of the older one.
class ManagerForShop : public engine::Component {
 public:
  // ----- shared run flag -----
  /// The ManagerForShop created last; empty once its object is gone.
  static inline engine::Ref<ManagerForShop> instance;
  static ManagerForShop* Instance() { return instance.get(); }

  /// 0 red, 1 green, 2 blue, 3 purple, 4 golden.
  int currentLaserIndex = 0;
  int emeraldRed = 0;
  int emeraldGreen = 0;
  int emeraldBlue = 0;
  int emeraldPurple = 0;
  int emeraldGold = 0;
  /// Bit k set: the colour of laser index k is owned.
  int laserAvailability = 1;
  int greenBought = 0;
  int blueBought = 0;
  int purpleBought = 0;
  int goldBought = 0;
  int redLaserLevel = 1;
  int greenLaserLevel = 1;
  int blueLaserLevel = 1;
  int purpleLaserLevel = 1;
  int goldLaserLevel = 1;
  int redLaserXpBoost = 1;
  int greenLaserXpBoost = 4;
  int blueLaserXpBoost = 6;
  int purpleLaserXpBoost = 8;
  int goldenLaserXpBoost = 10;

  // Prices as shown; the purchases charge the fixed amounts these start at.
  int redUpgradePrice = 35;
  int greenPrice = 30;
  int greenUpgradePrice = 45;
  int bluePrice = 50;
  int blueUpgradePrice = 65;
  int purplePrice = 70;
  int purpleUpgradePrice = 85;
  int goldenPrice = 90;
  int goldenUpgradePrice = 105;
  int greenPriceToUse = 0;
  int bluePriceToUse = 0;
  int purplePriceToUse = 0;
  int goldenPriceToUse = 0;

  /// Successful colour selections since this component was created.
  int counterSound = 0;

  // Designer values; each may be empty.
  engine::Ref<engine::Text> goldTxt;
  engine::Ref<engine::Text> blueTxt;
  engine::Ref<engine::Text> redTxt;
  engine::Ref<engine::Text> purpleTxt;
  engine::Ref<engine::Text> greenTxt;
  /// The five selection toggles, in laser-index order.
  std::vector<engine::Ref<engine::Toggle>> toggles;
  /// The padlocks of green, blue, purple and golden.
  std::vector<engine::Ref<engine::Image>> lockImages;
  engine::Ref<engine::Text> redLaserTxt;
  engine::Ref<engine::Text> greenLaserTxt;
  engine::Ref<engine::Text> blueLaserTxt;
  engine::Ref<engine::Text> purpleLaserTxt;
  engine::Ref<engine::Text> goldenLaserTxt;
  engine::Ref<engine::Text> redXpBoostTxt;
  engine::Ref<engine::Text> greenXpBoostTxt;
  engine::Ref<engine::Text> blueXpBoostTxt;
  engine::Ref<engine::Text> purpleXpBoostTxt;
  engine::Ref<engine::Text> goldenXpBoostTxt;
  engine::Ref<engine::Text> redPriceTxt;
  engine::Ref<engine::Text> greenPriceTxt;
  engine::Ref<engine::Text> bluePriceTxt;
  engine::Ref<engine::Text> purplePriceTxt;
  engine::Ref<engine::Text> goldenPriceTxt;
  engine::Ref<engine::Button> buyGreen;
  engine::Ref<engine::Button> buyBlue;
  engine::Ref<engine::Button> buyPurple;
  engine::Ref<engine::Button> buyGolden;
  engine::Ref<engine::Button> upgradeGreen;
  engine::Ref<engine::Button> upgradeBlue;
  engine::Ref<engine::Button> upgradePurple;
  engine::Ref<engine::Button> upgradeGolden;
  /// Laser previews and their controllers; each controller has the trigger "red1".
  engine::Ref<engine::Object> red1;
  engine::Ref<engine::Object> green1;
  engine::Ref<engine::Object> blue1;
  engine::Ref<engine::Animator> animeRed1;
  engine::Ref<engine::Animator> animeGreen1;
  engine::Ref<engine::Animator> animeBlue1;
  engine::Ref<GoPlay> fader;

  void ChangeLaserSkin(int index);
  void Buy_greenLaser(int index);
  void Buy_blueLaser(int index);
  void Buy_purpleLaser(int index);
  void Buy_goldenLaser(int index);
  void upgrade_RedLaser();
  void upgrade_GreenLaser();
  void upgrade_BlueLaser();
  void upgrade_PurpleLaser();
  void upgrade_GoldenLaser();
  void PlayRedLaser();
  void PlayGreenLaser();
  void PlayBlueLaser();
  void BackToMenu();

  /// Writes every key of the laser shop from this component's fields.
  void Save();

  void SetText();
  void ManageToggles();
  void ManageLockImages();
  void SetPriceToUse();
  void SetLevelAndXpBoostText();
  void SetButtons();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  void load();
  void buy(int ManagerForShop::*purse, int price, int ManagerForShop::*bought, int index);
  void upgrade(int ManagerForShop::*purse, int price, int ManagerForShop::*level, int ManagerForShop::*boost, int step);
  void preview(const engine::Ref<engine::Animator>& anime, const engine::Ref<engine::Object>& laser);
  engine::Routine hidePreviewLater(engine::Ref<engine::Object> laser);
};

}  // namespace game
