/*
 * Sells and opens a chest that holds one roll of emeralds. Buy takes the coins, puts the emeralds
 * into the store and queues what the card should show; a fly operation later starts the card
 * animation and takes the oldest entry from that queue. When nothing is queued, the fly operation
 * makes a new roll itself, without charging coins. The queue lives in memory, but its emeralds are
 * already stored, so losing it costs no more than the display.
 */
#include "game/rewards/chest.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/services/saved_state.h"
#include "engine/ui/image.h"
#include "game/rewards/reward_kinds.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

void showPicture(engine::Object* target, const std::string& picture) {
  if (!target) return;
  if (engine::Image* image = target->getComponent<engine::Image>()) image->setPicture(picture);
}

}  // namespace

// Replaces whatever `anime` held before, leaving it empty when there is no card or the card has no
// animator. The fly operations then skip the animation but still deliver the contents.
void Chest::onCreate() {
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

bool Chest::Buy(int price) {
  const int coins = storedInt("coins");
  // Tested before anything is written. The empty list is refused here because rollContents would
  // have nothing to give after the coins were taken. Coins equal to the price are enough.
  if (allEmeralds.empty() || coins < price) return false;
  // both writes in this one call: a save sees both or neither
  engine::SavedState::SetInt("coins", coins - price);
  if (std::optional<Shown> roll = rollContents()) boughtRolls_.push_back(std::move(*roll));
  return true;
}

void Chest::RollChest() {
  if (!boughtRolls_.empty()) {
    // Shown before it is removed, since front() refers to the entry inside the queue. Two
    // purchases in a row appear in the order they were bought.
    show(boughtRolls_.front());
    boughtRolls_.pop_front();
  } else if (std::optional<Shown> roll = rollContents()) {
    show(*roll);
  }
}

std::optional<Chest::Shown> Chest::rollContents() {
  if (allEmeralds.empty()) return std::nullopt;
  // The upper bound is exclusive, so size() keeps the index inside the list. The amount below adds
  // 1 to chestMax for the same reason: a range of 2 to 5 is asked for as (2, 6).
  index = random().range(0, static_cast<int>(allEmeralds.size()));
  const std::string picture = allEmeralds[static_cast<std::size_t>(index)];
  const std::optional<RewardKind> kind = rewardKindOf(picture);
  if (int* total = kind ? runningTotalOf(kind->picture) : nullptr) {
    const int amount = random().range(kind->chestMin, kind->chestMax + 1);
    *total = saturatingAdd(*total, amount);
    rewardName = std::string(kind->shownName);
    rewardAmount = std::to_string(amount);
    const int stored = addToStore(kind->storeKey, amount);
    log().write(std::to_string(stored) + "   " + std::to_string(*total));
  }
  // Copies the texts, so a later roll that overwrites rewardName and rewardAmount cannot change an
  // entry still waiting in the queue.
  return Shown{picture, rewardName, rewardAmount};
}

void Chest::show(const Shown& roll) {
  rewardNameSprite = roll.picture;
  showPicture(reward.get(), roll.picture);
  showPicture(emeraldCardReward.get(), roll.picture);
  if (engine::Text* name = emeraldNameText.get()) name->setText(roll.name);
  if (engine::Text* amount = amountText.get()) amount->setText("x " + roll.amount);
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
