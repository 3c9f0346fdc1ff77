#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

/// The main menu's gift button and paid chest: the gift's readiness test,
/// its countdown and alert, and the chest's price. The gift itself opens
/// and rolls in Gift, the chest's contents in Chest.
class MainMenuRewards : public engine::Component {
 public:
  /// The gift button; its child text is the label.
  engine::Ref<engine::Button> chestButton;
  engine::Ref<engine::Text> chestTimer;
  /// Trigger "rewardReady".
  engine::Ref<engine::Animator> BaseGiftAlert;
  /// The paid chest, trigger "openChestMenu".
  engine::Ref<engine::Animator> chestAnime;
  /// Coins.
  int priceOfChest = 550;
  /// Milliseconds between two free gifts.
  int msToWait = 5000;

  /// Found among the button's children at scene start.
  engine::Ref<engine::Text> chestText;
  /// The gift is ready and its alert shows.
  bool alertStatus = false;

  /// Readiness of the free gift; when ready, also shows so on the button.
  bool IsChestReady();
  /// Buys the paid chest.
  void OpenChest();

  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  float secondsLeft() const;
};

}  // namespace game
