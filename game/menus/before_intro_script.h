#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace game {

/// The intro's life: the missile spins, the two characters fight, and the
/// information button flies the information panel in and out.
class BeforeIntroScript : public engine::Component {
 public:
  /// Its controller has the flag "RotateMissile".
  engine::Ref<engine::Object> Missile;
  /// Their controllers have the flag "Fight".
  engine::Ref<engine::Object> C1;
  engine::Ref<engine::Object> C2;
  engine::Ref<engine::Object> InfoUI;
  // Found at creation; mainAnime is this object's own (triggers "FlyIn", "FlyOut").
  engine::Ref<engine::Animator> A1;
  engine::Ref<engine::Animator> A2;
  engine::Ref<engine::Animator> mainAnime;
  bool InfoIsOpen = false;

  void InfoPressed();
  /// Called by the fly-in animation as it ends: the panel is now open.
  void SetToFalseWhenAnimeEnds();

  void onCreate() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;
};

}  // namespace game
