#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

/// The free timed gift of the main menu: opens when its button is ready,
/// rolls emeralds of one colour or coins, shows them on a card and starts
/// the waiting time again.
class Gift : public engine::Component {
 public:
  /// Own animation controller, found at scene start: "ShowGiftCard", "byebyeGiftCard".
  engine::Ref<engine::Animator> anime_GiftCard;
  bool open_state_GiftCard = false;
  /// The gift box, trigger "openGift"; without it the gift never opens.
  engine::Ref<engine::Animator> anime_OpenGift;
  /// The main menu's gift button.
  engine::Ref<engine::Button> chestButton;
  engine::Ref<engine::AudioSource> aSource_ClickEvents;
  std::string aClip_ShowGiftCard;
  std::string aClip_CloseGiftCard;
  std::string aClip_OpenGift;
  /// Never played.
  std::string aClip_CannotOpenGift;
  engine::Ref<engine::Image> reward_Img;
  engine::Ref<engine::Image> rewardCard_Img;
  /// Picture names; their names decide the reward.
  std::vector<std::string> rewardImages;
  int index = 0;
  std::string rewardNameSprite;
  std::string rewardName;
  std::string rewardAmount;
  // What this component has handed out since it was created; not stored.
  int goldenCount = 0;
  int blueCount = 0;
  int roseCount = 0;
  int redCount = 0;
  int greenCount = 0;
  int coins = 0;
  engine::Ref<engine::Text> itemName_text;
  engine::Ref<engine::Text> itemAmount_text;

  void ShowGiftCard();
  void OpenGift();
  void CloseGiftCard();
  /// The roll.
  void ManageRewardSystem();

  void onStart() override;
  bool onMessage(std::string_view operation) override;

 private:
  int* runningTotalOf(std::string_view picture);
  void showPicture();
};

}  // namespace game
