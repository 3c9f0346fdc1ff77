/*
 * Compares the stored kill total with eight thresholds every frame and marks those reached as
 * complete. Two stored flags per challenge steer this: the completion flag keeps it from being
 * handled again, and the banner flag holds back the animation trigger once it is set. onCreate
 * lines up the banner fields with the store before onUpdate starts passing the total on. The
 * fireworks wait for their own message.
 */
#include "game/results/in_game_challanges.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/stored_values.h"

namespace game {

using engine::SavedState;

namespace {

struct Challange {
  int killThreshold;
  std::string_view completionKey;
  std::string_view bannerKey;
};

constexpr std::array<Challange, 8> kChallanges{{
    {10, "challangeOne_complete", "Challange_1_Animated"},
    {20, "challangeTwo_complete", "Challange_2_Animated"},
    {30, "challangeThree_complete", "Challange_3_Animated"},
    {50, "challangeFour_complete", "Challange_4_Animated"},
    {70, "challangeFive_complete", "Challange_5_Animated"},
    {100, "challangeSix_complete", "Challange_6_Animated"},
    {200, "challangeSeven_complete", "Challange_7_Animated"},
    {500, "challangeEight_complete", "Challange_8_Animated"},
}};

}  // namespace

// Takes n from 1 to 8 without a range check. The order must match kChallanges, where entry n - 1
// is the same challenge.
int* inGameChallanges::bannerField(int n) {
  int* const fields[] = {&Challange_1_Animated, &Challange_2_Animated, &Challange_3_Animated, &Challange_4_Animated,
                         &Challange_5_Animated, &Challange_6_Animated, &Challange_7_Animated, &Challange_8_Animated};
  return fields[n - 1];
}

void inGameChallanges::onCreate() {
  if (auto* animator = object().getComponent<engine::Animator>()) anime = animator->refAs<engine::Animator>();
  // This key is first written at 10 kills, so until then each creation stores the fields' values;
  // afterwards the store overwrites the fields.
  const bool firstVisit = !SavedState::HasKey("challangeOne_complete");
  for (int n = 1; n <= 8; ++n) {
    const std::string_view key = kChallanges[static_cast<std::size_t>(n - 1)].bannerKey;
    if (firstVisit)
      SavedState::SetInt(key, *bannerField(n));
    else
      *bannerField(n) = storedInt(key, 0);
  }
}

void inGameChallanges::onUpdate() {
  // read every frame: the key's range is looked up once, not hashed per read
  static const StoredKey killsKey("totalKills");
  currentNumOfKills = storedInt(killsKey, 0);
  ManageChallanges_ComplitedChallanges(currentNumOfKills);
}

void inGameChallanges::ManageChallanges_ComplitedChallanges(int numOfKills) { ChallangeHandler(numOfKills); }

void inGameChallanges::ChallangeHandler(int numOfKills) {
  for (int n = 1; n <= 8; ++n) {
    const Challange& challange = kChallanges[static_cast<std::size_t>(n - 1)];
    // Several can complete in one frame: 35 kills with no flags set pass 1, 2 and 3, and the text
    // ends up showing 3.
    if (numOfKills < challange.killThreshold || storedInt(challange.completionKey, 0) != 0) continue;
    if (engine::Text* text = challangeNum_txt.get()) text->setText(std::to_string(n));
    SavedState::SetInt(challange.completionKey, 1);
    if (storedInt(challange.bannerKey, 0) == 0) {
      if (engine::Animator* animator = anime.get()) animator->setTrigger("showChallangeCompleted");
      SavedState::SetInt(challange.bannerKey, 1);
      *bannerField(n) = 1;
      log().print("Challange ", n, " complete!", storedInt(challange.completionKey));
    }
  }
}

void inGameChallanges::playFX_challangeDone() {
  if (!fireWorks) return;
  // A position that is not set is skipped, and each spawned effect gets its own removal after
  // duration.
  for (const engine::Ref<engine::Object>& at : {pos1, pos2})
    if (const engine::Object* place = at.get())
      world().destroy(world().spawn(*fireWorks, place->transform().position()), duration);
}

bool inGameChallanges::onMessage(std::string_view operation) {
  if (operation != "playFX_challangeDone") return false;
  playFX_challangeDone();
  return true;
}

}  // namespace game
