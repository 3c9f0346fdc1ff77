/*
 * Parents the weapon to the attach point, then copies the point's position and rotation; an empty
 * reference skips everything.
 */
#include "game/weapons/attach_weapon.h"

namespace game {

void AttachWeapon::onStart() {
  engine::Object* point = attachPoint.get();
  engine::Object* weapon = Weapon.get();
  if (!point || !weapon) return;
  weapon->setParent(point);
  weapon->transform().setPosition(point->transform().position());
  weapon->transform().setRotation(point->transform().rotation());
}

}  // namespace game
