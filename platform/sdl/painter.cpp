#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {
// rounds half up, without a library call: this runs for every vertex drawn
Uint8 channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SDL_Color toSdlColor(const glm::vec4& color) {
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

namespace {
// A blended texture at alpha 0 leaves every pixel as it was; an unblended
// one is copied whatever its alpha, so it still goes.
bool showsNothing(SDL_Texture* texture, Uint8 alpha) {
  if (alpha != 0) return false;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(texture, &mode);
  return mode == SDL_BLENDMODE_BLEND;
}
}  // namespace

std::optional<SDL_Rect> atOwnSize(const SDL_FRect& area, glm::ivec2 pixels) {
  const glm::vec2 size(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
  if (std::abs(area.w - size.x) >= 1.0f || std::abs(area.h - size.y) >= 1.0f) return std::nullopt;
  return SDL_Rect{static_cast<int>(std::round(area.x + 0.5f * (area.w - size.x))),
                  static_cast<int>(std::round(area.y + 0.5f * (area.h - size.y))), pixels.x, pixels.y};
}

Painter::Painter(SDL_Renderer* renderer, Uint32 drawnFormat) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (drawnFormat != 0 && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0)
    drawnFormat_ = SDL_AllocFormat(drawnFormat);
}

Painter::~Painter() {
  for (const SolidStrip& strip : strips_) SDL_DestroyTexture(strip.texture);
  for (const SeeThroughStrip& strip : seeThrough_) SDL_DestroyTexture(strip.texture);
  for (const Stretch& stretch : stretches_)
    if (stretch.texture) SDL_DestroyTexture(stretch.texture);
  if (drawnFormat_) SDL_FreeFormat(drawnFormat_);
}

namespace {
// Fills at least this many pixels across go as copies of a strip of their colour.
constexpr int kSolidCopyFrom = 32;
// rows of a strip: a fill is a copy per this many rows
constexpr int kStripRows = 64;
// colours kept as strips at once: a scene's background and its bands, with room
constexpr std::size_t kMostStrips = 6;
}  // namespace

// SDL's software renderer fills, and copies rows whose every start is 16-byte
// aligned, with stores that bypass the cache: several times slower than a
// plain copy, and every blend drawn over the pixels later must fetch them
// back from memory. A copy from a strip of the colour, begun one pixel into
// it so that its rows are not so aligned, goes as plain row copies instead:
// the very same pixels.
bool Painter::solidCopy(const SDL_Rect& pixels, SDL_Color c) {
  if (!drawnFormat_ || pixels.w < kSolidCopyFrom) return false;
  if (pixels.w + 1 > stripWidth_) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    for (const SolidStrip& strip : strips_) SDL_DestroyTexture(strip.texture);
    strips_.clear();
    stripWidth_ = std::max(outputWidth, pixels.w) + 1;
  }
  const Uint32 colour = SDL_MapRGBA(drawnFormat_, c.r, c.g, c.b, c.a);
  ++fills_;
  // only the part a fill uses is coloured: a colour met once (a flash) costs no more than its fill
  const int rowsUsed = std::min(kStripRows, pixels.h);
  SolidStrip* strip = nullptr;
  for (SolidStrip& kept : strips_)
    if (kept.colour == colour) strip = &kept;
  if (!strip || strip->columns < pixels.w || strip->rows < rowsUsed) {
    if (!strip && strips_.size() < kMostStrips) {
      SDL_Texture* made =
          SDL_CreateTexture(renderer_, drawnFormat_->format, SDL_TEXTUREACCESS_STREAMING, stripWidth_, kStripRows);
      if (!made) return false;
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
      strips_.push_back({made, 0, 0});
      strip = &strips_.back();
    } else if (!strip) {
      // the colour unused longest makes room: recoloured in place, nothing made
      strip = &*std::min_element(strips_.begin(), strips_.end(),
                                 [](const SolidStrip& a, const SolidStrip& b) { return a.lastUsed < b.lastUsed; });
    }
    const int columns = std::max(pixels.w, strip->colour == colour ? strip->columns : 0);
    const int rows = std::max(rowsUsed, strip->colour == colour ? strip->rows : 0);
    strip->columns = strip->rows = 0;
    void* at = nullptr;
    int pitch = 0;
    // coloured where it lies (a software texture's own pixels), not copied there
    const SDL_Rect part{1, 0, columns, rows};
    if (SDL_LockTexture(strip->texture, &part, &at, &pitch) != 0) return false;
    for (int row = 0; row < rows; ++row)
      std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(at) + row * pitch), columns, colour);
    SDL_UnlockTexture(strip->texture);
    strip->colour = colour;
    strip->columns = columns;
    strip->rows = rows;
  }
  strip->lastUsed = fills_;
  for (int row = 0; row < pixels.h; row += kStripRows) {
    const int rows = std::min(kStripRows, pixels.h - row);
    const SDL_Rect source{1, 0, pixels.w, rows}, target{pixels.x, pixels.y + row, pixels.w, rows};
    SDL_RenderCopy(renderer_, strip->texture, &source, &target);
  }
  return true;
}

namespace {
// rows of a see-through strip: a colour new to the strips fills one anew
constexpr int kSeeThroughRows = 16;
// see-through colours kept as strips at once: a fading bar and a panel or two
constexpr std::size_t kMostSeeThrough = 4;
}  // namespace

// SDL blends a fill pixel by pixel in plain code, but an opaque copy at one
// alpha with its vector loop, several times faster: a see-through fill wide
// enough goes as copies of a strip of its colour at its alpha (rounded as SDL
// rounds such a copy, within a level of its fill). A fade changes only the
// alpha, not the strip.
bool Painter::seeThroughCopy(const SDL_Rect& pixels, SDL_Color c) {
  if (!drawnFormat_ || pixels.w < kSolidCopyFrom) return false;
  if (pixels.w > seeThroughWidth_) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    for (const SeeThroughStrip& strip : seeThrough_) SDL_DestroyTexture(strip.texture);
    seeThrough_.clear();
    seeThroughWidth_ = std::max(outputWidth, pixels.w);
  }
  // the colour without its alpha: the strip is copied at the fill's alpha
  const Uint32 colour = SDL_MapRGB(drawnFormat_, c.r, c.g, c.b);
  ++fills_;
  SeeThroughStrip* strip = nullptr;
  for (SeeThroughStrip& kept : seeThrough_)
    if (kept.colour == colour && kept.width >= pixels.w) strip = &kept;
  if (!strip) {
    for (SeeThroughStrip& kept : seeThrough_)
      if (kept.colour == colour) strip = &kept;
  }
  if (!strip || strip->width < pixels.w) {
    if (!strip && seeThrough_.size() < kMostSeeThrough) {
      SDL_Texture* made = SDL_CreateTexture(renderer_, drawnFormat_->format, SDL_TEXTUREACCESS_STREAMING,
                                            seeThroughWidth_, kSeeThroughRows);
      if (!made) return false;
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      seeThrough_.push_back({made, 0, 0, 0});
      strip = &seeThrough_.back();
    } else if (!strip) {
      strip = &*std::min_element(
          seeThrough_.begin(), seeThrough_.end(),
          [](const SeeThroughStrip& a, const SeeThroughStrip& b) { return a.lastUsed < b.lastUsed; });
    }
    // only the columns this fill needs
    const SDL_Rect part{0, 0, pixels.w, kSeeThroughRows};
    strip->width = 0;
    void* at = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(strip->texture, &part, &at, &pitch) != 0) return false;
    for (int row = 0; row < kSeeThroughRows; ++row)
      std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(at) + row * pitch), pixels.w, colour);
    SDL_UnlockTexture(strip->texture);
    strip->colour = colour;
    strip->width = pixels.w;
  }
  strip->lastUsed = fills_;
  SDL_SetTextureAlphaMod(strip->texture, c.a);
  for (int row = 0; row < pixels.h; row += kSeeThroughRows) {
    const int rows = std::min(kSeeThroughRows, pixels.h - row);
    const SDL_Rect source{0, 0, pixels.w, rows}, target{pixels.x, pixels.y + row, pixels.w, rows};
    SDL_RenderCopy(renderer_, strip->texture, &source, &target);
  }
  return true;
}

// An opaque fill replaces the pixels under it, which blending at full alpha
// would also do, only pixel by pixel many times slower; a fill that shows
// nothing is not sent at all.
bool Painter::fillRect(const SDL_FRect& area, SDL_Color c) {
  if (c.a == 0) return false;
  // the pixels the same box drawn as triangles covers: SDL cuts their
  // corners to whole pixels (towards zero) and fills the pixels whose centres lie inside
  const int x0 = static_cast<int>(area.x), x1 = static_cast<int>(area.x + area.w);
  const int y0 = static_cast<int>(area.y), y1 = static_cast<int>(area.y + area.h);
  if (x1 <= x0 || y1 <= y0) return false;
  const SDL_Rect pixels{x0, y0, x1 - x0, y1 - y0};
  if (c.a == SDL_ALPHA_OPAQUE && solidCopy(pixels, c)) return true;
  if (c.a != SDL_ALPHA_OPAQUE && seeThroughCopy(pixels, c)) return true;
  if (c.a == SDL_ALPHA_OPAQUE) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &pixels);
  if (c.a == SDL_ALPHA_OPAQUE) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void Painter::fill(const SDL_Rect& area, const glm::vec4& color) {
  fillBox(
      {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w), static_cast<float>(area.h)},
      color);
}

void Painter::fillBox(const SDL_FRect& area, const glm::vec4& color) {
  if (dry_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  fillRect(area, toSdlColor(color));
}

void Painter::fillBoxes(std::span<const SDL_FRect> boxes, const glm::vec4& color) {
  if (dry_) return;
  const SDL_Color c = toSdlColor(color);
  if (boxes.empty() || c.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, c.a == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // SDL copies the boxes it is given on the stack up to 128 bytes, and onto the heap past that
  constexpr std::size_t kBoxesPerCall = 7;
  for (std::size_t first = 0; first < boxes.size(); first += kBoxesPerCall)
    SDL_RenderFillRectsF(renderer_, boxes.data() + first,
                         static_cast<int>(std::min(kBoxesPerCall, boxes.size() - first)));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {

/// Two triangles (a, b, c) and (a, c, d) that make one upright box of one
/// colour, its texture unturned on it (as Mesh::rect and Mesh::texturedRect
/// build them, and as a mirror or the flip to window rows leaves them).
struct Box {
  SDL_FRect area;
  // the texture's corners that go to the area's upper left and lower right
  glm::vec2 uvFrom, uvTo;
  glm::vec4 color;
  // upright, but its texture lies across it (a quarter turn and a mirror):
  // SDL copies such a box unturned, so it must go as triangles it cannot take for a box
  bool across = false;
};

// window pixels: what moves a corner less than this does not show
constexpr float kSame = 0.01f;
bool same(float p, float q) { return std::abs(p - q) < kSame; }

std::optional<Box> boxOf(const MeshVertex* t, bool textured) {
  const MeshVertex &a = t[0], &b = t[1], &c = t[2];
  if (!(t[3].position == a.position && t[4].position == c.position && t[3].uv == a.uv && t[4].uv == c.uv))
    return std::nullopt;
  const MeshVertex& d = t[5];
  const bool upright = (same(a.position.y, b.position.y) && same(b.position.x, c.position.x) &&
                        same(c.position.y, d.position.y) && same(d.position.x, a.position.x)) ||
                       (same(a.position.x, b.position.x) && same(b.position.y, c.position.y) &&
                        same(c.position.x, d.position.x) && same(d.position.y, a.position.y));
  if (!upright || a.color != b.color || a.color != c.color || a.color != d.color) return std::nullopt;
  // the texture must lie on the box as the box does: u along x, v along y (or the reverse)
  const auto along = [](const MeshVertex& p, const MeshVertex& q) {
    return same(p.position.x, q.position.x) == (p.uv.x == q.uv.x) &&
           same(p.position.y, q.position.y) == (p.uv.y == q.uv.y);
  };
  // without a texture the uv mean nothing: any upright box is a fill
  if (textured && (!along(a, b) || !along(b, c) || !along(c, d)))
    return Box{{0.0f, 0.0f, 0.0f, 0.0f}, {}, {}, a.color, true};
  const glm::vec2 lo = glm::min(a.position, c.position), hi = glm::max(a.position, c.position);
  // the uv at the upper left corner (smallest x and y) and at the lower right
  glm::vec2 from = a.uv, to = c.uv;
  for (const MeshVertex* v : {&a, &b, &c, &d}) {
    if (same(v->position.x, lo.x) && same(v->position.y, lo.y)) from = v->uv;
    if (same(v->position.x, hi.x) && same(v->position.y, hi.y)) to = v->uv;
  }
  return Box{{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, from, to, a.color};
}

}  // namespace

void Painter::draw(const Mesh& mesh, SDL_Texture* texture) {
  if (dry_) return;
  if (mesh.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  glm::vec2 textureSize(0.0f);
  if (texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    textureSize = {static_cast<float>(w), static_cast<float>(h)};
    // a texture keeps the colour and alpha set when it was last drawn whole
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  // Boxes go to SDL as copies and fills: its software renderer copies a
  // texture many times faster than it draws it on triangles. The rest goes
  // as triangles, in order.
  scratch_.clear();
  // Triangles of opaque colours replace what is under them: SDL's software
  // renderer blends an untextured triangle through a surface the size of the
  // triangle's whole box, made and freed each time.
  auto flush = [&] {
    if (scratch_.empty()) return;
    const bool opaque = !texture && std::all_of(scratch_.begin(), scratch_.end(),
                                                [](const SDL_Vertex& v) { return v.color.a == SDL_ALPHA_OPAQUE; });
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    scratch_.clear();
  };
  auto push = [this](const MeshVertex& v) {
    // SDL refuses the whole mesh for a uv a rounding error past the edge
    scratch_.push_back({{v.position.x, v.position.y},
                        toSdlColor(v.color),
                        {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
  };
  const std::vector<MeshVertex>& vertices = mesh.vertices();
  for (std::size_t t = 0; t + 2 < vertices.size();) {
    if (t + 5 < vertices.size()) {
      if (const std::optional<Box> box = boxOf(&vertices[t], texture != nullptr); box && box->across) {
        // four triangles about the middle
        const MeshVertex* q = &vertices[t];
        const MeshVertex corners[4] = {q[0], q[1], q[2], q[5]};
        MeshVertex middle = corners[0];
        middle.position = (corners[0].position + corners[2].position) * 0.5f;
        middle.uv = (corners[0].uv + corners[2].uv) * 0.5f;
        for (int i = 0; i < 4; ++i) {
          push(middle);
          push(corners[i]);
          push(corners[(i + 1) % 4]);
        }
        t += 6;
        continue;
      } else if (box) {
        flush();
        t += 6;
        if (box->area.w <= 0.0f || box->area.h <= 0.0f) continue;
        const SDL_Color c = toSdlColor(box->color);
        if (!texture) {
          fillRect(box->area, c);
          continue;
        }
        if (showsNothing(texture, c.a)) continue;
        const glm::vec2 lo = glm::clamp(glm::min(box->uvFrom, box->uvTo), 0.0f, 1.0f) * textureSize;
        const glm::vec2 hi = glm::clamp(glm::max(box->uvFrom, box->uvTo), 0.0f, 1.0f) * textureSize;
        const SDL_Rect source{static_cast<int>(std::lround(lo.x)), static_cast<int>(std::lround(lo.y)),
                              std::max(1, static_cast<int>(std::lround(hi.x - lo.x))),
                              std::max(1, static_cast<int>(std::lround(hi.y - lo.y)))};
        SDL_FRect area = box->area;
        if (const std::optional<SDL_Rect> own = atOwnSize(area, {source.w, source.h}))
          area = {static_cast<float>(own->x), static_cast<float>(own->y), static_cast<float>(own->w),
                  static_cast<float>(own->h)};
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const int flip = (box->uvFrom.x > box->uvTo.x ? SDL_FLIP_HORIZONTAL : 0) |
                         (box->uvFrom.y > box->uvTo.y ? SDL_FLIP_VERTICAL : 0);
        copy(texture, source, area, flip);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        continue;
      }
    }
    for (std::size_t corner = t; corner < t + 3; ++corner) push(vertices[corner]);
    t += 3;
  }
  flush();
}

void Painter::draw(SDL_Texture* texture, const SDL_FRect& area, const glm::vec4& tint) {
  if (dry_) return;
  if (!texture) return;
  const SDL_Color c = toSdlColor(tint);
  if (showsNothing(texture, c.a)) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  copy(texture, {0, 0, w, h}, area, 0);
}

void Painter::copyPart(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& area) {
  if (dry_ || !texture) return;
  copy(texture, part, area, 0);
}

void Painter::copies(SDL_Texture* texture, std::span<const CopyPiece> pieces, const glm::vec4& tint) {
  if (dry_) return;
  if (!texture || pieces.empty()) return;
  const SDL_Color c = toSdlColor(tint);
  if (showsNothing(texture, c.a)) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  for (const CopyPiece& piece : pieces) SDL_RenderCopy(renderer_, texture, &piece.source, &piece.target);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

void Painter::copy(SDL_Texture* texture, SDL_Rect source, const SDL_FRect& area, int flip) {
  // the pixels SDL covers: it cuts the corner and the size to whole pixels apart
  const SDL_Rect target{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                        static_cast<int>(area.h)};
  if (target.w <= 0 || target.h <= 0 || source.w <= 0 || source.h <= 0) return;
  // A scaled copy reaching past the window is scaled through a surface SDL
  // makes for it each time: it goes cut to what shows instead.
  if (target.w != source.w || target.h != source.h) {
    SDL_Rect shown{0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(renderer_)) {
      SDL_RenderGetClipRect(renderer_, &shown);
    } else {
      SDL_GetRendererOutputSize(renderer_, &shown.w, &shown.h);
    }
    SDL_Rect visible;
    if (!SDL_IntersectRect(&target, &shown, &visible)) return;
    if (visible.w != target.w || visible.h != target.h) {
      const float sx = static_cast<float>(source.w) / static_cast<float>(target.w);
      const float sy = static_cast<float>(source.h) / static_cast<float>(target.h);
      // a mirrored copy takes its left columns from the source's right, and so on
      const int fromLeft =
          (flip & SDL_FLIP_HORIZONTAL) ? target.x + target.w - visible.x - visible.w : visible.x - target.x;
      const int fromTop =
          (flip & SDL_FLIP_VERTICAL) ? target.y + target.h - visible.y - visible.h : visible.y - target.y;
      const SDL_Rect cut{source.x + static_cast<int>(std::lround(static_cast<float>(fromLeft) * sx)),
                         source.y + static_cast<int>(std::lround(static_cast<float>(fromTop) * sy)),
                         std::max(1, static_cast<int>(std::lround(static_cast<float>(visible.w) * sx))),
                         std::max(1, static_cast<int>(std::lround(static_cast<float>(visible.h) * sy)))};
      source = cut;
      if (flip == 0 && stretchedCopy(texture, source, visible)) return;
      if (flip == 0)
        SDL_RenderCopy(renderer_, texture, &source, &visible);
      else
        SDL_RenderCopyEx(renderer_, texture, &source, &visible, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      return;
    }
  }
  // (the software renderer cuts a copy's box to whole pixels as `target` does)
  if (flip == 0 && (target.w != source.w || target.h != source.h) && stretchedCopy(texture, source, target)) return;
  if (flip == 0 && target.w == source.w && target.h == source.h && source.w > 1 && ((target.x - source.x) & 3) == 0 &&
      copiesAligned(texture)) {
    // rows that would all start 16-byte aligned on both sides (see solidCopy):
    // the first column apart, the rest starts a pixel in and goes as plain copies
    const SDL_Rect firstFrom{source.x, source.y, 1, source.h}, firstTo{target.x, target.y, 1, target.h};
    const SDL_Rect restFrom{source.x + 1, source.y, source.w - 1, source.h};
    const SDL_Rect restTo{target.x + 1, target.y, target.w - 1, target.h};
    SDL_RenderCopy(renderer_, texture, &firstFrom, &firstTo);
    SDL_RenderCopy(renderer_, texture, &restFrom, &restTo);
    return;
  }
  if (flip == 0)
    SDL_RenderCopyF(renderer_, texture, &source, &area);
  else
    SDL_RenderCopyExF(renderer_, texture, &source, &area, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

namespace {
// the least side of the texture a stretched copy goes through
constexpr int kLeastStretch = 256;
}  // namespace

// SDL stretches and blends at once pixel by pixel in plain code, several
// times slower than it stretches a picture unblended and blends a copy at
// its own size: a see-through picture copied larger or smaller (a pop-up
// text growing) goes as those two, through a texture kept for it.
bool Painter::stretchedCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target) {
  if (!drawnFormat_ || target.w <= 0 || target.h <= 0) return false;
  Uint32 format = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  SDL_GetTextureBlendMode(texture, &mode);
  if (format != SDL_PIXELFORMAT_ARGB8888 || mode != SDL_BLENDMODE_BLEND || SDL_GetRenderTarget(renderer_)) return false;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  // one for untinted copies, one for tinted and faded ones: SDL remakes (and
  // allocates) a picture's blit each time its tint begins or ends
  Stretch& stretch = stretches_[(r & g & b & a) == 255 ? 0 : 1];
  if (target.w > stretch.size.x || target.h > stretch.size.y) {
    if (stretch.texture) SDL_DestroyTexture(stretch.texture);
    // grown by half again at least, to at most the window: a growing pop-up makes few
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const glm::ivec2 grown =
        glm::min(glm::max(stretch.size * 3 / 2, glm::ivec2(kLeastStretch)), glm::ivec2(outputWidth, outputHeight));
    const glm::ivec2 size = glm::max(grown, glm::ivec2(target.w, target.h));
    stretch.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    stretch.size = stretch.texture ? size : glm::ivec2(0);
    if (!stretch.texture) return false;
    SDL_SetTextureBlendMode(stretch.texture, SDL_BLENDMODE_BLEND);
  }
  if (SDL_SetRenderTarget(renderer_, stretch.texture) != 0) return false;
  const SDL_Rect into{0, 0, target.w, target.h};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderCopy(renderer_, texture, &source, &into);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureColorMod(stretch.texture, r, g, b);
  SDL_SetTextureAlphaMod(stretch.texture, a);
  SDL_RenderCopy(renderer_, stretch.texture, &into, &target);
  return true;
}

bool Painter::copiesAligned(SDL_Texture* texture) const {
  if (!drawnFormat_) return false;
  Uint32 format = 0;
  int w = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_QueryTexture(texture, &format, nullptr, &w, nullptr);
  SDL_GetTextureBlendMode(texture, &mode);
  // rows of a multiple of 16 bytes: every row starts as aligned as the first
  return mode == SDL_BLENDMODE_NONE && format == drawnFormat_->format && w % 4 == 0;
}

void Painter::clipTo(const SDL_Rect* area) { SDL_RenderSetClipRect(renderer_, area); }

// A snapshot is a column wider than its area and put back from its second
// column on, so that its rows go as plain copies (see solidCopy).
bool Painter::keep(const SDL_Rect& area, Snapshot& into) {
  into.held_ = false;
  if (!drawnFormat_ || area.w <= 0 || area.h <= 0) return false;
  const glm::ivec2 size(area.w + 1, area.h);
  if (into.size_ != size) {
    if (into.texture_) SDL_DestroyTexture(into.texture_);
    into.texture_ = SDL_CreateTexture(renderer_, drawnFormat_->format, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    into.size_ = into.texture_ ? size : glm::ivec2(0);
    if (!into.texture_) return false;
    SDL_SetTextureBlendMode(into.texture_, SDL_BLENDMODE_NONE);
  }
  // read straight into the texture's own pixels (a software texture's), not through a copy
  const SDL_Rect part{1, 0, area.w, area.h};
  void* at = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(into.texture_, &part, &at, &pitch) != 0) return false;
  const bool read = SDL_RenderReadPixels(renderer_, &area, drawnFormat_->format, at, pitch) == 0;
  SDL_UnlockTexture(into.texture_);
  if (!read) return false;
  into.area_ = area;
  into.held_ = true;
  return true;
}

void Painter::putBack(const Snapshot& snapshot) {
  if (!snapshot.holds()) return;
  const SDL_Rect source{1, 0, snapshot.area_.w, snapshot.area_.h};
  SDL_RenderCopy(renderer_, snapshot.texture_, &source, &snapshot.area_);
}

}  // namespace engine
