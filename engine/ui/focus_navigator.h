#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/life.h"
#include "engine/ui/rect.h"

namespace engine {

class Input;
class Object;
class UiSystem;
class World;

enum class FocusDirection { Left, Right, Up, Down };

/// A control the focus may rest on: a focusable, interactable, switched-on
/// button, toggle or slider that is drawn and that a click at the centre of
/// its rect would reach (nothing lies on top of it there).
struct FocusCandidate {
  Object* object = nullptr;
  /// Screen pixels, x from the left, y from the bottom.
  RectF screenRect;
};

/// The candidate nearest to `from` in the direction, or nothing when none
/// lies that way. A candidate lies that way when its centre is beyond
/// from's centre along the direction. Candidates in line (their rects
/// overlap from's across the direction) come first, the nearest along the
/// direction winning; only when none is in line, the least distance along
/// plus twice the gap across wins. Equal ones go to the one whose centre is
/// least off to the side, then to the earlier candidate.
std::optional<std::size_t> nearestInDirection(const std::vector<FocusCandidate>& candidates, const RectF& from,
                                              FocusDirection direction);

/// Keyboard and game-pad control of the menus: a focus that rests on one
/// control at a time, moved by the arrow keys, the pad's d-pad or left
/// stick, pressed by Enter or the pad's south button (a click at the
/// control's centre, through the same path as a finger's), and the pad's
/// east button presses the front-most control labelled "Back" or "Close".
///
/// The focus shows from the first direction input on, or a press while
/// there is something to focus, and hides once the pointer is used (a
/// touch, a mouse press or movement). While it
/// shows, it follows the screen: when its control is covered, hidden or
/// switched off it goes to a preferred control shown (a dialog's safe
/// answer, see Selectable::preferredFocus), else back to the control it last
/// left that way, if that one can take it again (a panel closed over the
/// button that opened it), else to the candidate nearest to where it was
/// (the first in reading order after a scene change), and it waits, hidden,
/// while there is none. The first key on a screen picks the same way. A
/// focused slider takes left and right as a tenth of its range down and up;
/// a press does nothing on it.
class FocusNavigator {
 public:
  /// The labels (a Text on the control or on a child) of the controls the
  /// east button presses: the way out of the screen or panel in front.
  std::vector<std::string> backLabels = {"Back", "Close"};
  /// The stick counts as pushed beyond this, and as let go again below half of it.
  float stickThreshold = 0.5f;
  /// A focus that comes up on its own (a screen opened while the focus
  /// waited with nothing to rest on) takes no press for this long, so a
  /// burst of presses meant for the screen before picks nothing here.
  static constexpr float kFreshFocusSeconds = 0.3f;

  /// This frame's keys and pad, at step 1 after the pointer events.
  void update(World& world, UiSystem& ui);

  /// Every candidate, in the UI's draw order.
  std::vector<FocusCandidate> candidates(const UiSystem& ui) const;
  /// The control in focus; nullptr while the focus is hidden or has no control.
  Object* focused() const { return focused_.get(); }
  /// The focused control's rect in screen pixels, where it is now.
  std::optional<RectF> focusRect() const;
  /// Whether the focus is shown (or waits for a control to show on).
  bool engaged() const { return engaged_; }

  /// Shows the focus, or moves it one control in the direction. Returns
  /// whether the focus moved or appeared.
  bool move(UiSystem& ui, FocusDirection direction);
  /// Presses the focused control; false when there is none or it is a slider.
  bool press(UiSystem& ui);
  /// Presses the front-most candidate with one of the backLabels; false when none is shown.
  bool back(UiSystem& ui);
  /// Hides the focus until the next direction or press input.
  void hide();
  /// A scene went: nothing of it stays focused or remembered.
  void sceneUnloaded();

 private:
  void focus(Object* object, const RectF& rect);
  /// Keeps the focus on a candidate; false when there is none.
  bool settle(UiSystem& ui);
  bool isCandidate(const UiSystem& ui, Object& object, RectF& rect) const;
  std::optional<FocusDirection> stickDirection(const Input& input);

  Ref<Object> focused_;
  std::optional<RectF> lastRect_;      // where the focus last was in this scene
  std::vector<Ref<Object>> returnTo_;  // controls it left when they were covered or hidden
  bool engaged_ = false;
  std::optional<FocusDirection> stickHeld_;
  float freshFor_ = 0.0f;  // seconds (unscaled) a focus that came up on its own still takes no press
};

}  // namespace engine
