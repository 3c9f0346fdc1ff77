#pragma once

#include <SDL.h>

#include "engine/ui/rect.h"
#include "platform/sdl/draw_context.h"

namespace engine {

class RewardedVideo;

/// The rewarded video's card: while the service shows a video it covers the
/// whole picture ("Video", a progress bar, a Skip button that is live once
/// the service allows skipping) and takes every pointer event, so nothing
/// under it is touched.
class VideoCard {
 public:
  /// Where the Skip button sits, in window pixels.
  static SDL_FRect skipArea(const Letterbox& letterbox);

  void draw(DrawContext& context, const RewardedVideo& video);
  /// A press or release of the primary pointer at a window pixel; a
  /// release over Skip after a press there skips. Returns whether it skipped.
  bool pointer(const Letterbox& letterbox, glm::vec2 windowPixel, bool down, RewardedVideo& video);

 private:
  bool pressedOnSkip_ = false;
  Mesh mesh_;
};

}  // namespace engine
