/*
 * Rolls one picture from the chest's list, pays a random amount of the matching emerald into the
 * store and shows the result on the card. Both fly operations trigger their own card animation and
 * then share the same roll. Name and amount are kept as members, so a roll that pays nothing shows
 * the earlier texts again.
 */
#include "game/rewards/chest.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "game/rewards/reward_kinds.h"

namespace game {

namespace {

void showPicture(engine::Object* target, const std::string& picture) {
  if (!target) return;
  if (engine::Image* image = target->getComponent<engine::Image>()) image->setPicture(picture);
}

}  // namespace

void Chest::onCreate() {
  // The animator comes from the card and not from the chest's own object. Without one, rolls still
  // pay but nothing flies in.
  engine::Object* card = rewardCard.get();
  auto* controller = card ? card->getComponent<engine::Animator>() : nullptr;
  anime = controller ? controller->refAs<engine::Animator>() : nullptr;
}

void Chest::FlyChestFly() {
  if (engine::Animator* card = anime.get()) card->setTrigger("goCard");
  RollChest();
}

void Chest::FlyCardMenuFly() {
  if (engine::Animator* card = anime.get()) card->setTrigger("FlyCard");
  RollChest();
}

void Chest::RollChest() {
  if (allEmeralds.empty()) return;
  // The upper bound is one past the last index: five pictures give range(0, 5).
  index = random().range(0, static_cast<int>(allEmeralds.size()));
  rewardNameSprite = allEmeralds[static_cast<std::size_t>(index)];
  const std::optional<RewardKind> kind = rewardKindOf(rewardNameSprite);
  // Null for an unknown picture and also for coins; either way nothing is paid.
  if (int* total = kind ? runningTotalOf(kind->picture) : nullptr) {
    // The + 1 keeps chestMax itself within reach.
    const int amount = random().range(kind->chestMin, kind->chestMax + 1);
    *total += amount;
    rewardName = std::string(kind->shownName);
    rewardAmount = std::to_string(amount);
    const int stored = addToStore(kind->storeKey, amount);
    log().write(std::to_string(stored) + "   " + std::to_string(*total));
  }
  showPicture(reward.get(), rewardNameSprite);
  showPicture(emeraldCardReward.get(), rewardNameSprite);
  if (engine::Text* name = emeraldNameText.get()) name->setText(rewardName);
  if (engine::Text* amount = amountText.get()) amount->setText("x " + rewardAmount);
}

// Coins are no chest reward: only the five emeralds have a running total.
int* Chest::runningTotalOf(std::string_view picture) {
  if (picture == "emerald") return &goldenCount;
  if (picture == "emerald1") return &redCount;
  if (picture == "emerald2") return &roseCount;
  if (picture == "emerald3") return &greenCount;
  if (picture == "emerald4") return &blueCount;
  return nullptr;
}

bool Chest::onMessage(std::string_view operation) {
  if (operation == "FlyChestFly")
    FlyChestFly();
  else if (operation == "FlyCardMenuFly")
    FlyCardMenuFly();
  else
    return false;
  return true;
}

}  // namespace game
