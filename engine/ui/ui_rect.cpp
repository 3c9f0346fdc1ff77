/*
 * Places a UI object in its parent's rect by converting between anchored positions and the
 * transform's local position. The transform holds the position in use; the anchored position is
 * computed from it on each read, while the def's value waits in pendingAnchoredPosition_ until
 * settle moves it over. Changes to anchors, pivot and size go through reshape, which saves the
 * anchored positions of the subtree, applies the change and places the rects again. Reference and
 * screen rects are computed on demand.
 */
#include "engine/ui/ui_rect.h"

#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/rect_frame.h"

namespace engine {

using ui_internal::anchorReference;
using ui_internal::frameOf;
using ui_internal::parentFrameOf;
using ui_internal::RectFrame;

UiRectDef UiRectDef::centered(glm::vec2 size, glm::vec2 offset) {
  UiRectDef def;
  def.sizeDelta = size;
  def.anchoredPosition = offset;
  return def;
}

UiRectDef UiRectDef::pinned(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  UiRectDef def;
  def.anchorMin = anchor;
  def.anchorMax = anchor;
  // With anchor {1, 1}, an offset of {-10, -10} leaves a gap of 10 to the parent's right and top
  // edges.
  def.pivot = anchor;
  def.sizeDelta = size;
  def.anchoredPosition = offset;
  return def;
}

UiRectDef UiRectDef::fill(float left, float bottom, float right, float top) {
  UiRectDef def;
  def.anchorMin = glm::vec2(0.0f);
  def.anchorMax = glm::vec2(1.0f);
  // Gaps of 10, 20, 30 and 40 give sizeDelta {-40, -60} and, with the default pivot of 0.5,
  // anchoredPosition {-10, -10}: half the difference between opposite gaps.
  def.sizeDelta = {-(left + right), -(bottom + top)};
  def.anchoredPosition = glm::vec2(left, bottom) + def.sizeDelta * def.pivot;
  return def;
}

UiRect::UiRect(const UiRectDef& def)
    : anchorMin_(def.anchorMin),
      anchorMax_(def.anchorMax),
      pivot_(def.pivot),
      sizeDelta_(def.sizeDelta),
      pendingAnchoredPosition_(def.anchoredPosition) {}

void UiRect::settle(const RectFrame& parent) const {
  if (!pendingAnchoredPosition_) return;
  const glm::vec2 local = anchorReference(parent, anchorMin_, anchorMax_, pivot_) + *pendingAnchoredPosition_;
  pendingAnchoredPosition_.reset();
  Transform& t = transform();
  t.setLocalPosition({local.x, local.y, t.localPosition().z});
}

void UiRect::settle() const {
  if (pendingAnchoredPosition_) settle(parentFrameOf(object()));
}

void UiRect::onCreate() { settle(); }

glm::vec2 UiRect::anchoredPosition() const {
  const RectFrame parent = parentFrameOf(object());
  // The def's position must reach the transform first, or the next line would read a local
  // position that does not include it.
  settle(parent);
  return glm::vec2(transform().localPosition()) - anchorReference(parent, anchorMin_, anchorMax_, pivot_);
}

void UiRect::setAnchoredPosition(glm::vec2 position) {
  // A def position still waiting is dropped here, or a later settle would overwrite the new one.
  pendingAnchoredPosition_.reset();
  const RectFrame parent = parentFrameOf(object());
  const glm::vec2 local = anchorReference(parent, anchorMin_, anchorMax_, pivot_) + position;
  Transform& t = transform();
  t.setLocalPosition({local.x, local.y, t.localPosition().z});
}

namespace {

// An object without a UiRect adds no entry, but its children are still searched.
void collectRects(const Object& object, std::vector<std::pair<UiRect*, glm::vec2>>& into) {
  if (UiRect* rect = object.getComponent<UiRect>()) into.emplace_back(rect, rect->anchoredPosition());
  for (const Object* child : object.children()) collectRects(*child, into);
}

}  // namespace

template <typename Change>
void UiRect::reshape(Change&& change) {
  // Parents come before their children in the list, and placing a rect never
  // changes a size, so each rect is placed in its parent's final shape.
  std::vector<std::pair<UiRect*, glm::vec2>> kept;
  // Must run before the change, because anchoredPosition is computed from the current anchors,
  // pivot and parent size. It also settles rects whose def position is still waiting.
  collectRects(object(), kept);
  change();
  for (auto& [rect, anchored] : kept) rect->setAnchoredPosition(anchored);
}

void UiRect::setAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
  reshape([&] {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
  });
}

void UiRect::setPivot(glm::vec2 pivot) {
  reshape([&] { pivot_ = pivot; });
}

void UiRect::setSizeDelta(glm::vec2 sizeDelta) {
  reshape([&] { sizeDelta_ = sizeDelta; });
}

glm::vec2 UiRect::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 UiRect::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void UiRect::setOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
  setSizeDelta(offsetMax - offsetMin);
  // Comes second because it needs the new sizeDelta_, and because setSizeDelta puts the old
  // anchored position back.
  setAnchoredPosition(offsetMin + sizeDelta_ * pivot_);
}

void UiRect::stretchToParent(float left, float bottom, float right, float top) {
  setAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  setOffsets({left, bottom}, {-right, -top});
}

glm::vec2 UiRect::size() const { return parentFrameOf(object()).size * (anchorMax_ - anchorMin_) + sizeDelta_; }

// In a parent 1080 wide with anchors at 0 and 1, a width of 1000 makes sizeDelta.x -80.
void UiRect::setSize(glm::vec2 size) { setSizeDelta(size - parentFrameOf(object()).size * (anchorMax_ - anchorMin_)); }

RectF UiRect::referenceRect() const { return ui_internal::areaOf(frameOf(object())); }

RectF UiRect::screenRect() const {
  const Canvas* own = canvas();
  const CanvasMapping mapping =
      own ? own->mapping() : fitMapping(kReferenceResolution, object().world().input().screenSize());
  return mapping.toScreen(referenceRect());
}

Canvas* UiRect::canvas() const { return object().getComponentInParent<Canvas>(); }

Object& createUiObject(World& world, std::string name, Object* parent, const UiRectDef& def) {
  Object& object = world.createObject(std::move(name), parent);
  object.addComponent<UiRect>(def);
  return object;
}

}  // namespace engine
