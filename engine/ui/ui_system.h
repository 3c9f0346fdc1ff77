#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/module.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

class Canvas;
class GridLayout;
class Object;
class Outline;
class World;

/// One drawn graphic of the user interface, as the backend and tests see it.
/// The pointers are valid while the UI tree does not change.
struct UiElement {
  Object* object = nullptr;
  const UiGraphic* graphic = nullptr;  // an Image or a Text, as kind says
  GraphicKind kind = GraphicKind::Image;
  const Canvas* canvas = nullptr;
  /// nullptr when the object has no switched-on Outline.
  const Outline* outline = nullptr;
  RectF screenRect;
  RectF referenceRect;
  /// The object's scale times its parents' (the rects above already carry
  /// it): a text is drawn this much larger or smaller, and not at all at 0.
  glm::vec2 scale{1.0f};
};

/// The user-interface module: keeps the canvases and grid layouts, routes
/// the pointer and named clicks at step 1 of the frame, lays out grids at
/// step 9.
///
/// Draw order (back to front), which is also the hit order (front first):
/// switched-on canvases by sort order, equal orders by creation (the newest
/// in front); within a canvas depth-first from its object: an object's
/// graphics (in component order) before its children's, earlier children
/// before later ones. Inactive objects and their children, graphics that are
/// switched off, and canvases below a canvas object (drawn as roots of their
/// own) are left out. Alpha plays no part: a transparent graphic is listed.
///
/// The pointer: touch 0 is the primary pointer (Began presses, Ended
/// releases, a release over the object that took the press clicks); the
/// mouse hovers once it has moved or been pressed, its right button clicks
/// secondary, and its left button is primary only in frames without any
/// touch, so a backend that feeds one physical click both as mouse and as
/// touch 0 gets one click. Enter, exit and click go to the components of the
/// nearest object with a PointerReceiver for them (see pointer_receiver.h).
class UiSystem : public Module {
 public:
  /// The world's UI system, added on first use.
  static UiSystem& of(World& world);

  /// Visits every drawn element back to front. The callback must not change
  /// the UI tree.
  void forEachVisible(const std::function<void(const UiElement&)>& visit) const;
  std::vector<UiElement> visibleElements() const;
  /// The object of the front-most raycast-target graphic at the point;
  /// nullptr over nothing.
  Object* hitTest(glm::vec2 screenPoint) const;
  /// The object that got the last pointer enter; nullptr while the pointer
  /// is over nothing.
  Object* hovered() const { return hovered_.get(); }
  /// The object a primary click at the point goes to (the nearest with a
  /// receiver, from the front-most graphic there up); nullptr over nothing.
  Object* clickTargetAt(glm::vec2 screenPoint) const;
  /// A whole primary click on the target, pressed and released at the point
  /// (what a scripted click by name and the focus's press do).
  void clickAt(Object& target, glm::vec2 screenPoint);

  /// The keyboard and pad focus over the controls.
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

  void onInput(World& world) override;
  void onEndOfFrame(World& world) override;
  void onSceneUnloaded(World& world) override;

 private:
  friend class Canvas;
  friend class GridLayout;

  enum class Source { Touch, Mouse };
  struct Press {
    bool active = false;
    Source source = Source::Touch;
    int fingerId = 0;
    Ref<Object> target;  // may be empty: pressed over nothing
  };

  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  void add(GridLayout& grid);
  void remove(GridLayout& grid);
  const std::vector<Canvas*>& canvasesInDrawOrder() const;
  void collectCanvases(std::vector<Canvas*>& order) const;

  void routePointer(World& world);
  void routeNamedClicks(World& world);
  void updateHover(std::optional<glm::vec2> screenPoint);
  void pressPrimary(glm::vec2 point, Source source, int fingerId);
  void dragPrimary(glm::vec2 point);
  void releasePrimary(glm::vec2 point, bool click);
  void releaseSecondary(glm::vec2 point);

  std::vector<Ref<Canvas>> canvases_;
  mutable std::vector<Canvas*> drawOrder_;  // scratch of canvasesInDrawOrder
  mutable bool walking_ = false;
  std::vector<Ref<GridLayout>> grids_;
  Ref<Object> hovered_;
  Press primary_;
  Press secondary_;
  bool mouseSeen_ = false;
  FocusNavigator focus_;
};

}  // namespace engine
