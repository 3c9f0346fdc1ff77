// Pointer and named-click routing of the UI system, at step 1 of the frame.

#include <utility>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_receiver.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

enum class Catch { Hover, Clicks };

bool catches(const Component& component, Catch what) {
  if (!component.isActiveAndEnabled()) return false;
  const auto* receiver = dynamic_cast<const PointerReceiver*>(&component);
  return receiver && (what == Catch::Hover ? receiver->takesHover() : receiver->takesClicks());
}

// The nearest object from `hit` up to its canvas with a receiver for the
// event; the hit object itself when none has one.
Object* receiverFor(Object* hit, Catch what) {
  for (Object* at = hit; at; at = at->parent()) {
    for (const auto& component : at->components())
      if (catches(*component, what)) return at;
    if (at->getComponent<Canvas>()) break;
  }
  return hit;
}

Ref<Object> refTo(Object* object) { return object ? object->ref() : Ref<Object>(); }

// Calls every switched-on component of the target. A handler may remove the
// target or change the scene; the reference then reads empty and we stop.
template <typename Call>
void deliver(const Ref<Object>& target, Call&& call) {
  for (std::size_t i = 0; Object* object = target.get(); ++i) {
    if (i >= object->components().size()) break;
    Component& component = *object->components()[i];
    if (component.isActiveAndEnabled()) call(component);
  }
}

template <typename Call>
void deliverToReceivers(const Ref<Object>& target, Call&& call) {
  deliver(target, [&](Component& component) {
    if (auto* receiver = dynamic_cast<PointerReceiver*>(&component); receiver && receiver->takesClicks())
      call(*receiver);
  });
}

bool anyMouseButton(const Input& input) {
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    if (input.mouseButton(b) || input.mouseButtonDown(b) || input.mouseButtonUp(b)) return true;
  return false;
}

}  // namespace

void UiSystem::onInput(World& world) {
  routePointer(world);
  routeNamedClicks(world);
  focus_.update(world, *this);
}

Object* UiSystem::clickTargetAt(glm::vec2 screenPoint) const {
  return receiverFor(hitTest(screenPoint), Catch::Clicks);
}

void UiSystem::clickAt(Object& target, glm::vec2 screenPoint) {
  const Ref<Object> ref = target.ref();
  deliverToReceivers(ref, [&](PointerReceiver& receiver) { receiver.onPointerDown(screenPoint); });
  deliverToReceivers(ref, [&](PointerReceiver& receiver) { receiver.onPointerUp(screenPoint); });
  deliver(ref, [](Component& component) { component.onPointerClick(PointerButton::Primary); });
}

void UiSystem::updateHover(std::optional<glm::vec2> screenPoint) {
  Object* next = screenPoint ? receiverFor(hitTest(*screenPoint), Catch::Hover) : nullptr;
  const Ref<Object> previous = hovered_;
  if (previous.get() == next) return;
  hovered_ = refTo(next);
  deliver(previous, [](Component& component) { component.onPointerExit(); });
  const Ref<Object> entered = hovered_;
  deliver(entered, [](Component& component) { component.onPointerEnter(); });
}

void UiSystem::pressPrimary(glm::vec2 point, Source source, int fingerId) {
  primary_.active = true;
  primary_.source = source;
  primary_.fingerId = fingerId;
  primary_.target = refTo(receiverFor(hitTest(point), Catch::Clicks));
  const Ref<Object> target = primary_.target;
  deliverToReceivers(target, [&](PointerReceiver& receiver) { receiver.onPointerDown(point); });
}

void UiSystem::dragPrimary(glm::vec2 point) {
  const Ref<Object> target = primary_.target;
  deliverToReceivers(target, [&](PointerReceiver& receiver) { receiver.onPointerDrag(point); });
}

void UiSystem::releasePrimary(glm::vec2 point, bool click) {
  const Ref<Object> pressed = std::exchange(primary_, Press{}).target;
  deliverToReceivers(pressed, [&](PointerReceiver& receiver) { receiver.onPointerUp(point); });
  if (!click || !pressed) return;
  if (receiverFor(hitTest(point), Catch::Clicks) != pressed.get()) return;
  deliver(pressed, [](Component& component) { component.onPointerClick(PointerButton::Primary); });
}

void UiSystem::releaseSecondary(glm::vec2 point) {
  const Ref<Object> pressed = std::exchange(secondary_, Press{}).target;
  if (!pressed || receiverFor(hitTest(point), Catch::Clicks) != pressed.get()) return;
  deliver(pressed, [](Component& component) { component.onPointerClick(PointerButton::Secondary); });
}

void UiSystem::routePointer(World& world) {
  const Input& input = world.input();
  if (input.mouseDelta() != glm::vec2(0.0f) || anyMouseButton(input)) mouseSeen_ = true;
  const glm::vec2 mouse = input.mousePosition();
  const std::optional<glm::vec2> mousePoint = mouseSeen_ ? std::optional<glm::vec2>(mouse) : std::nullopt;

  // The finger that is the primary pointer: the one that began as touch 0
  // while no press was under way, followed by its id until it ends.
  const Touch* finger = nullptr;
  if (primary_.active && primary_.source == Source::Touch) {
    for (int i = 0; i < input.touchCount(); ++i)
      if (input.touch(i).fingerId == primary_.fingerId) finger = &input.touch(i);
    if (!finger) releasePrimary(mouse, false);
  } else if (!primary_.active && input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Began) {
    finger = &input.touch(0);
  }

  if (finger) {
    const Touch touch = *finger;  // handlers below may feed new input
    updateHover(touch.position);
    switch (touch.phase) {
      case TouchPhase::Began:
        if (!primary_.active) pressPrimary(touch.position, Source::Touch, touch.fingerId);
        break;
      case TouchPhase::Moved:
        dragPrimary(touch.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        releasePrimary(touch.position, touch.phase == TouchPhase::Ended);
        // a lifted finger points at nothing any more
        updateHover(mousePoint);
        break;
      case TouchPhase::Stationary:
        break;
    }
  } else {
    updateHover(mousePoint);
    // The left button counts only in frames without touches: a backend may
    // feed one physical click both as the mouse and as touch 0.
    if (!primary_.active && input.touchCount() == 0 && input.mouseButtonDown(MouseButton::Left))
      pressPrimary(mouse, Source::Mouse, 0);
    else if (primary_.active && primary_.source == Source::Mouse && input.mouseButtonUp(MouseButton::Left))
      releasePrimary(mouse, true);
    else if (primary_.active && primary_.source == Source::Mouse && input.mouseDelta() != glm::vec2(0.0f))
      dragPrimary(mouse);
  }

  if (!secondary_.active && input.mouseButtonDown(MouseButton::Right)) {
    secondary_.active = true;
    secondary_.source = Source::Mouse;
    secondary_.target = refTo(receiverFor(hitTest(mouse), Catch::Clicks));
  } else if (secondary_.active && input.mouseButtonUp(MouseButton::Right)) {
    releaseSecondary(mouse);
  }
}

void UiSystem::routeNamedClicks(World& world) {
  // Taken out of the input first: the core's own fallback then finds none,
  // and a handler may script further clicks for the next frame.
  const std::vector<NamedClick> clicks = std::exchange(world.input().namedClicks(), {});
  for (const NamedClick& click : clicks) {
    Object* named = world.find(click.objectName);
    if (!named) {
      world.log().print("click: no active object named '", click.objectName, "'");
      continue;
    }
    const UiRect* rect = named->getComponent<UiRect>();
    if (!rect || !rect->canvas()) {
      deliver(named->ref(), [&](Component& component) { component.onPointerClick(click.button); });
      continue;
    }
    // Like a finger on the named object's centre: whatever is in front there gets it.
    const glm::vec2 centre = rect->screenRect().center();
    Object* target = clickTargetAt(centre);
    if (!target) {
      world.log().print("click: nothing to click at the centre of '", click.objectName, "'");
      continue;
    }
    if (click.button == PointerButton::Primary) {
      clickAt(*target, centre);
      continue;
    }
    deliver(target->ref(), [&](Component& component) { component.onPointerClick(click.button); });
  }
}

}  // namespace engine
