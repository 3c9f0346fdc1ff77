#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

/// The paid chest's contents (the main menu takes the coins): emeralds of
/// one colour, shown on a card that flies in.
class Chest : public engine::Component {
 public:
  engine::Ref<engine::Text> emeraldNameText;
  engine::Ref<engine::Text> amountText;
  /// The card; its animation controller becomes `anime` when the chest is created.
  engine::Ref<engine::Object> rewardCard;
  /// Triggers "goCard", "FlyCard"; may be empty.
  engine::Ref<engine::Animator> anime;
  /// Picture names; their names decide the reward.
  std::vector<std::string> allEmeralds;
  int index = 0;
  /// The two objects whose images show the rolled picture.
  engine::Ref<engine::Object> reward;
  engine::Ref<engine::Object> emeraldCardReward;
  std::string rewardNameSprite;
  /// Kept from the previous roll when a roll gives nothing (empty at first).
  std::string rewardName;
  std::string rewardAmount;
  // What this chest has handed out since it was created; not stored.
  int goldenCount = 0;
  int blueCount = 0;
  int roseCount = 0;
  int redCount = 0;
  int greenCount = 0;

  void FlyChestFly();
  void FlyCardMenuFly();

  void onCreate() override;
  bool onMessage(std::string_view operation) override;

 private:
  /// The roll both fly operations share.
  void RollChest();
  int* runningTotalOf(std::string_view picture);
};

}  // namespace game
