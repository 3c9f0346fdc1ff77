#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace game {

// The progress-reset dialog of the level select, and the highlight of the
// last unlocked level's slide.
class LevelManager : public engine::Component {
 public:
  engine::Ref<engine::Animator> anime_ResetGame;
  engine::Ref<engine::Animator> anime_DarkenLighten;
  // One slide per level; each carries an engine::Outline.
  std::vector<engine::Ref<engine::Object>> slides_levels;
  float timer = 0.0f;
  float repeatTime = 0.2f;

  void executeBeforeReset();
  void YES_option();
  void NO_option();
  void ResetLevels();
  void LastAccomplishedLevel(float timer);

  bool onMessage(std::string_view operation) override;
};

}  // namespace game
