#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/pointer_receiver.h"

namespace engine {

enum class VisualState { Normal, Highlighted, Pressed, Disabled };

/// Tints for the looks of a control; the backend multiplies the one of the
/// current visual state into the control's graphic.
struct SelectableColors {
  glm::vec4 normal{1.0f};
  glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// What buttons, toggles and sliders share: the interactable flag and the
/// look that follows the pointer (hovered, pressed). A non-interactable
/// control still catches the pointer, so a click on it goes nowhere else.
class Selectable : public Component, public PointerReceiver {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  /// Whether the keyboard and pad focus may rest here (see FocusNavigator);
  /// a control that another key or button presses anyway can stay out of it.
  bool focusable() const { return focusable_; }
  void setFocusable(bool focusable) { focusable_ = focusable; }
  /// Where the focus has to find a control by itself (the first key on a
  /// screen, or a panel opening over its control), a preferred one that it
  /// may rest on takes it before any other: a dialog's safe answer.
  bool preferredFocus() const { return preferredFocus_; }
  void setPreferredFocus(bool preferred) { preferredFocus_ = preferred; }
  /// Set by the focus navigator while the focus rests here.
  bool focused() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }

  /// Disabled while not interactable; Pressed while the primary button,
  /// pressed on this control, is held over it; Highlighted while hovered
  /// or focused.
  VisualState visualState() const;
  const SelectableColors& colors() const { return colors_; }
  void setColors(const SelectableColors& colors) { colors_ = colors; }
  /// The tint of the current visual state.
  const glm::vec4& stateColor() const;

  void onPointerEnter() override { hovered_ = true; }
  void onPointerExit() override { hovered_ = false; }
  void onPointerDown(glm::vec2 screenPosition) override;
  void onPointerUp(glm::vec2 screenPosition) override;
  void onDisable() override;

 protected:
  Selectable(bool interactable, const SelectableColors& colors) : colors_(colors), interactable_(interactable) {}
  /// Interactable, and switched on on an active object.
  bool acceptsInput() const { return interactable_ && isActiveAndEnabled(); }

 private:
  SelectableColors colors_;
  bool interactable_;
  bool hovered_ = false;
  bool pressed_ = false;
  bool focusable_ = true;
  bool preferredFocus_ = false;
  bool focused_ = false;
};

}  // namespace engine
