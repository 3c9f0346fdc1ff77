#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game {

/// Opens a link given with the button binding in the desktop's browser.
class Misc : public engine::Component {
 public:
  void OpenURL(std::string_view url);
};

}  // namespace game
