/*
 * Decodes an image into one 32-bit layout and tallies its pixel values to find the share of the
 * most frequent one. A failed load or conversion returns early, with readable still false and the
 * library's error text.
 */
#include "platform/sdl/picture_check.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace engine {

PictureCheck checkPicture(const std::string& path) {
  PictureCheck check;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    check.whyNot = IMG_GetError();
    return check;
  }
  // one layout for every PNG kind (palette, grey, RGB, RGBA), so a pixel is one number
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!pixels) {
    check.whyNot = SDL_GetError();
    return check;
  }
  check.readable = true;
  check.width = pixels->w;
  check.height = pixels->h;
  std::unordered_map<std::uint32_t, std::uint64_t> counts;
  std::uint64_t commonest = 0;
  SDL_LockSurface(pixels);
  for (int y = 0; y < pixels->h; ++y) {
    // Rows are stepped by pitch, since they may be padded beyond w * 4 bytes.
    const auto* row =
        static_cast<const unsigned char*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch;
    for (int x = 0; x < pixels->w; ++x) {
      std::uint32_t colour = 0;
      std::memcpy(&colour, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof colour);
      // Alpha is part of the key, so equal colours of different opacity count apart.
      commonest = std::max(commonest, ++counts[colour]);
    }
  }
  SDL_UnlockSurface(pixels);
  const auto total = static_cast<double>(pixels->w) * pixels->h;
  // A picture without pixels counts as all one colour, which also avoids dividing by zero.
  check.commonestShare = total > 0 ? static_cast<double>(commonest) / total : 1.0;
  SDL_FreeSurface(pixels);
  return check;
}

}  // namespace engine
