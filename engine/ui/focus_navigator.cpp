/*
 * Moves a focus between on-screen controls for players on keys or a gamepad, and turns confirm and
 * back into clicks at a control's centre. Each frame `update` reads the input and picks one
 * action: move, press, or only `settle`, which checks that the focused control can still be
 * clicked and otherwise finds another. All of them draw on `candidates`, rebuilt from the visible
 * elements on each call, so no list outlives a change of screen. Between frames the focused
 * object, its last rect, the places to return to and the `engaged_` flag carry the state. Pointer
 * use hides the focus until a direction or confirm brings it back.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Centres closer than this along the direction count as level with each other.
constexpr float kLevel = 0.5f;
// A slider moves this share of its range per left or right.
constexpr float kSliderStep = 0.1f;
// Controls the focus remembers to return to, newest last (a panel over a panel over a menu).
constexpr std::size_t kReturnPlaces = 8;

glm::vec2 unit(FocusDirection direction) {
  switch (direction) {
    case FocusDirection::Left:
      return {-1.0f, 0.0f};
    case FocusDirection::Right:
      return {1.0f, 0.0f};
    case FocusDirection::Up:
      return {0.0f, 1.0f};
    case FocusDirection::Down:
      // Leaves the switch for the return below, which also gives the function a result after the
      // last case.
      break;
  }
  return {0.0f, -1.0f};
}

// The empty stretch between two intervals; 0 where they overlap.
float gapBetween(float aLow, float aHigh, float bLow, float bHigh) {
  // The later start minus the earlier end: 0..100 and 130..200 give 130 - 100 = 30, while
  // overlapping intervals come out negative and are raised to 0.
  return std::max(0.0f, std::max(aLow, bLow) - std::min(aHigh, bHigh));
}

Selectable* focusableOn(Object& object) {
  auto* control = object.getComponent<Selectable>();
  if (!control || !control->focusable() || !control->interactable() || !control->isActiveAndEnabled()) return nullptr;
  return control;
}

// Looks at the object's own text and that of its direct children; text nested deeper does not
// count.
bool labelled(const Object& object, const std::vector<std::string>& labels) {
  const auto reads = [&](const Object& at) {
    const Text* text = at.getComponent<Text>();
    return text && text->isActiveAndEnabled() && std::find(labels.begin(), labels.end(), text->text()) != labels.end();
  };
  if (reads(object)) return true;
  return std::any_of(object.children().begin(), object.children().end(),
                     [&](const Object* child) { return child->activeInHierarchy() && reads(*child); });
}

bool readsBefore(const RectF& a, const RectF& b) {
  // top to bottom, then left to right
  if (a.center().y != b.center().y) return a.center().y > b.center().y;
  return a.center().x < b.center().x;
}

// When several are pressed in one frame, the first in the order left, right, up, down wins.
std::optional<FocusDirection> directionPressed(const Input& in) {
  if (in.keyDown(Key::Left) || in.padButtonDown(PadButton::DPadLeft)) return FocusDirection::Left;
  if (in.keyDown(Key::Right) || in.padButtonDown(PadButton::DPadRight)) return FocusDirection::Right;
  if (in.keyDown(Key::Up) || in.padButtonDown(PadButton::DPadUp)) return FocusDirection::Up;
  if (in.keyDown(Key::Down) || in.padButtonDown(PadButton::DPadDown)) return FocusDirection::Down;
  return std::nullopt;
}

bool pointerUsed(const Input& in) {
  for (int i = 0; i < in.touchCount(); ++i)
    if (in.touch(i).phase == TouchPhase::Began) return true;
  return in.mouseButtonDown(MouseButton::Left) || in.mouseButtonDown(MouseButton::Right) ||
         in.mouseDelta() != glm::vec2(0.0f);
}

}  // namespace

std::optional<std::size_t> nearestInDirection(const std::vector<FocusCandidate>& candidates, const RectF& from,
                                              FocusDirection direction) {
  const glm::vec2 along = unit(direction);
  // Swapping the components gives the perpendicular axis, but for Left and Down it points to the
  // negative side. That is why `low` and `high` take the min and max of both corners.
  const glm::vec2 across(along.y, along.x);
  const auto low = [&](const RectF& rect) {
    return std::min(glm::dot(rect.min(), across), glm::dot(rect.max(), across));
  };
  const auto high = [&](const RectF& rect) {
    return std::max(glm::dot(rect.min(), across), glm::dot(rect.max(), across));
  };
  struct Rank {
    // Compared field by field. Moving right from a 100-unit square at (0, 0), a like square at
    // (300, 0) costs 300; one at (200, 150) has a gap of 50 and costs 200 + 2 * 50 = 300 too, yet
    // the first wins because it is in line.
    bool offLine = false;  // no overlap across: only when nothing is in line
    float cost = 0.0f;
    float offset = 0.0f;  // of the centres across
    bool operator<(const Rank& other) const {
      if (offLine != other.offLine) return !offLine;
      if (cost != other.cost) return cost < other.cost;
      return offset < other.offset;
    }
  };
  std::optional<std::size_t> best;
  Rank bestRank;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const RectF& rect = candidates[i].screenRect;
    const glm::vec2 toward = rect.center() - from.center();
    const float ahead = glm::dot(toward, along);
    // Also drops the control being left, whose own centre is 0 ahead. Written as a negation so
    // that a NaN position is rejected as well.
    if (!(ahead > kLevel)) continue;
    const float gap = gapBetween(low(from), high(from), low(rect), high(rect));
    const Rank rank{gap > 0.0f, ahead + 2.0f * gap, std::abs(glm::dot(toward, across))};
    // Strictly less, so a full tie keeps the earlier candidate.
    if (!best || rank < bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

// Being visible is not enough: a click at the centre of the rect must land on this very object,
// which rules out controls covered there by something else. `rect` is only meaningful when this
// returns true.
bool FocusNavigator::isCandidate(const UiSystem& ui, Object& object, RectF& rect) const {
  if (!object.activeInHierarchy() || !focusableOn(object)) return false;
  const UiRect* own = object.getComponent<UiRect>();
  if (!own || !own->canvas()) return false;
  rect = own->screenRect();
  if (!(rect.size.x > 0.0f && rect.size.y > 0.0f)) return false;
  return ui.clickTargetAt(rect.center()) == &object;
}

// The result keeps the order in which `forEachVisible` first reached each control; `settle` and
// `back` walk it from the end to meet the front-most first.
std::vector<FocusCandidate> FocusNavigator::candidates(const UiSystem& ui) const {
  std::vector<FocusCandidate> found;
  std::vector<Object*> seen;
  ui.forEachVisible([&](const UiElement& element) {
    // a control's graphic may sit on the control's object or below it
    for (Object* at = element.object; at; at = at->parent()) {
      // The walk ends at the nearest Selectable, even one that cannot take focus, so an outer
      // control is never credited with an inner one's graphic. A canvas without a Selectable ends
      // it too.
      if (!at->getComponent<Selectable>()) {
        if (at->getComponent<Canvas>()) break;
        continue;
      }
      if (std::find(seen.begin(), seen.end(), at) == seen.end()) seen.push_back(at);
      break;
    }
  });
  for (Object* object : seen) {
    RectF rect;
    if (isCandidate(ui, *object, rect)) found.push_back({object, rect});
  }
  return found;
}

std::optional<RectF> FocusNavigator::focusRect() const {
  const Object* object = focused_.get();
  // hidden since the focus last looked (later in the same frame): no frame around nothing
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  const UiRect* rect = object->getComponent<UiRect>();
  if (!rect) return std::nullopt;
  return rect->screenRect();
}

// Passing null clears the focus but keeps `lastRect_`, so a later `settle` can still pick the
// control nearest to where the focus was.
void FocusNavigator::focus(Object* object, const RectF& rect) {
  if (Object* previous = focused_.get(); previous && previous != object)
    if (auto* control = previous->getComponent<Selectable>()) control->setFocused(false);
  focused_ = object ? object->ref() : Ref<Object>();
  if (!object) return;
  if (auto* control = object->getComponent<Selectable>()) control->setFocused(true);
  lastRect_ = rect;
}

// Returns true when a control has the focus afterwards. The choice goes in order: the current
// control if still usable, a preferred one, the newest usable return place, then the nearest to
// the last rect, or the first in reading order when there is none.
bool FocusNavigator::settle(UiSystem& ui) {
  if (Object* object = focused_.get()) {
    RectF rect;
    if (isCandidate(ui, *object, rect)) {
      lastRect_ = rect;
      return true;
    }
    // covered by a panel, or the panel itself closed: it may come back
    std::erase_if(returnTo_, [&](const Ref<Object>& ref) { return !ref || ref.get() == object; });
    // Any older entry for this object was just erased, so it is listed once, as the newest.
    returnTo_.push_back(object->ref());
    if (returnTo_.size() > kReturnPlaces) returnTo_.erase(returnTo_.begin());
  }
  const std::vector<FocusCandidate> all = candidates(ui);
  // the front-most preferred control, before one the focus left earlier: a
  // dialog opened again must not come up on the answer taken last time
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (!it->object->getComponent<Selectable>()->preferredFocus()) continue;
    focus(it->object, it->screenRect);
    return true;
  }
  for (std::size_t i = returnTo_.size(); i-- > 0;) {
    Object* earlier = returnTo_[i].get();
    RectF rect;
    if (!earlier || !isCandidate(ui, *earlier, rect)) continue;
    // Drops this entry and the newer ones, which were just found unusable: with three entries and
    // a match at index 1, only index 0 stays.
    returnTo_.resize(i);
    focus(earlier, rect);
    return true;
  }
  if (all.empty()) {
    focus(nullptr, {});
    return false;
  }
  std::size_t pick = 0;
  for (std::size_t i = 1; i < all.size(); ++i) {
    const RectF& a = all[i].screenRect;
    const RectF& b = all[pick].screenRect;
    if (lastRect_) {
      const glm::vec2 to = lastRect_->center();
      if (glm::length(a.center() - to) < glm::length(b.center() - to)) pick = i;
    } else if (readsBefore(a, b)) {
      pick = i;
    }
  }
  focus(all[pick].object, all[pick].screenRect);
  return true;
}

// The first push only brings the focus up; moving starts with the next one. Returns false when the
// focus stays put, including when a slider took the push.
bool FocusNavigator::move(UiSystem& ui, FocusDirection direction) {
  if (!engaged_ || !focused_) {
    engaged_ = true;
    return settle(ui);
  }
  if (!settle(ui)) return false;
  Object& current = *focused_.get();
  if (auto* slider = current.getComponent<Slider>();
      slider && (direction == FocusDirection::Left || direction == FocusDirection::Right)) {
    float step = (slider->maxValue() - slider->minValue()) * kSliderStep;
    // Whole-number sliders move by at least 1: a range of 0 to 3 gives 0.3, rounded to 0 and
    // raised to 1. The sign is put back for a range whose maximum lies below its minimum.
    if (slider->wholeNumbers()) step = std::max(1.0f, std::round(std::abs(step))) * (step < 0.0f ? -1.0f : 1.0f);
    slider->setValue(slider->value() + (direction == FocusDirection::Right ? step : -step));
    return false;
  }
  const std::vector<FocusCandidate> all = candidates(ui);
  // `lastRect_` is set here, since every path on which `settle` returns true stores the focused
  // control's rect.
  const auto next = nearestInDirection(all, *lastRect_, direction);
  if (!next || all[*next].object == &current) return false;
  focus(all[*next].object, all[*next].screenRect);
  return true;
}

bool FocusNavigator::press(UiSystem& ui) {
  Object* target = focused_.get();
  RectF rect;
  // only what the player sees in focus: a control gone this frame is not
  // replaced by another one under the same press
  if (!engaged_ || !target || !isCandidate(ui, *target, rect)) {
    if (engaged_) settle(ui);
    return false;
  }
  // Sliders answer to left and right, not to confirm. A focus that has just appeared by itself
  // ignores confirm until `freshFor_` runs out.
  if (target->getComponent<Slider>() || freshFor_ > 0.0f) return false;
  ui.clickAt(*target, rect.center());
  return true;
}

// Works without a focus, and clicks only the front-most control whose text is in `backLabels`.
bool FocusNavigator::back(UiSystem& ui) {
  const std::vector<FocusCandidate> all = candidates(ui);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (!labelled(*it->object, backLabels)) continue;
    ui.clickAt(*it->object, it->screenRect.center());
    return true;
  }
  return false;
}

void FocusNavigator::hide() {
  engaged_ = false;
  focus(nullptr, {});
}

// Forgets the old scene's places but leaves `engaged_` alone, so a player on keys gets a focus in
// the next scene without another push.
void FocusNavigator::sceneUnloaded() {
  focus(nullptr, {});
  lastRect_.reset();
  returnTo_.clear();
}

// Reports each push once, then stays silent until release. With a threshold of 0.5, a push counts
// above 0.5 on either axis and the stick rearms below a length of 0.25, so jitter around the
// threshold does not repeat the move. An exact diagonal counts as horizontal.
std::optional<FocusDirection> FocusNavigator::stickDirection(const Input& in) {
  const glm::vec2 stick(in.padAxis(PadAxis::LeftX), in.padAxis(PadAxis::LeftY));
  if (stickHeld_) {
    // let go (or nearly) before the next push counts
    if (glm::length(stick) < 0.5f * stickThreshold) stickHeld_.reset();
    return std::nullopt;
  }
  if (std::max(std::abs(stick.x), std::abs(stick.y)) <= stickThreshold) return std::nullopt;
  if (std::abs(stick.x) >= std::abs(stick.y))
    stickHeld_ = stick.x > 0.0f ? FocusDirection::Right : FocusDirection::Left;
  else
    stickHeld_ = stick.y > 0.0f ? FocusDirection::Up : FocusDirection::Down;
  return stickHeld_;
}

void FocusNavigator::update(World& world, UiSystem& ui) {
  const Input& in = world.input();
  // Taken before `hide` can clear the focus, and afterwards only compared, never dereferenced.
  const Object* before = focused_.get();
  freshFor_ = std::max(0.0f, freshFor_ - world.time().unscaledDeltaTime);
  if (pointerUsed(in)) hide();
  // Called every frame, even when a key wins below, because it also tracks the stick's release.
  const std::optional<FocusDirection> stick = stickDirection(in);
  const std::optional<FocusDirection> direction = directionPressed(in) ? directionPressed(in) : stick;
  const bool confirm = in.keyDown(Key::Return) || in.padButtonDown(PadButton::South);

  // A direction takes precedence: a confirm in the same frame is dropped.
  if (direction) {
    move(ui, *direction);
  } else if (confirm && !engaged_) {
    // the pad's fire button in a running level has nothing to press: it
    // must not bring the focus up on the next screen that opens
    if (!candidates(ui).empty()) {
      engaged_ = true;
      settle(ui);
    }
  } else if (confirm) {
    press(ui);
  } else if (engaged_) {
    settle(ui);
    // Starts the wait only when a focus appears where there was none, not when it passes from one
    // control to another.
    if (!before && focused_) freshFor_ = kFreshFocusSeconds;
  }
  if (in.padButtonDown(PadButton::East)) back(ui);
  // a script's author sees in the log where the keys have led
  if (const Object* now = focused_.get(); now && now != before) world.log().print("focus: ", now->name());
}

}  // namespace engine
