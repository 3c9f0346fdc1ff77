/*
 * Decides once per frame whether the free gift can be taken and shows the answer on the button
 * label, the timer text and the alert. Start-up loads the stored opening time into a field shared
 * with HandleMainMenu, and each readiness test compares the clock with it. A button that cannot be
 * pressed is what keeps the countdown running. The paid chest is separate from this: it depends on
 * the saved coins and its price.
 */
#include "game/rewards/main_menu_rewards.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/menus/handle_main_menu.h"
#include "game/rewards/gift_clock.h"

namespace game {

namespace {

// The ready message is long; the countdown is short and drawn large.
constexpr int kReadyFontSize = 37;
constexpr int kCountdownFontSize = 61;

}  // namespace

void MainMenuRewards::onStart() {
  engine::Button* button = chestButton.get();
  auto* label = button ? button->object().getComponentInChildren<engine::Text>(true) : nullptr;
  chestText = label ? label->refAs<engine::Text>() : nullptr;
  HandleMainMenu::lastChestOpen = parseLastChestOpen(engine::SavedState::GetString("LastChestOpen"));
  alertStatus = false;
  // The test needs lastChestOpen loaded and alertStatus cleared before it, because it sets the
  // flag itself when the gift is ready. It stands first in the condition so that this happens
  // without a button too.
  if (!IsChestReady() && button) {
    button->setInteractable(false);
    if (engine::Text* text = chestText.get()) text->setText("Not Ready");
  }
}

float MainMenuRewards::secondsLeft() const {
  return giftSecondsLeft(engine::Services::of(world()).clock().ticks(), HandleMainMenu::lastChestOpen, msToWait);
}

bool MainMenuRewards::IsChestReady() {
  if (secondsLeft() >= 0.0f) return false;
  if (engine::Text* timer = chestTimer.get()) {
    timer->setFontSize(kReadyFontSize);
    timer->setText("Collect your reward!");
  }
  if (engine::Text* label = chestText.get()) label->setText("Open");
  alertStatus = true;
  return true;
}

void MainMenuRewards::onUpdate() {
  engine::Button* button = chestButton.get();
  if (button && !button->interactable()) {
    if (IsChestReady()) {
      button->setInteractable(true);
      // The alert, already flagged by the test, is first triggered on the next update.
      return;
    }
    alertStatus = false;
    if (engine::Text* timer = chestTimer.get()) {
      timer->setFontSize(kCountdownFontSize);
      timer->setText(giftCountdownText(secondsLeft()));
    }
  }
  if (alertStatus)
    if (engine::Animator* alert = BaseGiftAlert.get()) alert->setTrigger("rewardReady");
  if (!IsChestReady())
    if (engine::Text* label = chestText.get()) label->setText("Not Ready");
}

void MainMenuRewards::OpenChest() {
  const int coins = engine::SavedState::GetInt("coins", 0);
  // Exactly the price is enough: 550 coins at a price of 550 leave 0.
  if (coins >= priceOfChest) {
    mainMenuSoundManager::chestOpen_Click = true;
    if (engine::Animator* chest = chestAnime.get()) chest->setTrigger("openChestMenu");
    engine::SavedState::SetInt("coins", coins - priceOfChest);
  } else {
    mainMenuSoundManager::chestDenied_Click = true;
  }
}

bool MainMenuRewards::onMessage(std::string_view operation) {
  if (operation != "OpenChest") return false;
  OpenChest();
  return true;
}

}  // namespace game
