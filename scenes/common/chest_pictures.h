#pragma once

#include <string>
#include <vector>

namespace scenes {

/// What a chest can hold, every picture equally likely: emeralds of the five
/// colours, never coins. The main menu's paid chest and the won screen's
/// chest card roll from the same list.
inline const std::vector<std::string> kChestPictures = {"emerald", "emerald1", "emerald2", "emerald3", "emerald4"};

}  // namespace scenes
