/*
 * Drives the intro's animators: flags start the missile and the fight, and InfoPressed fires the
 * trigger that moves the information panel in or out, depending on InfoIsOpen.
 */
#include "game/menus/before_intro_script.h"

namespace game {

namespace {
// Gives an empty reference for a missing object as well as for one without an animator.
engine::Ref<engine::Animator> animatorOf(const engine::Ref<engine::Object>& object) {
  engine::Animator* animator = object ? object->getComponent<engine::Animator>() : nullptr;
  return animator ? animator->refAs<engine::Animator>() : engine::Ref<engine::Animator>{};
}
}  // namespace

void BeforeIntroScript::onCreate() {
  A1 = animatorOf(C1);
  A2 = animatorOf(C2);
  engine::Animator* own = object().getComponent<engine::Animator>();
  mainAnime = own ? own->refAs<engine::Animator>() : engine::Ref<engine::Animator>{};
  if (engine::Ref<engine::Animator> missile = animatorOf(Missile)) missile->setBool("RotateMissile", true);
  InfoIsOpen = false;
}

void BeforeIntroScript::onUpdate() {
  if (A1) A1->setBool("Fight", true);
  if (A2) A2->setBool("Fight", true);
}

void BeforeIntroScript::InfoPressed() {
  if (!mainAnime) return;
  if (!InfoIsOpen) {
    // InfoIsOpen stays down here; it rises when the animation reports its end through
    // SetToFalseWhenAnimeEnds.
    mainAnime->setTrigger("FlyIn");
  } else {
    mainAnime->setTrigger("FlyOut");
    InfoIsOpen = false;
  }
}

// Despite its name this raises the flag, so the next press flies the panel out.
void BeforeIntroScript::SetToFalseWhenAnimeEnds() { InfoIsOpen = true; }

bool BeforeIntroScript::onMessage(std::string_view operation) {
  if (operation == "InfoPressed") {
    InfoPressed();
  } else if (operation == "SetToFalseWhenAnimeEnds") {
    SetToFalseWhenAnimeEnds();
  } else {
    // Tells the caller that the name is not handled here.
    return false;
  }
  return true;
}

}  // namespace game
