/*
 * Multiplies a colour into small white pictures and keeps the results in the cells of one texture,
 * so a colour met again costs a lookup instead of a fill. A request rounds the alpha, hashes
 * picture and colour to a set of cells, then takes the match or refills the cell used longest ago.
 * The texture is made at the first request that fits; if that fails, later requests return nullptr
 * at once.
 */
#include "platform/sdl/tint_atlas.h"

#include <algorithm>

namespace engine {

TintAtlas::~TintAtlas() {
  if (texture_) SDL_DestroyTexture(texture_);
}

Uint8 TintAtlas::keptAlpha(Uint8 alpha) {
  // Rounds to the nearest step: 1 gives 0, 2 gives 4, and 255 would give 256, which the min brings
  // back to 255 before the cast could wrap it to 0.
  return static_cast<Uint8>(std::min(255, (alpha + kAlphaStep / 2) / kAlphaStep * kAlphaStep));
}

SDL_Texture* TintAtlas::tinted(const SDL_Surface* white, SDL_Color colour, SDL_Rect& cell) {
  if (!white || white->w > kCell || white->h > kCell || white->format->format != SDL_PIXELFORMAT_ARGB8888 || failed_)
    return nullptr;
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kCellsAcross * kCell,
                                 kCellsAcross * kCell);
    if (!texture_) {
      failed_ = true;
      return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    pixels_.resize(static_cast<std::size_t>(kCell) * kCell);
  }
  const Uint32 key = (static_cast<Uint32>(colour.r) << 24) | (static_cast<Uint32>(colour.g) << 16) |
                     (static_cast<Uint32>(colour.b) << 8) | keptAlpha(colour.a);
  const auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(white) >> 4) * 0x9e3779b97f4a7c15ull ^
                    static_cast<std::uint64_t>(key) * 0xff51afd7ed558ccdull;
  // 256 cells in sets of 16 make 16 sets: a remainder of 5 searches cells 80 to 95. Cell 83 then
  // lies at column 3, row 5, its corner at (192, 320).
  const int first = static_cast<int>((hash >> 40) % (kCells / kWays)) * kWays;
  int at = first;
  bool found = false;
  for (int i = first; i < first + kWays; ++i) {
    if (cells_[i].white == white && cells_[i].colour == key) {
      at = i;
      found = true;
      break;
    }
    if (cells_[i].lastUsed < cells_[at].lastUsed) at = i;
  }
  if (!found && !fill(at, white, key)) return nullptr;
  cells_[at].lastUsed = ++uses_;
  cell = {(at % kCellsAcross) * kCell, (at / kCellsAcross) * kCell, white->w, white->h};
  return texture_;
}

// The colour multiplied in as SDL's software renderer tints a copy: each
// channel times the colour's, over 255, rounded down.
bool TintAtlas::fill(int at, const SDL_Surface* white, Uint32 key) {
  const Uint32 r = key >> 24, g = (key >> 16) & 0xff, b = (key >> 8) & 0xff, a = key & 0xff;
  for (int y = 0; y < white->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) + y * white->pitch);
    Uint32* out = pixels_.data() + static_cast<std::size_t>(y) * white->w;
    for (int x = 0; x < white->w; ++x) {
      const Uint32 p = row[x];
      out[x] = (((p >> 24) * a / 255) << 24) | ((((p >> 16) & 0xff) * r / 255) << 16) |
               ((((p >> 8) & 0xff) * g / 255) << 8) | ((p & 0xff) * b / 255);
    }
  }
  const SDL_Rect cell{(at % kCellsAcross) * kCell, (at / kCellsAcross) * kCell, white->w, white->h};
  // Emptied before the upload, so that a failed one leaves no cell claiming pixels it may not
  // hold.
  cells_[at].white = nullptr;
  if (SDL_UpdateTexture(texture_, &cell, pixels_.data(), white->w * 4) != 0) return false;
  cells_[at].white = white;
  cells_[at].colour = key;
  ++filled_;
  return true;
}

}  // namespace engine
