/*
 * Builds the plain objects scenes are made of: drawn blocks with an optional collider, and bare
 * markers that only hold a place.
 */
#include "scenes/common/world_objects.h"

#include "engine/physics/collider.h"

namespace scenes {

engine::Object& makeBlock(engine::World& world, const BlockDef& def) {
  engine::Object& block = world.createObject(def.name, def.parent);
  block.setTag(def.tag);
  // With a parent the position is an offset from it, without one a place in the world.
  if (def.parent)
    block.transform().setLocalPosition(def.position);
  else
    block.transform().setPosition(def.position);
  engine::ShapeRendererDef look;
  look.size = def.size;
  look.color = def.color;
  look.picture = def.picture;
  look.drawOrder.order = def.drawOrder;
  look.facesCamera = def.facesCamera;
  block.addComponent<engine::ShapeRenderer>(look);
  // Collider and look share def.size, so what is seen is what is hit.
  if (def.solid) block.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = def.size});
  return block;
}

engine::Object& makeMarker(engine::World& world, std::string name, engine::Object* parent, glm::vec3 localPosition) {
  engine::Object& marker = world.createObject(std::move(name), parent);
  marker.transform().setLocalPosition(localPosition);
  return marker;
}

}  // namespace scenes
