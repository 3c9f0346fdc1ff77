#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/fx/shape_renderer.h"

namespace scenes {

/// What a builder says about one drawn world object.
struct BlockDef {
  std::string name;
  std::string tag = "Untagged";
  glm::vec3 position{0.0f};
  glm::vec2 size{1.0f};
  glm::vec4 color{1.0f};
  std::string picture;
  int drawOrder = 0;
  /// Drawn upright towards the viewer whatever the object's turn.
  bool facesCamera = false;
  /// A solid box collider the size of the picture.
  bool solid = false;
  engine::Object* parent = nullptr;
};

/// A world object drawn as a box or picture, solid if asked.
engine::Object& makeBlock(engine::World& world, const BlockDef& def);

/// An empty object at a local position under a parent (markers, pivots, muzzles).
engine::Object& makeMarker(engine::World& world, std::string name, engine::Object* parent, glm::vec3 localPosition);

}  // namespace scenes
