#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "engine/core/graphic.h"
#include "engine/fx/draw_order.h"

namespace engine {

/// The outline drawn inside the renderer's size box.
enum class Shape {
  Rectangle,
  RoundedRectangle,
  Circle,    // an ellipse touching the box's four sides
  Triangle,  // base along the bottom edge, tip at the top middle
};

struct ShapeRendererDef {
  Shape shape = Shape::Rectangle;
  /// Width and height in scene units, before the object's scale.
  glm::vec2 size{1.0f, 1.0f};
  /// Rounded rectangles only; scene units before scale.
  float cornerRadius = 0.0f;
  /// Picture the backend draws in the box, tinted by the colour; empty: the
  /// plain shape in the colour.
  std::string picture;
  glm::vec4 color{1.0f};
  DrawOrder drawOrder;
  bool visible = true;
  /// Drawn square to the camera and upright whatever the object's turn, as a
  /// card that always faces the viewer. An object that turns in depth to aim
  /// (a boss half looking at the player) would otherwise be seen edge-on.
  bool facesCamera = false;
};

/// The look of a world object: a shape or picture centred on the object,
/// turned with it and sized by its scale. Colour, alpha and fill amount come
/// from Graphic, so animation clips drive them; a fill below 1 crops the
/// drawing from the right edge towards the left.
class ShapeRenderer : public Graphic {
 public:
  explicit ShapeRenderer(ShapeRendererDef def = {});

  Shape shape() const { return shape_; }
  void setShape(Shape shape) { shape_ = shape; }
  const glm::vec2& size() const { return size_; }
  void setSize(const glm::vec2& size) { size_ = size; }
  /// Size in scene units after the object's lossy scale (absolute values).
  glm::vec2 worldSize() const;
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float radius) { cornerRadius_ = radius; }
  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture) { picture_ = std::move(picture); }
  const DrawOrder& drawOrder() const { return drawOrder_; }
  void setDrawOrder(const DrawOrder& order) { drawOrder_ = order; }

  bool facesCamera() const { return facesCamera_; }
  void setFacesCamera(bool faces) { facesCamera_ = faces; }

  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  /// Visible, switched on and on an active object.
  bool isDrawn() const { return visible_ && isActiveAndEnabled(); }

  void onEnable() override;
  void onDisable() override;

 private:
  Shape shape_;
  glm::vec2 size_;
  float cornerRadius_;
  std::string picture_;
  DrawOrder drawOrder_;
  bool visible_;
  bool facesCamera_;
};

}  // namespace engine
