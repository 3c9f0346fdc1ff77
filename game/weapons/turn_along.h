#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// The shortest turn that carries the forward axis (+z) onto a unit
/// direction. Ray normals lie in the x–y plane, so they are never opposite +z.
inline glm::quat turnForwardAlong(const glm::vec3& direction) {
  const glm::vec3 forward(0.0f, 0.0f, 1.0f);
  const glm::vec3 axis = glm::cross(forward, direction);
  return glm::normalize(glm::quat(1.0f + glm::dot(forward, direction), axis.x, axis.y, axis.z));
}

}  // namespace game
