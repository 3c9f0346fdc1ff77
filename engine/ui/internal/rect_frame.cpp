/*
 * Composes each object's local position and scale onto its parent's frame. frameOf and
 * parentFrameOf call each other up the parents until a canvas or a parentless object ends the
 * climb, while childFrame does one step from a frame already known.
 */
#include "engine/ui/internal/rect_frame.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine::ui_internal {

RectFrame canvasFrame(glm::vec2 referenceSize) {
  return {referenceSize * 0.5f, glm::vec2(1.0f), referenceSize, glm::vec2(0.5f)};
}

RectFrame looseFrame() { return {glm::vec2(0.0f), glm::vec2(1.0f), kReferenceResolution, glm::vec2(0.0f)}; }

RectFrame childFrame(const RectFrame& parent, const Object& object) {
  // A canvas starts afresh: the parent's frame is ignored, even under another canvas.
  if (const Canvas* canvas = object.getComponent<Canvas>()) return canvasFrame(canvas->referenceResolution());
  // Without a UiRect the size stays zero, but children still inherit position and scale.
  RectFrame frame;
  const UiRect* rect = object.getComponent<UiRect>();
  if (rect) RectAccess::settle(*rect, parent);
  const Transform& transform = object.transform();
  frame.origin = parent.origin + parent.scale * glm::vec2(transform.localPosition());
  frame.scale = parent.scale * glm::vec2(transform.localScale());
  if (rect) {
    // Anchors 0 to 1 in an 800 wide parent with delta -20 give 780; equal anchors leave just the
    // delta.
    frame.size = parent.size * (rect->anchorMax() - rect->anchorMin()) + rect->sizeDelta();
    frame.pivot = rect->pivot();
  }
  return frame;
}

RectFrame frameOf(const Object& object) {
  if (const Canvas* canvas = object.getComponent<Canvas>()) return canvasFrame(canvas->referenceResolution());
  return childFrame(parentFrameOf(object), object);
}

RectFrame parentFrameOf(const Object& object) { return object.parent() ? frameOf(*object.parent()) : looseFrame(); }

RectF areaOf(const RectFrame& frame) {
  const glm::vec2 a = frame.origin + frame.scale * (-frame.pivot * frame.size);
  const glm::vec2 b = frame.origin + frame.scale * ((glm::vec2(1.0f) - frame.pivot) * frame.size);
  const glm::vec2 low = glm::min(a, b);  // a negative scale mirrors the rect
  return {low, glm::max(a, b) - low};
}

glm::vec2 anchorReference(const RectFrame& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot) {
  const glm::vec2 parentLow = -parent.pivot * parent.size;
  // With parent width 800 and pivot 0.5, anchors 0.25 to 0.75 and pivot 0 give -400 + 200 = -200.
  return parentLow + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

}  // namespace engine::ui_internal
