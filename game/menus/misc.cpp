#include "game/menus/misc.h"

#include "engine/services/services.h"

namespace game {

// The opener refuses anything but a web link and never goes through a shell.
void Misc::OpenURL(std::string_view url) { engine::Services::of(world()).links().open(url); }

}  // namespace game
