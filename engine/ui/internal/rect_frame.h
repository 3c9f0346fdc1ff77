#pragma once

// The rect maths shared by UiRect (one object at a time, up through its
// parents) and the UI system (whole trees, top down).

#include <glm/glm.hpp>

#include "engine/ui/rect.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Object;
}

namespace engine::ui_internal {

/// Where an object's rect sits: its pivot point in reference units, the
/// scale it is drawn at (its transform's and its parents'), its own size
/// before that scale and its pivot.
struct RectFrame {
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};
};

/// A canvas: the whole reference area, pivot in the middle.
RectFrame canvasFrame(glm::vec2 referenceSize);
/// What a top-level UI object outside any canvas lays out in: a default
/// reference area with its pivot at the origin, so that its transform
/// position is its place in reference units, as under a canvas.
RectFrame looseFrame();
/// The frame of `object`, a child of the object whose frame is `parent`.
RectFrame childFrame(const RectFrame& parent, const Object& object);
/// The frame of any object, through its parents up to its canvas.
RectFrame frameOf(const Object& object);
/// The frame `object` lays out in.
RectFrame parentFrameOf(const Object& object);
RectF areaOf(const RectFrame& frame);

/// The spot of the parent's space (relative to its pivot) that a rect's
/// anchored position starts from.
glm::vec2 anchorReference(const RectFrame& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot);

struct RectAccess {
  static void settle(const UiRect& rect, const RectFrame& parent) { rect.settle(parent); }
};

}  // namespace engine::ui_internal
