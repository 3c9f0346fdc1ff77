/*
 * Opens a timed gift box and shows its reward on a card. OpenGift stamps the opening time, blocks
 * the button and then hands over to ManageRewardSystem, which picks a picture, derives the reward
 * kind from it, adds the amount to the store and fills in the card. Showing and closing the card
 * are separate operations that change its state flag and animation and pay nothing. The reward
 * step can also be called by its own name, and then neither the time nor the button is touched.
 */
#include "game/rewards/gift.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/menus/handle_main_menu.h"
#include "game/rewards/reward_kinds.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

// A coin card's picture is drawn large; halved it matches the emerald cards.
constexpr float kCoinCardScale = 0.5f;

}  // namespace

void Gift::onStart() {
  open_state_GiftCard = false;
  auto* own = object().getComponent<engine::Animator>();
  anime_GiftCard = own ? own->refAs<engine::Animator>() : nullptr;
}

void Gift::ShowGiftCard() {
  open_state_GiftCard = true;
  if (engine::AudioSource* source = aSource_ClickEvents.get()) source->playOneShot(aClip_ShowGiftCard);
  if (engine::Animator* card = anime_GiftCard.get()) card->setTrigger("ShowGiftCard");
}

void Gift::CloseGiftCard() {
  open_state_GiftCard = false;
  if (engine::AudioSource* source = aSource_ClickEvents.get()) source->playOneShot(aClip_CloseGiftCard);
  if (engine::Animator* card = anime_GiftCard.get()) card->setTrigger("byebyeGiftCard");
}

void Gift::OpenGift() {
  engine::Animator* box = anime_OpenGift.get();
  // Without the box's animator the whole opening is dropped, before the time is stamped or a
  // reward is given.
  if (!box) return;
  box->setTrigger("openGift");
  const std::uint64_t now = engine::Services::of(world()).clock().ticks();
  // The same tick value goes into the shared field and the saved string, so the running menu and a
  // later start work from one opening time. Both are written before the reward is rolled.
  HandleMainMenu::lastChestOpen = now;
  engine::SavedState::SetString("LastChestOpen", std::to_string(now));
  if (engine::Button* button = chestButton.get()) button->setInteractable(false);
  if (engine::AudioSource* source = aSource_ClickEvents.get()) source->playOneShot(aClip_OpenGift);
  ManageRewardSystem();
}

void Gift::ManageRewardSystem() {
  if (rewardImages.empty()) return;
  index = random().range(0, static_cast<int>(rewardImages.size()));
  rewardNameSprite = rewardImages[static_cast<std::size_t>(index)];
  const std::optional<RewardKind> kind = rewardKindOf(rewardNameSprite);
  // The picture's name decides what is paid. A name that matches no kind adds nothing, yet its
  // picture is still shown, next to the name and amount left from the previous reward.
  if (kind) {
    // The + 1 makes giftMax itself reachable, because the upper bound is exclusive: a range of 1
    // to 3 is asked for as (1, 4).
    const int amount = random().range(kind->giftMin, kind->giftMax + 1);
    int* total = runningTotalOf(kind->picture);
    *total = saturatingAdd(*total, amount);
    rewardName = std::string(kind->shownName);
    rewardAmount = std::to_string(amount);
    addToStore(kind->storeKey, amount);
  }
  showPicture();
  // Sets a fixed scale instead of multiplying the current one, so several coin rewards in a row
  // stay at 0.5 and do not shrink to 0.25.
  if (kind && kind->picture == "coins")
    if (engine::Image* card = rewardCard_Img.get()) card->transform().setLocalScale(glm::vec3(kCoinCardScale));
  if (engine::Text* name = itemName_text.get()) name->setText(rewardName);
  if (engine::Text* amount = itemAmount_text.get()) amount->setText("x " + rewardAmount);
}

// Unlike the chest's counterpart, this falls back to the coin total and so never returns null,
// which is why ManageRewardSystem can use the result unchecked.
int* Gift::runningTotalOf(std::string_view picture) {
  if (picture == "emerald") return &goldenCount;
  if (picture == "emerald1") return &redCount;
  if (picture == "emerald2") return &roseCount;
  if (picture == "emerald3") return &greenCount;
  if (picture == "emerald4") return &blueCount;
  return &coins;
}

void Gift::showPicture() {
  if (engine::Image* image = reward_Img.get()) image->setPicture(rewardNameSprite);
  if (engine::Image* image = rewardCard_Img.get()) image->setPicture(rewardNameSprite);
}

bool Gift::onMessage(std::string_view operation) {
  if (operation == "ShowGiftCard")
    ShowGiftCard();
  else if (operation == "OpenGift")
    OpenGift();
  else if (operation == "CloseGiftCard")
    CloseGiftCard();
  else if (operation == "ManageRewardSystem")
    ManageRewardSystem();
  else
    return false;
  return true;
}

}  // namespace game
