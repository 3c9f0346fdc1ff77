/*
 * Runs a board of eight kill challenges: reaching a threshold makes a gift claimable, and claiming
 * it pays coins into the store and marks it opened. onCreate brings in the saved block, onStart
 * collects the tagged scene objects, and onUpdate then marks reached challenges before it unlocks
 * their gifts, so a gift opens up in the frame its challenge is marked. Single claims and
 * collect-all set the same opened flag, which stops a second payment. Challenge numbers run from 1
 * to 8 while list positions run from 0 to 7, so check which one a parameter expects.
 */
#include "game/rewards/challanges.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/named_operations.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

using engine::SavedState;

constexpr int kChallangeCount = 8;

// Entry N - 1 belongs to challenge N. The spelling is part of the save format: a changed key would
// no longer find the old value, and load would fall back to 0.
constexpr std::array<std::string_view, kChallangeCount> kCompleteKeys{
    "challangeOne_complete",  "challangeTwo_complete", "challangeThree_complete", "challangeFour_complete",
    "challangeFive_complete", "challangeSix_complete", "challangeSeven_complete", "challangeEight_complete"};
constexpr std::array<std::string_view, kChallangeCount> kGiftKeys{"gift_1_opened", "gift_2_opened", "gift_3_opened",
                                                                  "gift_4_opened", "gift_5_opened", "gift_6_opened",
                                                                  "gift_7_opened", "gift_8_opened"};

/// The claimed stamp waits for the coins to fly, the check mark for the stamp.
constexpr float kStampDelaySeconds = 2.2f;
// Counted from the stamp, not from the claim, so the check mark of a single claim appears 2.2 +
// 0.5 = 2.7 seconds after its routine starts.
constexpr float kCheckmarkDelaySeconds = 0.5f;
/// Collect-all hides the reward pictures once its coins have flown.
constexpr float kCollectAllPicturesSeconds = 1.5f;
/// The side bars slide in once the board has opened.
constexpr float kSideBarsDelaySeconds = 2.5f;

// Turns a challenge number into an array index: 1 gives 0 and 8 gives 7. There is no range check,
// and 0 would wrap round to a huge index, so callers must stay within 1 to 8.
std::size_t at(int challange) { return static_cast<std::size_t>(challange - 1); }

// Takes a position, not a challenge number. A scene with fewer than eight tagged objects is
// tolerated, because a position past the end gives null and the callers skip that object.
engine::Object* objectAt(const std::vector<engine::Ref<engine::Object>>& list, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(position)].get();
}

void trigger(const engine::Ref<engine::Animator>& anime, std::string_view name) {
  if (engine::Animator* animator = anime.get()) animator->setTrigger(name);
}

// Keeps the order in which the world returns the objects. That order decides which challenge an
// object stands for, since the lists are later read by position.
std::vector<engine::Ref<engine::Object>> tagged(const engine::World& world, std::string_view tag) {
  std::vector<engine::Ref<engine::Object>> refs;
  for (engine::Object* found : world.findAllWithTag(tag)) refs.push_back(found->ref());
  return refs;
}

// Gives an empty reference when the bar or its text is missing; the ManageTxtValue methods test
// for that before they write.
engine::Ref<engine::Text> textAmongChildren(const engine::Ref<engine::Animator>& bar) {
  if (!bar) return nullptr;
  engine::Text* text = bar->object().getComponentInChildren<engine::Text>(true);
  return text ? text->refAs<engine::Text>() : nullptr;
}

}  // namespace

// ----- the per-challenge fields -----

int& Challanges::complete(int challange) {
  // The order of this table ties a number to its member, as in the accessors below. Returning a
  // reference lets load and the claim steps write the member through the call; the table itself
  // holds pointers, so nothing refers to the local array afterwards.
  int* const fields[] = {&challangeOne_complete,   &challangeTwo_complete,  &challangeThree_complete,
                         &challangeFour_complete,  &challangeFive_complete, &challangeSix_complete,
                         &challangeSeven_complete, &challangeEight_complete};
  return *fields[at(challange)];
}

int& Challanges::giftOpened(int challange) {
  int* const fields[] = {&gift_1_opened, &gift_2_opened, &gift_3_opened, &gift_4_opened,
                         &gift_5_opened, &gift_6_opened, &gift_7_opened, &gift_8_opened};
  return *fields[at(challange)];
}

bool& Challanges::claimFlag(int challange) {
  bool* const fields[] = {&claim_challange1, &claim_challange2, &claim_challange3, &claim_challange4,
                          &claim_challange5, &claim_challange6, &claim_challange7, &claim_challange8};
  return *fields[at(challange)];
}

int Challanges::kills(int challange) const {
  const int fields[] = {challangeOne_kills,  challangeTwo_kills, challangeThree_kills, challangeFour_kills,
                        challangeFive_kills, challangeSix_kills, challangeSeven_kills, challangeEight_kills};
  return fields[at(challange)];
}

int Challanges::reward(int challange) const {
  const int fields[] = {challange_1_reward, challange_2_reward, challange_3_reward, challange_4_reward,
                        challange_5_reward, challange_6_reward, challange_7_reward, challange_8_reward};
  return fields[at(challange)];
}

engine::Ref<engine::Animator>& Challanges::coininator(int challange) {
  engine::Ref<engine::Animator>* const fields[] = {&anime_Coininator_1, &anime_Coininator_2, &anime_Coininator_3,
                                                   &anime_Coininator_4, &anime_Coininator_5, &anime_Coininator_6,
                                                   &anime_Coininator_7, &anime_Coininator_8};
  return *fields[at(challange)];
}

engine::Ref<engine::Animator>& Challanges::claimedStamp(int challange) {
  engine::Ref<engine::Animator>* const fields[] = {&anime_Claimed_1, &anime_Claimed_2, &anime_Claimed_3,
                                                   &anime_Claimed_4, &anime_Claimed_5, &anime_Claimed_6,
                                                   &anime_Claimed_7, &anime_Claimed_8};
  return *fields[at(challange)];
}

// ----- lifecycle -----

void Challanges::onCreate() {
  instance = refAs<Challanges>();
  // The first key stands for the whole block. If it is absent, the members' initial values are
  // written out, so that later starts find a full set of keys and take the load path.
  if (!SavedState::HasKey("challangeOne_complete")) {
    Save();
    return;
  }
  load();
}

void Challanges::load() {
  for (int n = 1; n <= kChallangeCount; ++n) {
    // Number 3, for example, reads index 2 of both key tables: "challangeThree_complete" and
    // "gift_3_opened". A missing key counts as not reached or not opened.
    complete(n) = storedInt(kCompleteKeys[at(n)], 0);
    giftOpened(n) = storedInt(kGiftKeys[at(n)], 0);
  }
  ClaimedAll = storedInt("ClaimedAll", 0);
}

void Challanges::Save() {
  for (int n = 1; n <= kChallangeCount; ++n) {
    SavedState::SetInt(kCompleteKeys[at(n)], complete(n));
    SavedState::SetInt(kGiftKeys[at(n)], giftOpened(n));
  }
  SavedState::SetInt("ClaimedAll", ClaimedAll);
}

void Challanges::onStart() {
  StartStuff();
  // collect-all is available once per visit
  if (Challanges* board = Instance()) {
    // Runs after onCreate has loaded the block, so a 1 left by the previous visit is replaced
    // here. StartStuff called by message does not come through here and leaves the flag as it is.
    board->ClaimedAll = 0;
    board->Save();
  }
}

void Challanges::StartStuff() {
  GIFTS = tagged(world(), "gifts");
  REWARDS = tagged(world(), "ChallangeReward");
  PROGRESS_IMGS = tagged(world(), "ChallangeDone");
  currentKills = storedInt("totalKills", 0);
  log().print(currentKills, " current kills    rewards num: ", REWARDS.size());
  // Needs REWARDS and PROGRESS_IMGS from the lines above; with empty lists it could neither hide
  // pictures nor set check marks for gifts opened earlier.
  GiftManager();
  // Both labels have to be looked up before the two ManageTxtValue calls, which do nothing while
  // their reference is empty.
  numOfCoins = textAmongChildren(CoinsSideBarAnime);
  numOfKills = textAmongChildren(KillCounterSideBarAnime);
  ManageTxtValue_Coins(storedInt("coins", 0));
  ManageTxtValue_Kills(storedInt("totalKills", 0));
  engine::Object* music = world().findWithTag("BGMusic");
  LevelAudioManager* found = music ? music->getComponent<LevelAudioManager>() : nullptr;
  sounds = found ? found->refAs<LevelAudioManager>() : nullptr;
}

void Challanges::onUpdate() {
  ManageChallanges_ComplitedChallanges();
  ManageChallanges_AvailableGift();
}

// ----- every frame -----

void Challanges::ManageChallanges_ComplitedChallanges() {
  Challanges* board = Instance();
  if (!board) return;
  for (int n = 1; n <= kChallangeCount; ++n) {
    // Stopping at the first unreached threshold relies on the thresholds rising with the number.
    // With 55 kills the limits 10, 20, 30 and 50 pass and 70 ends the loop, so challenges 1 to 4
    // are marked. A lower limit placed after a higher one could be missed.
    if (board->kills(n) > board->currentKills) break;
    board->complete(n) = 1;
    board->Save();
    log().print("Challange ", n, " complete!");
  }
}

void Challanges::ManageChallanges_AvailableGift() {
  Challanges* board = Instance();
  // Without gift objects no claim flag is raised, because this loop is where that happens, and
  // collect-all then has nothing to claim.
  if (!board || GIFTS.empty()) return;
  for (int n = 1; n <= kChallangeCount; ++n) {
    engine::Object* gift = objectAt(GIFTS, n - 1);
    engine::Button* button = gift ? gift->getComponentInChildren<engine::Button>(true) : nullptr;
    // Covers both ends of a gift's life: not yet earned, and already claimed. The button is
    // switched off again on each pass, so a claimed gift loses its button on the next update
    // without claimGift having to touch it.
    if (board->complete(n) == 0 || board->giftOpened(n) == 1) {
      if (button) button->setInteractable(false);
      if (n == 4) log().print("gift 4 not interactable");
      continue;
    }
    if (gift)
      if (auto* animator = gift->getComponent<engine::Animator>()) animator->setTrigger("getYourGift");
    if (button) button->setInteractable(true);
    // Lets ClaimAllGifts pick up this gift. The flag stays raised after the claim, so it has to be
    // read together with giftOpened.
    board->claimFlag(n) = true;
    if (n <= 4) log().print("claim gift ", n);
  }
}

// ----- claiming -----

void Challanges::ClickEvent_Gift_1() { claimGift(1); }
void Challanges::ClickEvent_Gift_2() { claimGift(2); }
void Challanges::ClickEvent_Gift_3() { claimGift(3); }
void Challanges::ClickEvent_Gift_4() { claimGift(4); }
void Challanges::ClickEvent_Gift_5() { claimGift(5); }
void Challanges::ClickEvent_Gift_6() { claimGift(6); }
void Challanges::ClickEvent_Gift_7() { claimGift(7); }
void Challanges::ClickEvent_Gift_8() { claimGift(8); }

// Checks completion and the opened flag itself instead of relying on the button state, because the
// click operations can also arrive by name through onMessage. The opened flag is set before this
// call returns, so a second click during the animation is refused.
void Challanges::claimGift(int challange) {
  Challanges* board = Instance();
  if (!board || board->complete(challange) == 0) return;
  // A gift pays once for the life of the save, whatever reaches this call.
  if (board->giftOpened(challange) != 0) return;
  AnimateCoins(challange);
  GetCoins(challange);
  // The routine takes a position, hence the - 1: gift 3 passes 2, which hides picture 2, stamps
  // challenge 3 and checks progress image 2.
  startRoutine(GiftIsClaimed(challange - 1));
  GiftIsOpened(challange);
}

void Challanges::AnimateCoins(int challange) {
  engine::Animator* animator = coininator(challange).get();
  if (!animator) return;
  if (!animator->object().activeSelf()) animator->object().setActive(true);
  animator->setTrigger("coininator");
}

void Challanges::GetCoins(int challange) {
  // The label is set from the result of the addition, so the coins are not read from the store a
  // second time.
  const int coins = addToStored("coins", reward(challange));
  ManageTxtValue_Coins(coins);
}

// Plays the visible half of a single claim, spread over time. Here `reward` is a position from 0
// to 7 and hides the method of the same name; it is not an amount of coins. AnimateClaimed counts
// from 1, so it gets the position plus one.
engine::Routine Challanges::GiftIsClaimed(int reward) {
  if (sounds) sounds->CHALLANGES_SOUNDS_GetReward();
  co_await engine::WaitSeconds{kStampDelaySeconds};
  DisableReward(reward);
  AnimateClaimed(reward + 1);
  co_await engine::WaitSeconds{kCheckmarkDelaySeconds};
  SetStatusImg(reward);
}

// Records the claim at once instead of at the end of the animation. If the scene is left before
// the stamp appears, GiftManager can still draw the gift as claimed at the next start.
void Challanges::GiftIsOpened(int challange) {
  Challanges* board = Instance();
  if (!board) return;
  board->giftOpened(challange) = 1;
  board->Save();
}

void Challanges::AnimateClaimed(int challange) { trigger(claimedStamp(challange), "claimGift"); }

void Challanges::SetStatusImg(int challange) {
  engine::Object* progress = objectAt(PROGRESS_IMGS, challange);
  if (!progress) return;
  if (auto* image = progress->getComponent<engine::Image>()) image->setPicture(checkmark_sprite);
  progress->setActive(true);
}

void Challanges::DisableReward(int challange) {
  if (engine::Object* picture = objectAt(REWARDS, challange)) picture->setActive(false);
}

// Restores the final look of gifts opened earlier, without the delays and sound of GiftIsClaimed
// and without paying anything.
void Challanges::GiftManager() {
  Challanges* board = Instance();
  if (!board) return;
  for (int n = 1; n <= kChallangeCount; ++n) {
    if (board->giftOpened(n) != 1) continue;
    DisableReward(n - 1);
    AnimateClaimed(n);
    SetStatusImg(n - 1);
  }
}

// Goes by the opened flags, not by the list of gifts just collected. A gift claimed singly a
// moment before collect-all may therefore lose its picture here, ahead of its own 2.2 second
// delay; hiding it again later changes nothing.
void Challanges::ManageDisableRewards() {
  Challanges* board = Instance();
  if (!board) return;
  for (int n = 1; n <= kChallangeCount; ++n) {
    engine::Object* picture = objectAt(REWARDS, n - 1);
    if (board->giftOpened(n) == 1 && picture && picture->activeSelf()) DisableReward(n - 1);
  }
}

void Challanges::ClickEvent_CollectAllRewards() {
  Challanges* board = Instance();
  if (!board || board->ClaimedAll != 0) return;
  ClaimAllGifts();
  log().print("All gifts are claimed.. ");
  if (sounds) sounds->CHALLANGES_SOUNDS_CollectAll();
  board->ClaimedAll = 1;
  board->Save();
}

void Challanges::ClaimAllGifts() {
  Challanges* board = Instance();
  if (!board) return;
  // Only the gifts claimed here are paid: one claimed earlier (singly, or on
  // an earlier visit) has had its coins.
  std::vector<int> claimedNow;
  for (int n = 1; n <= kChallangeCount; ++n) {
    // The claim flag alone is not enough, as it stays raised for gifts already paid. If gifts 1 to
    // 4 are unlocked and 1 was opened before, the list becomes 2, 3, 4 and pays 200 + 300 + 500 =
    // 1000 coins at the default rewards.
    if (!board->claimFlag(n) || board->giftOpened(n) != 0) continue;
    if (engine::Object* gift = objectAt(GIFTS, n - 1))
      if (auto* button = gift->getComponentInChildren<engine::Button>(true)) button->setInteractable(false);
    GiftIsOpened(n);
    AnimateClaimed(n);
    SetStatusImg(n - 1);
    claimedNow.push_back(n);
  }
  // The list has to be handed over because the opened flags no longer tell new claims from old
  // ones at this point.
  startRoutine(playCoinAnimations(std::move(claimedNow)));
}

// Takes the list by value so that the routine owns it in its own frame; a reference to the
// caller's vector would dangle once ClaimAllGifts has returned. The coins are added before the
// wait, so the delay holds back just the hiding of the pictures.
engine::Routine Challanges::playCoinAnimations(std::vector<int> claimedNow) {
  for (int n : claimedNow) {
    trigger(coininator(n), "coininator");
    GetCoins(n);
  }
  co_await engine::WaitSeconds{kCollectAllPicturesSeconds};
  ManageDisableRewards();
  log().print("hahaha ?? ");
}

// ----- the board panel -----

void Challanges::ShowcaseChallanges_UI() {
  trigger(anime_DarkenLighten, "darken");
  trigger(anime_Challanges, "showUI");
  startRoutine(ShowSideBars());
}

engine::Routine Challanges::ShowSideBars() {
  co_await engine::WaitSeconds{kSideBarsDelaySeconds};
  ShowKillCounter(KillCounterSideBarAnime);
  ShowCoinsNum(CoinsSideBarAnime);
}

void Challanges::CloseChallanges_UI() {
  ExitKillCounter(KillCounterSideBarAnime);
  ExitCoinsNum(CoinsSideBarAnime);
  trigger(anime_DarkenLighten, "lighten");
  trigger(anime_Challanges, "closeUI");
}

void Challanges::ClickEvent_NextChallanges() {
  engine::Object* first = UI_slide1.get();
  engine::Object* second = UI_slide2.get();
  // The second page alone decides the direction, and both pages are set from it. When both exist
  // they end up opposite to each other, even if they started out both shown or both hidden.
  const bool secondShown = second && second->activeSelf();
  if (first) first->setActive(secondShown);
  if (second) second->setActive(!secondShown);
}

void Challanges::ShowKillCounter(const engine::Ref<engine::Animator>& anime) { trigger(anime, "showKills"); }
void Challanges::ExitKillCounter(const engine::Ref<engine::Animator>& anime) { trigger(anime, "exitKills"); }
void Challanges::ShowCoinsNum(const engine::Ref<engine::Animator>& anime) { trigger(anime, "showCoins"); }
void Challanges::ExitCoinsNum(const engine::Ref<engine::Animator>& anime) { trigger(anime, "exitCoins"); }

void Challanges::ManageTxtValue_Coins(int coins) {
  if (numOfCoins) numOfCoins->setText(std::to_string(coins));
}

void Challanges::ManageTxtValue_Kills(int kills) {
  if (numOfKills) numOfKills->setText(std::to_string(kills));
}

bool Challanges::onMessage(std::string_view operation) {
  using Operation = void (Challanges::*)();
  // Maps the names that messages carry to methods. A renamed method needs its string kept as it
  // was, or senders using the old name no longer reach it.
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"ShowcaseChallanges_UI", &Challanges::ShowcaseChallanges_UI},
      {"CloseChallanges_UI", &Challanges::CloseChallanges_UI},
      {"ClickEvent_Gift_1", &Challanges::ClickEvent_Gift_1},
      {"ClickEvent_Gift_2", &Challanges::ClickEvent_Gift_2},
      {"ClickEvent_Gift_3", &Challanges::ClickEvent_Gift_3},
      {"ClickEvent_Gift_4", &Challanges::ClickEvent_Gift_4},
      {"ClickEvent_Gift_5", &Challanges::ClickEvent_Gift_5},
      {"ClickEvent_Gift_6", &Challanges::ClickEvent_Gift_6},
      {"ClickEvent_Gift_7", &Challanges::ClickEvent_Gift_7},
      {"ClickEvent_Gift_8", &Challanges::ClickEvent_Gift_8},
      {"ClickEvent_CollectAllRewards", &Challanges::ClickEvent_CollectAllRewards},
      {"ClickEvent_NextChallanges", &Challanges::ClickEvent_NextChallanges},
      {"Save", &Challanges::Save},
      {"StartStuff", &Challanges::StartStuff},
  };
  return engine::callNamed(*this, kOperations, operation);
}

}  // namespace game
