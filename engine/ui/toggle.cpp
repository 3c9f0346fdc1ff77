/*
 * Flips toggles on clicks and setter calls and lets a group keep one of them on. Toggle and
 * ToggleGroup hold Refs to each other: the toggle joins and leaves, and the group calls
 * Toggle::set to switch the others off. Switching off does not call the group again, so the
 * exchange ends there.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  showCheckmark();
  // Done before this toggle's own handlers run, so they find the others already switched off.
  if (on)
    if (ToggleGroup* g = group_.get()) g->turnOthersOff(*this, notify);
  if (notify) onValueChanged.invoke(on);
}

void Toggle::onPointerClick(PointerButton button) {
  if (button != PointerButton::Primary || !acceptsInput()) return;
  if (isOn_) {
    const ToggleGroup* g = group_.get();
    if (g && !g->allowSwitchOff()) return;
  }
  setIsOn(!isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->leave(*this);
  group_ = group ? group->refAs<ToggleGroup>() : Ref<ToggleGroup>();
  if (group) {
    group->join(*this);
    // A newcomer that is on wins over the member that was on, which notifies as it goes off.
    if (isOn_) group->turnOthersOff(*this, true);
  }
}

void Toggle::setCheckmark(Graphic* checkmark) {
  checkmark_ = checkmark ? checkmark->refAs<Graphic>() : Ref<Graphic>();
  showCheckmark();
}

void Toggle::showCheckmark() {
  if (Graphic* mark = checkmark_.get()) mark->setEnabled(isOn_);
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = group_.get()) g->leave(*this);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> live;
  for (const auto& ref : toggles_)
    if (Toggle* toggle = ref.get()) live.push_back(toggle);
  return live;
}

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* toggle : toggles())
    if (toggle->isOn()) return toggle;
  return nullptr;
}

void ToggleGroup::join(Toggle& toggle) { toggles_.push_back(toggle.refAs<Toggle>()); }

void ToggleGroup::leave(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& ref) { return ref.get() == &toggle || !ref; });
}

void ToggleGroup::turnOthersOff(const Toggle& keep, bool notify) {
  // toggles() returns a fresh list, so a handler that makes a toggle join or leave does not
  // disturb this loop.
  for (Toggle* toggle : toggles())
    if (toggle != &keep) toggle->set(false, notify);
}

}  // namespace engine
