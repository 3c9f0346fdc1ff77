#include "platform/sdl/picture_library.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// the rounded rect drawn for a picture that cannot be shown
constexpr float kPlaceholderCorner = 0.15f;
// a repeating picture so small on screen would be thousands of pieces
constexpr float kSmallestTilePixels = 2.0f;
constexpr int kMostTiles = 4096;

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

int rasterPixels(float pixels) {
  const int wanted = std::max(1, static_cast<int>(std::lround(pixels)));
  // steps of about 1/16 to 1/32 of the size: a box drawn 3 % smaller uses
  // the same raster, slightly scaled
  const int width = std::bit_width(static_cast<unsigned>(wanted));
  const int step = width > 5 ? 1 << (width - 5) : 1;
  return (wanted + step / 2) / step * step;
}

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

PictureLibrary::~PictureLibrary() {
  for (auto& [name, source] : sources_)
    for (Raster& raster : source.rasters) {
      SDL_DestroyTexture(raster.texture);
      if (raster.silhouette) SDL_DestroyTexture(raster.silhouette);
    }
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
  made.rasters.reserve(4);
  return sources_.emplace(std::string(name), std::move(made)).first->second;
}

PictureLibrary::Raster* PictureLibrary::raster(Source& source, glm::ivec2 pixels) {
  for (Raster& raster : source.rasters)
    if (raster.pixels == pixels) {
      raster.lastUsed = frame_;
      return &raster;
    }
  SDL_Surface* surface = source.svg->rasterise(pixels);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++made_;
  source.rasters.push_back({pixels, texture, nullptr, frame_});
  return &source.rasters.back();
}

SDL_Texture* PictureLibrary::silhouette(SDL_Texture* picture) {
  if (!picture) return nullptr;
  for (auto& [name, source] : sources_)
    for (Raster& raster : source.rasters) {
      if (raster.texture != picture) continue;
      if (!raster.silhouette) {
        if (SDL_Surface* surface = source.svg->rasterise(raster.pixels, true)) {
          raster.silhouette = SDL_CreateTextureFromSurface(renderer_, surface);
          SDL_FreeSurface(surface);
          if (raster.silhouette) SDL_SetTextureBlendMode(raster.silhouette, SDL_BLENDMODE_BLEND);
        }
      }
      return raster.silhouette;
    }
  return nullptr;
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
  auto rasterOf = [&](glm::vec2 wanted) { return raster(found, {rasterPixels(wanted.x), rasterPixels(wanted.y)}); };

  switch (svg.fit()) {
    case PictureFit::Keep: {
      const glm::vec2 fitted = pixels.x > pixels.y * aspect ? glm::vec2(pixels.y * aspect, pixels.y)
                                                            : glm::vec2(pixels.x, pixels.x / aspect);
      Raster* drawn = rasterOf(fitted);
      if (!drawn) break;
      const glm::vec2 origin = (size - fitted / ppu) * 0.5f;
      out.texturedRect(origin, origin + fitted / ppu, {0.0f, 0.0f}, {1.0f, 1.0f}, tint);
      return drawn->texture;
    }
    case PictureFit::Stretch: {
      Raster* drawn = rasterOf(pixels);
      if (!drawn) break;
      out.texturedRect({0.0f, 0.0f}, size, {0.0f, 0.0f}, {1.0f, 1.0f}, tint);
      return drawn->texture;
    }
    case PictureFit::NineSlice: {
      // the file is the box as a square of the shorter side: its corners
      // keep that size, its edges and middle stretch
      const float side = std::min(pixels.x, pixels.y);
      Raster* drawn = rasterOf({side, side / aspect});
      if (!drawn) break;
      const float s = svg.slice();
      const glm::vec2 corner = glm::vec2(s * side) / ppu;
      const float xs[4] = {0.0f, corner.x, size.x - corner.x, size.x};
      const float ys[4] = {0.0f, corner.y, size.y - corner.y, size.y};
      const float us[4] = {0.0f, s, 1.0f - s, 1.0f};
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
          if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
          out.texturedRect({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], 1.0f - us[row + 1]},
                           {us[column + 1], 1.0f - us[row]}, tint);
        }
      return drawn->texture;
    }
    case PictureFit::TileX:
    case PictureFit::Tile: {
      const glm::vec2 tilePixels =
          svg.fit() == PictureFit::TileX ? glm::vec2(pixels.y * aspect, pixels.y) : svg.size() * box.patternScale;
      if (tilePixels.x < kSmallestTilePixels || tilePixels.y < kSmallestTilePixels) {
        Raster* drawn = rasterOf(pixels);
        if (!drawn) break;
        out.texturedRect({0.0f, 0.0f}, size, {0.0f, 0.0f}, {1.0f, 1.0f}, tint);
        return drawn->texture;
      }
      Raster* drawn = rasterOf(tilePixels);
      if (!drawn) break;
      // whole pixels per tile, so neighbours meet without a seam
      const glm::vec2 tile = glm::vec2(drawn->pixels) / ppu;
      const glm::vec2 from = glm::max(box.visibleMin, glm::vec2(0.0f));
      const glm::vec2 to = glm::min(box.visibleMax, size);
      if (from.x >= to.x || from.y >= to.y) return drawn->texture;
      const int firstColumn = static_cast<int>(std::floor(from.x / tile.x));
      const int firstRow = svg.fit() == PictureFit::TileX ? 0 : static_cast<int>(std::floor(from.y / tile.y));
      int built = 0;
      for (int row = firstRow; row * tile.y < to.y && built < kMostTiles; ++row) {
        const float y0 = static_cast<float>(row) * tile.y, y1 = std::min(y0 + tile.y, size.y);
        for (int column = firstColumn; column * tile.x < to.x && built < kMostTiles; ++column, ++built) {
          const float x0 = static_cast<float>(column) * tile.x, x1 = std::min(x0 + tile.x, size.x);
          // a tile cut by the box's top or right edge shows its lower left part
          out.texturedRect({x0, y0}, {x1, y1}, {0.0f, 1.0f - (y1 - y0) / tile.y}, {(x1 - x0) / tile.x, 1.0f}, tint);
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
  for (auto& [name, source] : sources_) {
    auto stale = [this](const Raster& raster) { return frame_ - raster.lastUsed > kKeepFrames; };
    for (Raster& raster : source.rasters)
      if (stale(raster)) {
        SDL_DestroyTexture(raster.texture);
        if (raster.silhouette) SDL_DestroyTexture(raster.silhouette);
      }
    std::erase_if(source.rasters, stale);
  }
}

std::size_t PictureLibrary::rasterCount() const {
  std::size_t count = 0;
  for (const auto& [name, source] : sources_) count += source.rasters.size();
  return count;
}

}  // namespace engine
