#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/text.h"

namespace game {

/// The social-login button: there is no social service behind it.
class FacebookManager : public engine::Component {
 public:
  /// Nothing writes it.
  engine::Ref<engine::Text> userIDText;

  void LogIn() {}
};

}  // namespace game
