#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

/// The run score's in-level side: score points per kill with the streak
/// milestones, the kill-points pop-up at the enemy's side, the "x2"
/// indicator, and the scene name kept under "lastScene".
class Manager : public engine::Component {
 public:
  // ----- shared run flags -----
  /// The run's score; 0 at the run score's scene start.
  static inline int scoreValue = 0;
  /// A counted kill waits for its points pop-up.
  static inline bool activateScorePoints = false;

  // ----- designer-set references -----
  /// The "x2" indicator; its object carries the indicator text.
  engine::Ref<engine::Animator> multiplyAnime;
  /// The kill-points pop-up; a child carries an animator with "score".
  engine::Ref<engine::Object> hitScoreParent;
  engine::Ref<engine::Text> hitScoreText;
  engine::Ref<engine::Object> leftPosForScoreTxt;
  engine::Ref<engine::Object> rightPosForScoreTxt;

  // ----- state -----
  /// Taken at scene start from multiplyAnime's object; may stay empty.
  engine::Ref<engine::Text> multiplyText;
  /// The side chosen by the last hit; empty until the first one.
  engine::Ref<engine::Object> ScorePosition;
  /// Milestone already used in this scene (0 = not yet).
  int streak2 = 0;
  int streak4 = 0;
  int streak6 = 0;
  int streak8 = 0;
  int streak10 = 0;
  int streak14 = 0;
  int streak18 = 0;
  int streak22 = 0;
  int streak26 = 0;
  int streak30 = 0;
  int streak35 = 0;
  int streak40 = 0;
  int multiplierx2 = 2;
  std::string lastScene;

  // ----- operations -----
  /// The launcher rule of "currentWeaponIndex": base points and milestones.
  void ScorePointsRule();
  void SetScorePosition();
  void ShowScorePoints();
  /// The counter of a milestone streak; nullptr for a streak that is none.
  int* MilestoneCounter(int streak);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
};

}  // namespace game
