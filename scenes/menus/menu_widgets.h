#pragma once

// The widgets every menu screen is built from (the intro, the main menu and
// its panels, the level select, the shops, the item screens, the pause
// panel, the showroom): a canvas with its backdrop and title, and labelled
// buttons.

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace scenes {

/// A menu screen's canvas with its backdrop and a title text named
/// `<titleName>` near the top.
engine::Object& buildMenuCanvas(engine::World& world, const std::string& titleName, const std::string& title,
                                const std::string& subtitle = {});

/// A labelled button under `parent`, centred at a point given in reference
/// pixels from the parent's lower-left corner, that runs `onClick`.
engine::Button& addMenuButton(engine::World& world, engine::Object& parent, const std::string& name,
                              const std::string& label, glm::vec2 centre, glm::vec2 size,
                              std::function<void()> onClick);

}  // namespace scenes
