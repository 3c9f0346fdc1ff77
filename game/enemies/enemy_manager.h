#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

/// The trigger volume that stands for a hit by the launcher: an enemy that
/// enters it dies at once and the kill is reported.
class EnemyManager : public engine::Component {
 public:
  void onTriggerEnter(engine::Object& other) override;
};

}  // namespace game
