#pragma once

// The small helpers that animation events and buttons call to move the
// reward cards.

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

class giftCard : public engine::Component {
 public:
  /// Trigger "byebyeGiftCard".
  engine::Ref<engine::Animator> anime_GiftCard;
  engine::Ref<engine::AudioSource> aSource_closeGiftCard;
  std::string aClip_closeGiftCard;

  void byebyeGiftCard();
  bool onMessage(std::string_view operation) override;
};

class rewardCardGift : public engine::Component {
 public:
  /// Trigger "revealReward".
  engine::Ref<engine::Animator> anime_reward;
  /// Triggers "revealRewardCard", "goodbyeRewardCard".
  engine::Ref<engine::Animator> anime_rewardCard;

  void RevealReward();
  void RevealRewardCard();
  void goodbyeRewardCard();
  bool onMessage(std::string_view operation) override;
};

class multiplySliderManager : public engine::Component {
 public:
  /// Trigger "addOns".
  engine::Ref<engine::Animator> addOnsAnimator;

  void ActivateAnimator();
  bool onMessage(std::string_view operation) override;
};

}  // namespace game
