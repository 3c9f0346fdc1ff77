#include "platform/sdl/picture_library.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/log.h"
#include "platform/sdl/painter.h"

namespace engine {

namespace {

// the rounded rect drawn for a picture that cannot be shown
constexpr float kPlaceholderCorner = 0.15f;
// a repeating picture so small on screen would be thousands of pieces
constexpr float kSmallestTilePixels = 2.0f;
constexpr int kMostTiles = 4096;
// a repeating picture longer than this is drawn tile by tile, not made whole
constexpr int kMostTiledSide = 2048;
// a box this close to a whole number of tiles is that many (rounding, not a sliver of one more)
constexpr float kSameTile = 1e-3f;
// coverage this close to full shows as full
constexpr Uint8 kAlmostOpaque = 250;

/// Names come from scene code and item data: only a plain file name may
/// become a path.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

}  // namespace

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, std::filesystem::path folder, Uint32 opaqueFormat)
    : renderer_(renderer), folder_(std::move(folder)), opaqueFormat_(opaqueFormat), tints_(renderer) {}

PictureLibrary::~PictureLibrary() {
  for (auto& [name, source] : sources_) {
    for (Raster& raster : source.rasters) release(raster);
    for (const Untinted& kept : source.untinted) SDL_FreeSurface(kept.surface);
  }
}

void PictureLibrary::release(Raster& raster) {
  if (raster.texture) SDL_DestroyTexture(raster.texture);
  if (raster.silhouette) SDL_DestroyTexture(raster.silhouette);
  for (const Raster::Turn& turn : raster.turns) SDL_DestroyTexture(turn.texture);
  raster.texture = raster.silhouette = nullptr;
  raster.turns.clear();
  if (raster.whitePixels) SDL_FreeSurface(raster.whitePixels);
  raster.whitePixels = nullptr;
}

PictureLibrary::Source& PictureLibrary::source(std::string_view name, Log* log) {
  if (auto found = sources_.find(name); found != sources_.end()) return found->second;
  Source made;
  std::string why;
  if (!isPlainName(name)) {
    if (log) log->print("no picture named '", name, "': not a plain file name; drawn as a plain rounded rect");
  } else {
    const std::filesystem::path file = folder_ / (std::string(name) + ".svg");
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      if (log) log->print("no picture named '", name, "': drawn as a plain rounded rect");
    } else {
      made.svg = SvgPicture::load(file, why);
      if (!made.svg && log)
        log->print("the picture '", name, "' cannot be used (", file.string(), ": ", why,
                   "): drawn as a plain rounded rect");
    }
  }
  made.rasters.reserve(16);
  return sources_.emplace(std::string(name), std::move(made)).first->second;
}

namespace {

// white at full alpha: the picture's own colours
constexpr std::uint32_t kUntinted = 0xffffffffu;

std::uint32_t packedTint(const glm::vec4& tint) {
  const SDL_Color c = toSdlColor(tint);
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}

}  // namespace

SDL_Surface* PictureLibrary::rasterise(const SvgPicture& svg, glm::ivec2 pixels, bool nineSlice,
                                       bool silhouette) const {
  if (!nineSlice) return svg.rasterise(pixels, silhouette);
  // the file as a square of the shorter side; its corners keep their size,
  // its edges and middle are stretched over the box
  const int side = std::max(1, std::min(pixels.x, pixels.y));
  const float aspect = svg.size().x / svg.size().y;
  SDL_Surface* square = svg.rasterise({side, std::max(1, static_cast<int>(std::lround(side / aspect)))}, silhouette);
  if (!square) return nullptr;
  SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, pixels.x, pixels.y, 32, square->format->format);
  if (!box) {
    SDL_FreeSurface(square);
    return nullptr;
  }
  SDL_SetSurfaceBlendMode(square, SDL_BLENDMODE_NONE);
  const int corner = std::min(static_cast<int>(std::lround(svg.slice() * static_cast<float>(side))),
                              std::min({square->w, square->h, pixels.x, pixels.y}) / 2);
  const int from[2][4] = {{0, corner, square->w - corner, square->w}, {0, corner, square->h - corner, square->h}};
  const int to[2][4] = {{0, corner, pixels.x - corner, pixels.x}, {0, corner, pixels.y - corner, pixels.y}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      SDL_Rect source{from[0][column], from[1][row], from[0][column + 1] - from[0][column],
                      from[1][row + 1] - from[1][row]};
      SDL_Rect target{to[0][column], to[1][row], to[0][column + 1] - to[0][column], to[1][row + 1] - to[1][row]};
      if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0) continue;
      SDL_BlitScaled(square, &source, box, &target);
    }
  SDL_FreeSurface(square);
  return box;
}

SDL_Texture* PictureLibrary::texture(SDL_Surface* surface, std::uint32_t tint, bool mayBeOpaque) const {
  const Uint8 r = tint >> 24, g = (tint >> 16) & 0xff, b = (tint >> 8) & 0xff, a = tint & 0xff;
  // a picture tinted as it is drawn may be drawn see-through: it keeps its alpha
  bool opaque = a == 255 && mayBeOpaque;
  if (SDL_LockSurface(surface) == 0) {
    const SDL_PixelFormat* format = surface->format;
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        Uint8 pr, pg, pb, pa;
        SDL_GetRGBA(row[x], format, &pr, &pg, &pb, &pa);
        pa = static_cast<Uint8>((pa * a + 127) / 255);
        // the rasteriser leaves a trace of transparency on edges it covers
        if (pa >= kAlmostOpaque) pa = 255;
        opaque = opaque && pa == 255;
        row[x] = SDL_MapRGBA(format, static_cast<Uint8>((pr * r + 127) / 255), static_cast<Uint8>((pg * g + 127) / 255),
                             static_cast<Uint8>((pb * b + 127) / 255), pa);
      }
    }
    SDL_UnlockSurface(surface);
  }
  SDL_Texture* made = nullptr;
  if (opaque && opaqueFormat_ != 0) {
    // no blending, and the very format of the window: a plain copy
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, opaqueFormat_, 0)) {
      // made in that format by name: from a surface SDL would pick one with alpha
      made = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
      if (made && SDL_UpdateTexture(made, nullptr, converted->pixels, converted->pitch) != 0) {
        SDL_DestroyTexture(made);
        made = nullptr;
      }
      SDL_FreeSurface(converted);
    }
    if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
  }
  if (!made) {
    made = SDL_CreateTextureFromSurface(renderer_, surface);
    if (made) SDL_SetTextureBlendMode(made, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  return made;
}

PictureLibrary::Raster* PictureLibrary::raster(Source& source, glm::ivec2 pixels, const glm::vec4& tint, bool nineSlice,
                                               glm::ivec2 tiles) {
  // Every box gets a raster of its very pixels with its colour baked in, made
  // the first time they are asked for: SDL copies a picture at its own size
  // several times faster than it scales or tints one, and what a frame shows
  // depends on that frame alone, never on the frames drawn before it.
  const std::uint32_t packed = packedTint(tint);
  for (Raster& raster : source.rasters)
    if (raster.pixels == pixels && raster.tint == packed && raster.tiles == tiles && !raster.forTinting &&
        raster.texture) {
      raster.lastUsed = frame_;
      return &raster;
    }
  source.rasters.push_back(
      {pixels, packed, false, nineSlice ? pixels : glm::ivec2(0), tiles, nullptr, nullptr, frame_});
  Raster& made = source.rasters.back();
  if (bake(source, made, nineSlice)) return &made;
  source.rasters.pop_back();
  return nullptr;
}

PictureLibrary::Raster* PictureLibrary::whiteRaster(Source& source, glm::ivec2 pixels, bool nineSlice) {
  for (Raster& raster : source.rasters)
    if (raster.pixels == pixels && raster.forTinting && raster.texture) {
      raster.lastUsed = frame_;
      return &raster;
    }
  source.rasters.push_back(
      {pixels, kUntinted, true, nineSlice ? pixels : glm::ivec2(0), glm::ivec2(1), nullptr, nullptr, frame_});
  Raster& white = source.rasters.back();
  if (!bake(source, white, nineSlice)) {
    source.rasters.pop_back();
    return nullptr;
  }
  return &white;
}

SDL_Texture* PictureLibrary::white(std::string_view name, glm::ivec2 pixels, Log* log) {
  if (pixels.x <= 0 || pixels.y <= 0) return nullptr;
  Source& found = source(name, log);
  if (!found.svg) return nullptr;
  Raster* drawn = whiteRaster(found, pixels, found.svg->fit() == PictureFit::NineSlice);
  if (!drawn) return nullptr;
  if (pixels.x <= kKeptWhitePixels && pixels.y <= kKeptWhitePixels) drawn->kept = true;
  return drawn->texture;
}

SDL_Texture* PictureLibrary::tinted(std::string_view name, glm::ivec2 pixels, SDL_Color colour, SDL_Rect& cell,
                                    Log* log) {
  if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > kKeptWhitePixels || pixels.y > kKeptWhitePixels) return nullptr;
  Source& found = source(name, log);
  if (!found.svg) return nullptr;
  Raster* drawn = whiteRaster(found, pixels, found.svg->fit() == PictureFit::NineSlice);
  if (!drawn) return nullptr;
  drawn->kept = true;
  return tints_.tinted(drawn->whitePixels, colour, cell);
}

SDL_Surface* PictureLibrary::untinted(Source& source, glm::ivec2 pixels, bool nineSlice, glm::ivec2 tiles) {
  auto kept = std::find_if(source.untinted.begin(), source.untinted.end(),
                           [&](const Untinted& u) { return u.pixels == pixels && u.nineSlice == nineSlice; });
  if (kept == source.untinted.end()) {
    SDL_Surface* made = rasterise(*source.svg, pixels, nineSlice, false);
    if (!made) return nullptr;
    // SDL's software renderer blends ARGB onto the window's RGB with its
    // vector loop, the rasteriser's byte order with a plain one at half the speed
    if (made->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(made);
      if (!argb) return nullptr;
      made = argb;
    }
    source.untinted.push_back({pixels, nineSlice, made});
    kept = source.untinted.end() - 1;
  }
  if (tiles == glm::ivec2(1)) return SDL_DuplicateSurface(kept->surface);
  SDL_Surface* tiled =
      SDL_CreateRGBSurfaceWithFormat(0, pixels.x * tiles.x, pixels.y * tiles.y, 32, kept->surface->format->format);
  if (!tiled) return nullptr;
  SDL_SetSurfaceBlendMode(kept->surface, SDL_BLENDMODE_NONE);
  for (int row = 0; row < tiles.y; ++row)
    for (int column = 0; column < tiles.x; ++column) {
      SDL_Rect at{column * pixels.x, row * pixels.y, pixels.x, pixels.y};
      SDL_BlitSurface(kept->surface, nullptr, tiled, &at);
    }
  return tiled;
}

bool PictureLibrary::bake(Source& source, Raster& raster, bool nineSlice) {
  if (stop_ && stop_->load()) return false;
  SDL_Surface* surface = untinted(source, raster.pixels / raster.tiles, nineSlice, raster.tiles);
  if (!surface) return false;
  raster.texture = texture(surface, raster.tint, !raster.forTinting);
  // a small white one keeps its pixels (as its texture has them), to be tinted before it is copied
  if (raster.texture && raster.forTinting && raster.pixels.x <= kKeptWhitePixels &&
      raster.pixels.y <= kKeptWhitePixels && surface->format->format == SDL_PIXELFORMAT_ARGB8888)
    raster.whitePixels = surface;
  else
    SDL_FreeSurface(surface);
  if (!raster.texture) return false;
  ++made_;
  raster.lastUsed = frame_;
  return true;
}

SDL_Texture* PictureLibrary::silhouette(SDL_Texture* picture) {
  if (!picture) return nullptr;
  for (auto& [name, source] : sources_)
    for (Raster& raster : source.rasters) {
      if (!raster.texture || raster.texture != picture) continue;
      // a shape of many tiles has none of its own: outlined as its box
      if (raster.tiles != glm::ivec2(1)) return nullptr;
      if (!raster.silhouette && !(stop_ && stop_->load())) {
        if (SDL_Surface* surface = rasterise(*source.svg, raster.pixels, raster.slicedFrom != glm::ivec2(0), true)) {
          raster.silhouette = SDL_CreateTextureFromSurface(renderer_, surface);
          SDL_FreeSurface(surface);
          if (raster.silhouette) SDL_SetTextureBlendMode(raster.silhouette, SDL_BLENDMODE_BLEND);
        }
      }
      return raster.silhouette;
    }
  return nullptr;
}

namespace {
constexpr float kTau = 6.2831853f;
// axes this far from square are a shear, not a turn: drawn as triangles
constexpr float kMostShear = 0.01f;
// steps per pixel a turn's corners are put on
constexpr float kCornerGrid = 1024.0f;
}  // namespace

SDL_Texture* PictureLibrary::turned(SDL_Texture* picture, const Mesh& mesh, const Affine& place, SDL_Rect& area) {
  if (!picture || mesh.empty()) return nullptr;
  const float sx = glm::length(place.xAxis), sy = glm::length(place.yAxis);
  if (sx <= 0.0f || sy <= 0.0f || std::abs(glm::dot(place.xAxis, place.yAxis)) > kMostShear * sx * sy) return nullptr;
  glm::vec2 lo(mesh.vertices()[0].position), hi(lo);
  for (const MeshVertex& v : mesh.vertices()) {
    if (v.color != glm::vec4(1.0f)) return nullptr;
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  Raster* owner = nullptr;
  for (auto& [name, source] : sources_)
    for (Raster& raster : source.rasters)
      if (raster.texture == picture) owner = &raster;
  if (!owner) return nullptr;
  // the turn to a whole step, the y axis a quarter turn from the x axis (or back, mirrored)
  const bool mirrored = place.xAxis.x * place.yAxis.y - place.xAxis.y * place.yAxis.x > 0.0f;
  const float angle = std::atan2(place.xAxis.y, place.xAxis.x);
  const int step = static_cast<int>(std::lround(angle / kTau * kTurnSteps) % kTurnSteps + kTurnSteps) % kTurnSteps;
  const float stepAngle = static_cast<float>(step) * kTau / kTurnSteps;
  const glm::vec2 along(std::cos(stepAngle), std::sin(stepAngle));
  const glm::vec2 across = mirrored ? glm::vec2(-along.y, along.x) : glm::vec2(along.y, -along.x);
  const glm::ivec2 box(static_cast<int>(std::lround((hi.x - lo.x) * sx)),
                       static_cast<int>(std::lround((hi.y - lo.y) * sy)));
  const glm::vec2 centre = place.apply((lo + hi) * 0.5f);
  for (const Raster::Turn& turn : owner->turns)
    if (turn.step == step && turn.mirrored == mirrored && turn.box == box) {
      area = {static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(turn.size.x))),
              static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(turn.size.y))), turn.size.x,
              turn.size.y};
      owner->lastUsed = frame_;
      return turn.texture;
    }
  if (stop_ && stop_->load()) return nullptr;
  // the turned box's bounds, with a pixel to spare on each side
  const glm::vec2 half =
      0.5f * (glm::abs(along) * static_cast<float>(box.x) + glm::abs(across) * static_cast<float>(box.y));
  const glm::ivec2 size(2 * static_cast<int>(std::ceil(half.x)) + 2, 2 * static_cast<int>(std::ceil(half.y)) + 2);
  // the box centred on the texture, at the step's turn
  // made from its key alone (the whole pixels of the box), so that it shows the same whenever it was made
  if (box.x <= 0 || box.y <= 0) return nullptr;
  const glm::vec2 xAxis = along * (static_cast<float>(box.x) / (hi.x - lo.x));
  const glm::vec2 yAxis = across * (static_cast<float>(box.y) / (hi.y - lo.y));
  const glm::vec2 middle = (lo + hi) * 0.5f;
  const Affine onTexture{glm::vec2(size) * 0.5f - middle.x * xAxis - middle.y * yAxis, xAxis, yAxis};
  SDL_Texture* made = makeTurned(picture, mesh, onTexture, size);
  if (!made) return nullptr;
  owner->turns.push_back({step, mirrored, box, size, made});
  owner->lastUsed = frame_;
  ++made_;
  area = {static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(size.x))),
          static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(size.y))), size.x, size.y};
  return made;
}

SDL_Texture* PictureLibrary::makeTurned(SDL_Texture* picture, const Mesh& mesh, const Affine& place, glm::ivec2 size) {
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
  if (!made) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND, pictureMode = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
  SDL_GetTextureBlendMode(picture, &pictureMode);
  bool drawn = SDL_SetRenderTarget(renderer_, made) == 0;
  if (drawn) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // the picture's pixels as they are, alpha and all: blended once, when the turned copy is drawn
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    std::vector<SDL_Vertex> corners;
    corners.reserve(mesh.vertices().size());
    for (const MeshVertex& v : mesh.vertices()) {
      // SDL's software renderer cuts a corner's position down to a whole
      // pixel, so a millionth of a unit of noise in the mesh (which changes
      // with the frame's turn) could move an edge of the turn by a pixel:
      // on a fine grid first, the turn depends on its key alone
      const glm::vec2 at = glm::round(place.apply(v.position) * kCornerGrid) / kCornerGrid;
      corners.push_back(
          {{at.x, at.y}, {255, 255, 255, 255}, {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
    }
    drawn = SDL_RenderGeometry(renderer_, picture, corners.data(), static_cast<int>(corners.size()), nullptr, 0) == 0;
    SDL_SetTextureBlendMode(picture, pictureMode);
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawBlendMode(renderer_, drawMode);
  if (!drawn) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  return made;
}

void PictureLibrary::placeholder(const PictureBox& box, const glm::vec4& tint, Mesh& out) const {
  out.roundedRect({0.0f, 0.0f}, box.size, kPlaceholderCorner * std::min(box.size.x, box.size.y), tint);
}

SDL_Texture* PictureLibrary::draw(std::string_view name, const PictureBox& box, const glm::vec4& tint, Mesh& out,
                                  Log* log) {
  const glm::vec2 size = box.size;
  if (!(size.x > 0.0f && size.y > 0.0f)) return nullptr;
  Source& found = source(name, log);
  if (!found.svg) {
    placeholder(box, tint, out);
    return nullptr;
  }
  const SvgPicture& svg = *found.svg;
  const glm::vec2 ppu = glm::max(glm::abs(box.pixelsPerUnit), glm::vec2(1e-6f));
  const glm::vec2 pixels = size * ppu;
  const float aspect = svg.size().x / svg.size().y;
  // the colour is baked in: the triangles are white
  const glm::vec4 white(1.0f);
  auto rasterOf = [&](glm::vec2 wanted, bool nineSlice = false) {
    return raster(
        found,
        {std::max(1, static_cast<int>(std::lround(wanted.x))), std::max(1, static_cast<int>(std::lround(wanted.y)))},
        tint, nineSlice);
  };

  switch (svg.fit()) {
    case PictureFit::Keep: {
      const glm::vec2 fitted = pixels.x > pixels.y * aspect ? glm::vec2(pixels.y * aspect, pixels.y)
                                                            : glm::vec2(pixels.x, pixels.x / aspect);
      Raster* drawn = rasterOf(fitted);
      if (!drawn) break;
      const glm::vec2 origin = (size - fitted / ppu) * 0.5f;
      out.texturedRect(origin, origin + fitted / ppu, {0.0f, 0.0f}, {1.0f, 1.0f}, white);
      return drawn->texture;
    }
    case PictureFit::Stretch: {
      Raster* drawn = rasterOf(pixels);
      if (!drawn) break;
      out.texturedRect({0.0f, 0.0f}, size, {0.0f, 0.0f}, {1.0f, 1.0f}, white);
      return drawn->texture;
    }
    case PictureFit::NineSlice: {
      Raster* drawn = rasterOf(pixels, true);
      if (!drawn) break;
      out.texturedRect({0.0f, 0.0f}, size, {0.0f, 0.0f}, {1.0f, 1.0f}, white);
      return drawn->texture;
    }
    case PictureFit::TileX:
    case PictureFit::Tile: {
      const glm::vec2 tilePixels =
          svg.fit() == PictureFit::TileX ? glm::vec2(pixels.y * aspect, pixels.y) : svg.size() * box.patternScale;
      if (tilePixels.x < kSmallestTilePixels || tilePixels.y < kSmallestTilePixels) {
        Raster* drawn = rasterOf(pixels);
        if (!drawn) break;
        out.texturedRect({0.0f, 0.0f}, size, {0.0f, 0.0f}, {1.0f, 1.0f}, white);
        return drawn->texture;
      }
      // whole pixels per tile, so neighbours meet without a seam
      const glm::ivec2 tileRaster(std::max(1, static_cast<int>(std::lround(tilePixels.x))),
                                  std::max(1, static_cast<int>(std::lround(tilePixels.y))));
      const glm::vec2 tile = glm::vec2(tileRaster) / ppu;
      const glm::vec2 from = glm::max(box.visibleMin, glm::vec2(0.0f));
      const glm::vec2 to = glm::min(box.visibleMax, size);
      const int firstColumn = static_cast<int>(std::floor(from.x / tile.x));
      const int firstRow = svg.fit() == PictureFit::TileX ? 0 : static_cast<int>(std::floor(from.y / tile.y));
      // The tiles of the whole box as one raster, copied at once: the
      // software renderer spends more on each copy than on the pixels of a tile.
      const glm::ivec2 across(
          static_cast<int>(std::ceil(size.x / tile.x - kSameTile)),
          svg.fit() == PictureFit::TileX ? 1 : static_cast<int>(std::ceil(size.y / tile.y - kSameTile)));
      const glm::ivec2 whole = tileRaster * glm::max(across, glm::ivec2(1));
      if (from.x < to.x && from.y < to.y && whole.x <= kMostTiledSide && whole.y <= kMostTiledSide) {
        if (Raster* tiled = raster(found, whole, tint, false, glm::max(across, glm::ivec2(1)))) {
          const glm::vec2 extent = glm::vec2(whole) / ppu;
          const float x0 = static_cast<float>(firstColumn) * tile.x, y0 = static_cast<float>(firstRow) * tile.y;
          const float x1 = std::min(to.x, size.x), y1 = std::min(to.y, size.y);
          // to the end of the tiles that show: as the tiles one by one would go
          const float shownX = std::min(size.x, std::ceil(x1 / tile.x - kSameTile) * tile.x);
          const float shownY = std::min(size.y, std::ceil(y1 / tile.y - kSameTile) * tile.y);
          // the box's lower left is the raster's: a tile cut by the top or right edge shows its lower left part
          out.texturedRect({x0, y0}, {shownX, shownY}, {x0 / extent.x, 1.0f - shownY / extent.y},
                           {shownX / extent.x, 1.0f - y0 / extent.y}, white);
          return tiled->texture;
        }
      }
      Raster* drawn = rasterOf(tilePixels);
      if (!drawn) break;
      if (from.x >= to.x || from.y >= to.y) return drawn->texture;
      int built = 0;
      for (int row = firstRow; row * tile.y < to.y && built < kMostTiles; ++row) {
        const float y0 = static_cast<float>(row) * tile.y, y1 = std::min(y0 + tile.y, size.y);
        for (int column = firstColumn; column * tile.x < to.x && built < kMostTiles; ++column, ++built) {
          const float x0 = static_cast<float>(column) * tile.x, x1 = std::min(x0 + tile.x, size.x);
          // a tile cut by the box's top or right edge shows its lower left part
          out.texturedRect({x0, y0}, {x1, y1}, {0.0f, 1.0f - (y1 - y0) / tile.y}, {(x1 - x0) / tile.x, 1.0f}, white);
        }
      }
      return drawn->texture;
    }
  }
  placeholder(box, tint, out);
  return nullptr;
}

bool PictureLibrary::has(std::string_view name) { return source(name, nullptr).svg.has_value(); }

std::vector<std::string> PictureLibrary::names() const {
  std::vector<std::string> all;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
    if (entry.path().extension() == ".svg") all.push_back(entry.path().stem().string());
  std::sort(all.begin(), all.end());
  return all;
}

void PictureLibrary::endFrame() {
  ++frame_;
  for (auto& named : sources_) {
    Source& source = named.second;  // not a structured binding: the browser's clang cannot capture one
    // a colour asked for but not yet baked is forgotten at once when it is not asked for again
    auto stale = [this](const Raster& raster) {
      return !raster.kept && frame_ - raster.lastUsed > (raster.texture ? kKeepFrames : 1);
    };
    for (Raster& raster : source.rasters)
      if (stale(raster)) release(raster);
    std::erase_if(source.rasters, stale);
    // a size kept before any colour goes with the last raster of that size
    std::erase_if(source.untinted, [&source](const Untinted& kept) {
      const bool used = std::any_of(source.rasters.begin(), source.rasters.end(),
                                    [&kept](const Raster& raster) { return raster.pixels == kept.pixels; });
      if (!used) SDL_FreeSurface(kept.surface);
      return !used;
    });
  }
  freeIdlePixelsOverBound();
}

void PictureLibrary::freeIdlePixelsOverBound() {
  // the rasters drawn in the frame just ended stay whatever they weigh
  auto pixelsOf = [](const Raster& raster) {
    const auto area = static_cast<std::uint64_t>(raster.pixels.x) * static_cast<std::uint64_t>(raster.pixels.y);
    return area * ((raster.texture ? 1u : 0u) + (raster.silhouette ? 1u : 0u));
  };
  std::uint64_t idle = 0;
  for (const auto& [name, source] : sources_)
    for (const Raster& raster : source.rasters)
      if (!raster.kept && raster.lastUsed + 1 < frame_) idle += pixelsOf(raster);
  while (idle > kMostIdlePixels) {
    Raster* oldest = nullptr;
    for (auto& [name, source] : sources_)
      for (Raster& raster : source.rasters)
        if (!raster.kept && raster.lastUsed + 1 < frame_ && pixelsOf(raster) > 0 &&
            (!oldest || raster.lastUsed < oldest->lastUsed))
          oldest = &raster;
    if (!oldest) break;
    idle -= pixelsOf(*oldest);
    release(*oldest);
    // forgotten at the next frame's end, as a colour never baked is
    oldest->lastUsed = 0;
  }
}

std::size_t PictureLibrary::rasterCount() const {
  std::size_t count = 0;
  for (const auto& [name, source] : sources_)
    count += static_cast<std::size_t>(std::count_if(source.rasters.begin(), source.rasters.end(),
                                                    [](const Raster& raster) { return raster.texture != nullptr; }));
  return count;
}

}  // namespace engine
