#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/audio/level_audio_manager.h"

namespace game {

/// The challenge board of the level select: eight lifetime kill challenges,
/// each with a gift of coins that is paid once, claimed one by one or all
/// together, with coin animations, claimed stamps, check marks and two side
/// bars for the coins and the lifetime kills.
class Challanges : public engine::Component {
 public:
  /// The board created last.
  static inline engine::Ref<Challanges> instance;
  static Challanges* Instance() { return instance.get(); }

  // ----- saved block: 1 once reached / claimed -----
  int challangeOne_complete = 0;
  int challangeTwo_complete = 0;
  int challangeThree_complete = 0;
  int challangeFour_complete = 0;
  int challangeFive_complete = 0;
  int challangeSix_complete = 0;
  int challangeSeven_complete = 0;
  int challangeEight_complete = 0;
  int gift_1_opened = 0;
  int gift_2_opened = 0;
  int gift_3_opened = 0;
  int gift_4_opened = 0;
  int gift_5_opened = 0;
  int gift_6_opened = 0;
  int gift_7_opened = 0;
  int gift_8_opened = 0;
  /// 1 once collect-all was used during this visit.
  int ClaimedAll = 0;

  /// Lifetime kills, read at scene start.
  int currentKills = 0;

  // ----- lifetime kills each challenge needs -----
  int challangeOne_kills = 10;
  int challangeTwo_kills = 20;
  int challangeThree_kills = 30;
  int challangeFour_kills = 50;
  int challangeFive_kills = 70;
  int challangeSix_kills = 100;
  int challangeSeven_kills = 200;
  int challangeEight_kills = 500;

  // ----- coins each gift pays -----
  int challange_1_reward = 100;
  int challange_2_reward = 200;
  int challange_3_reward = 300;
  int challange_4_reward = 500;
  int challange_5_reward = 700;
  int challange_6_reward = 1000;
  int challange_7_reward = 2000;
  int challange_8_reward = 5000;

  /// Raised while the gift waits to be claimed; never lowered during a visit.
  bool claim_challange1 = false;
  bool claim_challange2 = false;
  bool claim_challange3 = false;
  bool claim_challange4 = false;
  bool claim_challange5 = false;
  bool claim_challange6 = false;
  bool claim_challange7 = false;
  bool claim_challange8 = false;

  /// Found by tag at scene start; position N - 1 stands for challenge N.
  /// Gift objects ("gifts") carry an animator and their button among their children.
  std::vector<engine::Ref<engine::Object>> GIFTS;
  /// Reward pictures ("ChallangeReward").
  std::vector<engine::Ref<engine::Object>> REWARDS;
  /// Progress images ("ChallangeDone") that get the check mark.
  std::vector<engine::Ref<engine::Object>> PROGRESS_IMGS;

  // ----- designer-set -----
  /// The board: "showUI", "closeUI".
  engine::Ref<engine::Animator> anime_Challanges;
  /// The dimming overlay: "darken", "lighten".
  engine::Ref<engine::Animator> anime_DarkenLighten;
  /// Picture name put into a progress image once its gift is claimed.
  std::string checkmark_sprite;
  /// "showCoins" / "exitCoins"; carries the coin text among its children.
  engine::Ref<engine::Animator> CoinsSideBarAnime;
  /// "showKills" / "exitKills"; carries the kill text among its children.
  engine::Ref<engine::Animator> KillCounterSideBarAnime;
  /// Coin animations: "coininator".
  engine::Ref<engine::Animator> anime_Coininator_1;
  engine::Ref<engine::Animator> anime_Coininator_2;
  engine::Ref<engine::Animator> anime_Coininator_3;
  engine::Ref<engine::Animator> anime_Coininator_4;
  engine::Ref<engine::Animator> anime_Coininator_5;
  engine::Ref<engine::Animator> anime_Coininator_6;
  engine::Ref<engine::Animator> anime_Coininator_7;
  engine::Ref<engine::Animator> anime_Coininator_8;
  /// Claimed stamps: "claimGift".
  engine::Ref<engine::Animator> anime_Claimed_1;
  engine::Ref<engine::Animator> anime_Claimed_2;
  engine::Ref<engine::Animator> anime_Claimed_3;
  engine::Ref<engine::Animator> anime_Claimed_4;
  engine::Ref<engine::Animator> anime_Claimed_5;
  engine::Ref<engine::Animator> anime_Claimed_6;
  engine::Ref<engine::Animator> anime_Claimed_7;
  engine::Ref<engine::Animator> anime_Claimed_8;
  /// The board's pages: challenges 1 to 4, and 5 to 8.
  engine::Ref<engine::Object> UI_slide1;
  engine::Ref<engine::Object> UI_slide2;

  // ----- found at scene start; may stay empty -----
  engine::Ref<engine::Text> numOfCoins;
  engine::Ref<engine::Text> numOfKills;
  engine::Ref<LevelAudioManager> sounds;

  // ----- bound to the board's buttons -----
  void ShowcaseChallanges_UI();
  void CloseChallanges_UI();
  void ClickEvent_Gift_1();
  void ClickEvent_Gift_2();
  void ClickEvent_Gift_3();
  void ClickEvent_Gift_4();
  void ClickEvent_Gift_5();
  void ClickEvent_Gift_6();
  void ClickEvent_Gift_7();
  void ClickEvent_Gift_8();
  void ClickEvent_CollectAllRewards();
  void ClickEvent_NextChallanges();

  // ----- other operations -----
  /// Writes the seventeen keys of the block.
  void Save();
  /// The scene-start steps up to the sounds, again.
  void StartStuff();
  /// challange: 1 to 8.
  void GetCoins(int challange);
  void GiftIsOpened(int challange);
  void AnimateCoins(int challange);
  void AnimateClaimed(int challange);
  /// challange: position 0 to 7.
  void SetStatusImg(int challange);
  void DisableReward(int challange);
  void GiftManager();
  void ManageDisableRewards();
  void ClaimAllGifts();
  void ManageChallanges_ComplitedChallanges();
  void ManageChallanges_AvailableGift();
  void ShowKillCounter(const engine::Ref<engine::Animator>& anime);
  void ExitKillCounter(const engine::Ref<engine::Animator>& anime);
  void ShowCoinsNum(const engine::Ref<engine::Animator>& anime);
  void ExitCoinsNum(const engine::Ref<engine::Animator>& anime);
  void ManageTxtValue_Coins(int coins);
  void ManageTxtValue_Kills(int kills);

  // ----- timed routines -----
  engine::Routine ShowSideBars();
  /// reward: position 0 to 7.
  engine::Routine GiftIsClaimed(int reward);
  /// Pays and animates the gifts (1 to 8) that collect-all has just claimed.
  engine::Routine playCoinAnimations(std::vector<int> claimedNow);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

  // The per-challenge fields by challenge number, 1 to 8.
  int& complete(int challange);
  int& giftOpened(int challange);
  bool& claimFlag(int challange);
  int kills(int challange) const;
  int reward(int challange) const;
  engine::Ref<engine::Animator>& coininator(int challange);
  engine::Ref<engine::Animator>& claimedStamp(int challange);

 private:
  void load();
  void claimGift(int challange);
};

}  // namespace game
