#pragma once

#include <vector>

#include "platform/sdl/band_runs.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/picture_library.h"

namespace engine {

class Camera;
class LineRenderer;
class ParticleEffect;
class ShapeRenderer;
class World;

/// Draws the scene's shapes, pictures, lines and particles through the main
/// camera (its shake is already in its transform), in the effects system's
/// drawing order, over the camera's background. Without a camera the
/// picture stays black.
class SceneDrawing {
 public:
  explicit SceneDrawing(DrawContext& context) : context_(context) {}

  void draw(World& world);

 private:
  void shape(const ShapeRenderer& shape, const Camera& camera);
  void line(const LineRenderer& line, const Camera& camera);
  void particles(const ParticleEffect& effect, const Camera& camera);
  glm::vec2 toWindow(const Camera& camera, const glm::vec3& scenePoint) const;
  float pixelsPerUnit(const Camera& camera) const;
  /// A picture's box as the affine places it on the window.
  PictureBox pictureBox(const Affine& place, glm::vec2 size) const;

  /// A line of two points, as runs of pixels.
  void band(const Band& band);

  DrawContext& context_;
  Mesh mesh_;
  Mesh filled_;
  std::vector<BandRun> runs_;
  std::vector<SDL_FRect> boxes_;
};

}  // namespace engine
