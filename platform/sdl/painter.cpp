#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// rounds half up, without a library call: this runs for every vertex drawn
Uint8 channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SDL_Color toSdlColor(const glm::vec4& color) {
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void Painter::fill(const SDL_Rect& area, const glm::vec4& color) {
  const SDL_Color c = toSdlColor(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &area);
}

void Painter::draw(const Mesh& mesh, SDL_Texture* texture) {
  if (mesh.empty()) return;
  scratch_.clear();
  scratch_.reserve(mesh.vertices().size());
  for (const MeshVertex& v : mesh.vertices())
    // SDL refuses the whole mesh for a uv a rounding error past the edge
    scratch_.push_back({{v.position.x, v.position.y},
                        toSdlColor(v.color),
                        {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) {
    // a texture keeps the colour and alpha set when it was last drawn whole
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
}

void Painter::draw(SDL_Texture* texture, const SDL_FRect& area, const glm::vec4& tint) {
  if (!texture) return;
  const SDL_Color c = toSdlColor(tint);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &area);
}

void Painter::clipTo(const SDL_Rect* area) { SDL_RenderSetClipRect(renderer_, area); }

}  // namespace engine
