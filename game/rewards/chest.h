#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

/// The paid chest's contents: emeralds of one colour, shown on a card that
/// flies in. Bought through Buy, which takes the coins and rolls the
/// contents in one step; the card shows that roll when it flies in.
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
  /// Takes `price` coins and rolls the contents into the store in the same
  /// step, so that no save (the game ending, a lost focus, a scene change)
  /// can fall between the payment and what it buys. False, with nothing
  /// changed, when the stored coins fall short or there is nothing to roll.
  bool Buy(int price);

  void onCreate() override;
  bool onMessage(std::string_view operation) override;

 private:
  /// What a roll shows on the card.
  struct Shown {
    std::string picture, name, amount;
  };
  /// The step both fly operations share: shows the oldest bought roll not
  /// yet shown, or rolls one now (a chest given, not bought).
  void RollChest();
  /// Picks the picture and adds its emeralds to the store; nothing when
  /// there is no picture to pick.
  std::optional<Shown> rollContents();
  void show(const Shown& roll);
  int* runningTotalOf(std::string_view picture);

  // bought and in the store, waiting for their card
  std::deque<Shown> boughtRolls_;
};

}  // namespace game
