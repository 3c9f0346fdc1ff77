/*
 * Paints the card for a playing video and turns a press and release on its Skip button into a skip
 * request. Positions are kept in reference units and brought to window pixels by a Layout made
 * afresh from the letterbox on each call, so a resized window leaves nothing stale. Drawing and
 * hit testing share one Skip rect, which keeps the button where the pointer looks for it. Between
 * calls pressedOnSkip_ carries a press to its release, while mesh_ is only scratch space, cleared
 * before it is refilled.
 */
#include "platform/sdl/video_card.h"

#include <algorithm>
#include <cmath>

#include "engine/services/rewarded_video.h"
#include "engine/ui/canvas.h"
#include "platform/sdl/colours.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_library.h"
#include "platform/sdl/text_cache.h"

namespace engine {

namespace {

// The card is laid out in the canvas's reference units (1080 × 1920, y up).
constexpr RectF kSkip{{690.0f, 1700.0f}, {330.0f, 130.0f}};
constexpr RectF kScreen{{90.0f, 760.0f}, {900.0f, 560.0f}};
constexpr RectF kBar{{90.0f, 620.0f}, {900.0f, 36.0f}};

// Keeps the letterbox by reference, so a Layout must not outlive the one it was made from.
struct Layout {
  CanvasMapping mapping;
  const Letterbox& letterbox;

  // reference rect to window pixels: the rect's top-left corner and size
  SDL_FRect area(const RectF& reference) const {
    const RectF screen = mapping.toScreen(reference);
    // With y up the rect's position is its bottom-left corner, so the height is added to reach the
    // top edge that SDL rects start from.
    const glm::vec2 topLeft = letterbox.toWindow(screen.position + glm::vec2(0.0f, screen.size.y));
    return {topLeft.x, topLeft.y, screen.size.x, screen.size.y};
  }
  // a mesh built in reference units inside the rect, onto the window
  Affine boxToWindow(const RectF& reference) const {
    const SDL_FRect a = area(reference);
    // The origin is the rect's bottom-left corner and y is negated: local y 0 lands on a.y + a.h,
    // the rect's full height on a.y.
    return {{a.x, a.y + a.h}, {mapping.scale, 0.0f}, {0.0f, -mapping.scale}};
  }
};

Layout layoutFor(const Letterbox& letterbox) {
  return {fitMapping(kReferenceResolution, letterbox.pictureSize()), letterbox};
}

void text(DrawContext& context, const Layout& layout, const std::string& line, float referenceSize, bool bold,
          const RectF& reference, const glm::vec4& color) {
  const int pixels = static_cast<int>(std::lround(referenceSize * layout.mapping.scale));
  const TextTexture* drawn = context.texts.line(line, pixels, bold, color);
  if (!drawn) return;
  const SDL_FRect a = layout.area(reference);
  const glm::vec2 size(drawn->size);
  // The texture keeps its own size and is centred: 200 wide in an area 330 wide at x 690, it
  // starts at 755. The colour already went into the line, so the tint carries only alpha.
  context.painter.draw(drawn->texture, {a.x + 0.5f * (a.w - size.x), a.y + 0.5f * (a.h - size.y), size.x, size.y},
                       {1.0f, 1.0f, 1.0f, color.a});
}

}  // namespace

SDL_FRect VideoCard::skipArea(const Letterbox& letterbox) { return layoutFor(letterbox).area(kSkip); }

void VideoCard::draw(DrawContext& context, const RewardedVideo& video) {
  if (!video.showing()) return;
  const Layout layout = layoutFor(context.letterbox);
  // The floor avoids a division by zero for a video of no length.
  const float length = std::max(video.timing().videoSeconds, 1e-3f);
  const float progress = std::clamp(video.elapsed() / length, 0.0f, 1.0f);

  context.painter.fill(context.pictureArea(), rgb(0x101217));
  text(context, layout, "Video", 110.0f, true, {{0.0f, 1420.0f}, {1080.0f, 180.0f}}, grey(1.0f));

  // the "video": a screen with a play sign that turns slowly
  mesh_.clear();
  mesh_.roundedRect({0.0f, 0.0f}, kScreen.size, 40.0f, rgb(0x2a3142));
  const glm::vec2 centre = kScreen.size * 0.5f;
  const float turn = 6.2831853f * progress;
  // The end angle stays fixed while the start moves back: at progress 0.25 the arc spans 0 to
  // 1.5708, at 1 a full turn.
  mesh_.arc(centre, 150.0f, 126.0f, 1.5708f - turn, 1.5708f, rgb(0x43a0f5), 40);
  mesh_.transform(layout.boxToWindow(kScreen));
  context.painter.draw(mesh_);
  mesh_.clear();
  const float scale = layout.mapping.scale;
  SDL_Texture* sign = context.pictures.draw("video", {.size = kScreen.size, .pixelsPerUnit = glm::vec2(scale)},
                                            grey(1.0f, 0.18f), mesh_);
  mesh_.transform(layout.boxToWindow(kScreen));
  context.painter.draw(mesh_, sign);

  mesh_.clear();
  mesh_.roundedRect({0.0f, 0.0f}, kBar.size, kBar.size.y * 0.5f, grey(0.25f));
  if (progress > 0.0f)
    mesh_.roundedRect({0.0f, 0.0f}, {kBar.size.x * progress, kBar.size.y}, kBar.size.y * 0.5f, rgb(0x43a0f5));
  mesh_.transform(layout.boxToWindow(kBar));
  context.painter.draw(mesh_);

  const bool live = video.canSkip();
  mesh_.clear();
  SDL_Texture* key = context.pictures.draw("button", {.size = kSkip.size, .pixelsPerUnit = glm::vec2(scale)},
                                           live ? grey(1.0f) : grey(0.45f, 0.6f), mesh_);
  mesh_.transform(layout.boxToWindow(kSkip));
  context.painter.draw(mesh_, key);
  text(context, layout, "Skip", 64.0f, true, kSkip, live ? rgb(0x101217) : grey(0.2f, 0.8f));
}

bool VideoCard::pointer(const Letterbox& letterbox, glm::vec2 windowPixel, bool down, RewardedVideo& video) {
  const SDL_FRect a = skipArea(letterbox);
  const bool over =
      windowPixel.x >= a.x && windowPixel.y >= a.y && windowPixel.x < a.x + a.w && windowPixel.y < a.y + a.h;
  if (down) {
    pressedOnSkip_ = over;
    return false;
  }
  // Any release clears the press, so one press can skip once at most. Whether skipping is allowed
  // yet is left to skip(), whose answer is returned.
  const bool click = pressedOnSkip_ && over;
  pressedOnSkip_ = false;
  return click && video.skip();
}

}  // namespace engine
