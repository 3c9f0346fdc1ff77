#pragma once

#include <vector>

#include "engine/core/graphic.h"
#include "engine/core/life.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

struct ToggleDef {
  bool isOn = false;
  bool interactable = true;
  SelectableColors colors{};
};

/// An on/off switch. A primary click flips it while interactable; in a group
/// that allows no switching off, a click on the toggle that is on does
/// nothing. Turning a grouped toggle on turns the others of the group off.
class Toggle : public Selectable {
 public:
  explicit Toggle(const ToggleDef& def = {}) : Selectable(def.interactable, def.colors), isOn_(def.isOn) {}

  /// Called with the new value whenever it changes, never when it stays.
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  /// Changes the value without calling onValueChanged (others of the group
  /// it turns off do not notify either).
  void setIsOnWithoutNotify(bool on) { set(on, false); }

  /// nullptr leaves the current group.
  void setGroup(ToggleGroup* group);
  /// nullptr when in no group.
  ToggleGroup* group() const { return group_.get(); }
  /// A graphic (a checkmark) that is switched on exactly while the toggle is on.
  void setCheckmark(Graphic* checkmark);
  Graphic* checkmark() const { return checkmark_.get(); }

  void onPointerClick(PointerButton button) override;
  void onDestroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showCheckmark();

  bool isOn_;
  Ref<ToggleGroup> group_;
  Ref<Graphic> checkmark_;
};

struct ToggleGroupDef {
  /// Whether a click may turn off the toggle that is on, leaving none on.
  bool allowSwitchOff = false;
};

/// Makes its toggles a radio choice: at most one is on.
class ToggleGroup : public Component {
 public:
  explicit ToggleGroup(const ToggleGroupDef& def = {}) : allowSwitchOff_(def.allowSwitchOff) {}

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
  /// The member toggles, in the order they joined.
  std::vector<Toggle*> toggles() const;
  /// The first member that is on, nullptr when none is.
  Toggle* activeToggle() const;

 private:
  friend class Toggle;
  void join(Toggle& toggle);
  void leave(Toggle& toggle);
  void turnOthersOff(const Toggle& keep, bool notify);

  bool allowSwitchOff_;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
