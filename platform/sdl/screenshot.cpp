/*
 * Copies the renderer's whole output into a temporary surface and saves that as a PNG; whichever
 * step fails puts its reason in whyNot.
 */
#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

namespace engine {

bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& whyNot) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    whyNot = SDL_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    whyNot = SDL_GetError();
    return false;
  }
  // Surface and read share one pixel format, so rows land unconverted; both failures fall through
  // to the free.
  bool saved = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!saved)
    whyNot = SDL_GetError();
  else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    whyNot = std::string("cannot write ") + path + ": " + IMG_GetError();
    saved = false;
  }
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine
