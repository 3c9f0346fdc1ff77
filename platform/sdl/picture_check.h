#pragma once

#include <string>

namespace engine {

/// What a look at a PNG file found.
struct PictureCheck {
  bool readable = false;
  int width = 0;
  int height = 0;
  /// The share (0 to 1) of pixels that have the picture's commonest colour.
  double commonestShare = 0.0;
  /// Empty when readable; otherwise why not.
  std::string whyNot;
};

/// Reads a PNG and measures how much of it is one colour.
PictureCheck checkPicture(const std::string& path);

}  // namespace engine
