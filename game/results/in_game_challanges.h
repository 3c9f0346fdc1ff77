#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_library.h"
#include "engine/ui/text.h"

namespace game {

/// The in-level challenge banner: watches the stored kill total, marks the
/// eight lifetime challenges complete as their thresholds are reached, and
/// announces each one once for the life of the installation.
class inGameChallanges : public engine::Component {
 public:
  // ----- designer-set references -----
  engine::Ref<engine::Text> challangeNum_txt;
  const engine::Template* fireWorks = nullptr;
  engine::Ref<engine::Object> pos1;
  engine::Ref<engine::Object> pos2;
  /// Seconds a firework copy lives.
  float duration = 1.5f;

  // ----- state -----
  /// The own animator ("showChallangeCompleted"); may stay empty.
  engine::Ref<engine::Animator> anime;
  int currentNumOfKills = 0;
  /// Mirror the banner keys "Challange_1_Animated" ... "Challange_8_Animated".
  int Challange_1_Animated = 0;
  int Challange_2_Animated = 0;
  int Challange_3_Animated = 0;
  int Challange_4_Animated = 0;
  int Challange_5_Animated = 0;
  int Challange_6_Animated = 0;
  int Challange_7_Animated = 0;
  int Challange_8_Animated = 0;

  // ----- operations -----
  void ChallangeHandler(int numOfKills);
  void ManageChallanges_ComplitedChallanges(int numOfKills);
  void playFX_challangeDone();

  void onCreate() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  int* bannerField(int n);
};

}  // namespace game
