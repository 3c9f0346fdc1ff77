#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class World;

struct CameraDef {
  /// Half the height of the view, scene units.
  float size = 5.0f;
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  /// Where the middle of the view lies from the camera's place, along the
  /// camera's own right and up axes, scene units: a shift of the picture
  /// that leaves the camera object (and what moves it) where it is.
  glm::vec2 viewOffset{0.0f};
};

/// An orthographic camera at its object's place, looking along the object's
/// forward axis (+z unturned) with the object's up as the screen's up. The
/// view is 2 × size high and as wide as the screen's aspect makes it.
/// Screen positions are pixels, x from the left edge, y from the bottom
/// edge, as touches are. A view offset shifts the view as if the camera
/// stood that far off along its own axes.
class Camera : public Component {
 public:
  explicit Camera(CameraDef def = {});

  /// The camera tagged "MainCamera", else the first camera created; only
  /// cameras switched on and on active objects count. nullptr when none.
  static Camera* main(World& world);

  float size() const { return size_; }
  void setSize(float size) { size_ = size; }
  const glm::vec4& background() const { return background_; }
  void setBackground(const glm::vec4& color) { background_ = color; }
  glm::vec2 viewOffset() const { return viewOffset_; }
  void setViewOffset(glm::vec2 offset) { viewOffset_ = offset; }

  /// The world's screen in pixels (each side at least 1).
  glm::ivec2 screenSize() const;
  /// Width over height of the screen.
  float aspect() const;
  /// Half the width and half the height of the view, scene units.
  glm::vec2 halfExtent() const;

  glm::vec2 worldToScreen(const glm::vec3& worldPoint) const;
  /// The scene point at depth worldZ that shows at the pixel (the camera's
  /// own depth if it looks along that plane).
  glm::vec3 screenToWorld(const glm::vec2& pixel, float worldZ = 0.0f) const;

  void onEnable() override;
  void onDisable() override;

 private:
  float size_;
  glm::vec4 background_;
  glm::vec2 viewOffset_;
};

}  // namespace engine
