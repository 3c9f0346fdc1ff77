#pragma once

#include "engine/core/scene_table.h"

namespace scenes {

/// Every scene of the game under its build index and name.
engine::SceneTable makeSceneTable();

}  // namespace scenes
