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
  indices_.clear();
  scratch_.reserve(mesh.vertices().size());
  indices_.reserve(mesh.vertices().size());
  // A corner equal to one of the triangle before is shared by index: SDL's
  // software renderer then sees two triangles of a box as a box and copies
  // or fills it whole, many times faster than drawing triangles.
  const auto& vertices = mesh.vertices();
  for (std::size_t t = 0; t + 2 < vertices.size(); t += 3) {
    for (std::size_t corner = t; corner < t + 3; ++corner) {
      const MeshVertex& v = vertices[corner];
      int index = -1;
      for (std::size_t before = t >= 3 ? t - 3 : t; before < t && index < 0; ++before)
        if (vertices[before].position == v.position && vertices[before].color == v.color && vertices[before].uv == v.uv)
          index = indices_[before];
      if (index < 0) {
        index = static_cast<int>(scratch_.size());
        // SDL refuses the whole mesh for a uv a rounding error past the edge
        scratch_.push_back({{v.position.x, v.position.y},
                            toSdlColor(v.color),
                            {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
      }
      indices_.push_back(index);
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) {
    // a texture keeps the colour and alpha set when it was last drawn whole
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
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
