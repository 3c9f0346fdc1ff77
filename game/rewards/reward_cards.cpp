/*
 * Turns operation names sent as messages into animator triggers, one of them with a closing sound.
 * Each onMessage compares the whole name, case included, runs the matching method and returns
 * true; an unknown name changes nothing and returns false. No state is kept between calls.
 */
#include "game/rewards/reward_cards.h"

namespace game {

namespace {

// An empty reference is skipped, so a card without its animator still answers the message with
// true.
void trigger(const engine::Ref<engine::Animator>& animator, std::string_view name) {
  if (engine::Animator* target = animator.get()) target->setTrigger(name);
}

}  // namespace

void giftCard::byebyeGiftCard() {
  if (engine::AudioSource* source = aSource_closeGiftCard.get()) source->playOneShot(aClip_closeGiftCard);
  trigger(anime_GiftCard, "byebyeGiftCard");
}

bool giftCard::onMessage(std::string_view operation) {
  if (operation != "byebyeGiftCard") return false;
  byebyeGiftCard();
  return true;
}

void rewardCardGift::RevealReward() { trigger(anime_reward, "revealReward"); }
void rewardCardGift::RevealRewardCard() { trigger(anime_rewardCard, "revealRewardCard"); }
void rewardCardGift::goodbyeRewardCard() { trigger(anime_rewardCard, "goodbyeRewardCard"); }

bool rewardCardGift::onMessage(std::string_view operation) {
  if (operation == "RevealReward")
    RevealReward();
  else if (operation == "RevealRewardCard")
    RevealRewardCard();
  else if (operation == "goodbyeRewardCard")
    goodbyeRewardCard();
  else
    return false;
  return true;
}

void multiplySliderManager::ActivateAnimator() { trigger(addOnsAnimator, "addOns"); }

bool multiplySliderManager::onMessage(std::string_view operation) {
  if (operation != "ActivateAnimator") return false;
  ActivateAnimator();
  return true;
}

}  // namespace game
