#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

/// The base's trigger volume: an enemy that reaches it raises the base-hit flag.
class enemySelfDestruction : public engine::Component {
 public:
  void onTriggerEnter(engine::Object& other) override;

 private:
  engine::Routine RaiseBaseHit();
};

}  // namespace game
