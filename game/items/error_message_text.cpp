/*
 * Shows one message at a time: onStart keeps the text's original colour, and ShowMessage restores
 * it, undoing any earlier fade, before starting a new one.
 */
#include "game/items/error_message_text.h"

#include "engine/core/object.h"

namespace game {

void ErrorMessageText::onStart() {
  if (!instance) instance = refAs<ErrorMessageText>();
  if (auto* text = object().getComponent<engine::Text>()) MyText = text->refAs<engine::Text>();
  if (!MyText) return;
  MyOrignalColor = MyText->color();
  MyText->setText("");
}

void ErrorMessageText::ShowMessage(const std::string& MessageToShow) {
  if (!MyText) return;
  MyText->setColor(MyOrignalColor);
  MyText->setText(MessageToShow);
  // one fade at a time: the new message fades on its own clock
  if (fade_) stopRoutine(fade_);
  fade_ = startRoutine(HideMessage());
}

engine::Routine ErrorMessageText::HideMessage() {
  co_await engine::NextFrame{};
  while (MyText && MyText->alpha() >= 0.1f) {
    const float lowered = MyText->alpha() - fadingRate;
    // Snapping to 0 ends the loop; from full opacity at 0.007 per frame this takes about 129
    // frames.
    MyText->setAlpha(lowered <= 0.1f ? 0.0f : lowered);
    co_await engine::NextFrame{};
  }
}

}  // namespace game
