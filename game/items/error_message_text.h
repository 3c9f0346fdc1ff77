#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/text.h"

namespace game {

/// The item screens' one-line message: shown at full opacity, then faded
/// out frame by frame.
class ErrorMessageText : public engine::Component {
 public:
  /// The first message line started in the scene.
  static inline engine::Ref<ErrorMessageText> instance;

  engine::Ref<engine::Text> MyText;
  glm::vec4 MyOrignalColor{1.0f};
  /// Opacity lost per frame.
  float fadingRate = 0.007f;

  void onStart() override;
  void ShowMessage(const std::string& MessageToShow);

 private:
  engine::Routine HideMessage();
  engine::RoutineId fade_ = 0;
};

}  // namespace game
