/*
 * Keeps canvases and grids in lists of Refs and walks the active canvases in draw order, handing
 * each visible graphic to a visitor. forEachVisible is the shared path: visibleElements collects
 * what it reports and hitTest keeps the last match, so pointer hits follow the draw order. Frames
 * are passed down from parent to child during the walk. Grids are laid out at the end of the
 * frame, and a scene unload resets the pointer state and drops dead Refs.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/internal/rect_frame.h"
#include "engine/ui/outline.h"

namespace engine {

using ui_internal::RectFrame;

UiSystem& UiSystem::of(World& world) {
  if (UiSystem* existing = world.module<UiSystem>()) return *existing;
  return world.addModule(std::make_unique<UiSystem>());
}

namespace {

template <typename T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
  // Sweeping dead Refs on each add keeps them from piling up; an item added twice keeps its first
  // place in the list.
  std::erase_if(list, [](const Ref<T>& ref) { return !ref; });
  for (const Ref<T>& ref : list)
    if (ref.get() == &item) return;
  list.push_back(item.template refAs<T>());
}

template <typename T>
void removeFrom(std::vector<Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const Ref<T>& ref) { return !ref || ref.get() == &item; });
}

}  // namespace

void UiSystem::add(Canvas& canvas) { addOnce(canvases_, canvas); }
void UiSystem::remove(Canvas& canvas) { removeFrom(canvases_, canvas); }
void UiSystem::add(GridLayout& grid) { addOnce(grids_, grid); }
void UiSystem::remove(GridLayout& grid) { removeFrom(grids_, grid); }

void UiSystem::collectCanvases(std::vector<Canvas*>& order) const {
  order.clear();
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* canvas = ref.get(); canvas && canvas->isActiveAndEnabled()) order.push_back(canvas);
  // creation order breaks ties, so the order is total and a plain sort is stable enough
  std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    // Lower sort orders come first and so lie behind: serials 3, 5, 4 with sort orders 1, 0, 0 end
    // up as 4, 5, 3.
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->object().serial() < b->object().serial();
  });
}

const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder() const {
  // one list kept between frames: the pointer is routed every frame
  collectCanvases(drawOrder_);
  // The next call refills this same list, so a caller that needs the order for longer must copy
  // it.
  return drawOrder_;
}

namespace {

struct Walk {
  const Canvas& canvas;
  CanvasMapping mapping;
  const std::function<void(const UiElement&)>& visit;

  void object(Object& at, const RectFrame& frame) const {
    // Returning here skips the whole subtree, not just this object.
    if (!at.alive() || !at.activeInHierarchy()) return;
    const Outline* outline = nullptr;
    if (const Outline* own = at.getComponent<Outline>(); own && own->isActiveAndEnabled()) outline = own;
    // An object's own graphics are visited in component order and before its children, so the
    // children lie on top.
    for (const auto& component : at.components()) {
      const auto* graphic = dynamic_cast<const UiGraphic*>(component.get());
      if (!graphic || !graphic->isActiveAndEnabled()) continue;
      UiElement element;
      element.object = &at;
      element.graphic = graphic;
      element.kind = graphic->kind();
      element.canvas = &canvas;
      element.outline = outline;
      element.referenceRect = ui_internal::areaOf(frame);
      element.screenRect = mapping.toScreen(element.referenceRect);
      element.scale = frame.scale;
      visit(element);
    }
    for (Object* child : at.children()) {
      // a canvas further down is a root of its own, drawn in its own turn
      if (const Canvas* nested = child->getComponent<Canvas>(); nested && nested->isActiveAndEnabled()) continue;
      // A nested canvas component that is switched off gets no walk of its own, so its object is
      // walked here as part of the outer canvas.
      object(*child, ui_internal::childFrame(frame, *child));
    }
  }
};

}  // namespace

void UiSystem::forEachVisible(const std::function<void(const UiElement&)>& visit) const {
  // A visitor that walks again (a hit test inside a walk) gets a copy of its
  // own; the outermost walk uses the kept list and allocates nothing.
  std::vector<Canvas*> nestedCopy;
  // Refilling the kept list during a walk would change it under the outer loop, so an inner walk
  // must see this flag.
  const bool nested = walking_;
  if (nested) collectCanvases(nestedCopy);
  const std::vector<Canvas*>& order = nested ? nestedCopy : canvasesInDrawOrder();
  walking_ = true;
  for (Canvas* canvas : order) {
    const Walk walk{*canvas, canvas->mapping(), visit};
    walk.object(canvas->object(), ui_internal::canvasFrame(canvas->referenceResolution()));
  }
  // Puts back the outer state: after an inner walk the flag stays true, so a second inner walk
  // uses a copy too.
  walking_ = nested;
}

std::vector<UiElement> UiSystem::visibleElements() const {
  std::vector<UiElement> elements;
  forEachVisible([&](const UiElement& element) { elements.push_back(element); });
  return elements;
}

Object* UiSystem::hitTest(glm::vec2 screenPoint) const {
  Object* front = nullptr;
  forEachVisible([&](const UiElement& element) {
    // Later elements are drawn over earlier ones, so each match replaces the one before; with no
    // match the result stays nullptr.
    if (element.graphic->raycastTarget() && element.screenRect.contains(screenPoint)) front = element.object;
  });
  return front;
}

void UiSystem::onEndOfFrame(World& /*world*/) {
  const std::vector<Ref<GridLayout>> grids = grids_;  // a layout may switch grids on or off
  for (const Ref<GridLayout>& ref : grids)
    if (GridLayout* grid = ref.get(); grid && grid->isActiveAndEnabled()) grid->layOut();
}

void UiSystem::onSceneUnloaded(World& /*world*/) {
  hovered_ = nullptr;
  focus_.sceneUnloaded();
  primary_ = {};
  secondary_ = {};
  // Only dead Refs go; a canvas that outlives the scene stays registered.
  std::erase_if(canvases_, [](const Ref<Canvas>& ref) { return !ref; });
  std::erase_if(grids_, [](const Ref<GridLayout>& ref) { return !ref; });
}

}  // namespace engine
