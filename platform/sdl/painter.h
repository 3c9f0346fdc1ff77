#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/sdl/mesh.h"

namespace engine {

/// SDL colour channels from 0-to-1 ones, kept within range.
SDL_Color toSdlColor(const glm::vec4& color);

/// One piece of a texture to copy at its own size: the part at `source`,
/// to `target` (window pixels).
struct CopyPiece {
  SDL_Rect source{};
  SDL_Rect target{};
};

/// The box at the picture's own pixel size on whole pixels, about the same
/// centre, when it is less than a pixel off that size (SDL copies a picture
/// at its own size several times faster than it scales one); nullopt otherwise.
std::optional<SDL_Rect> atOwnSize(const SDL_FRect& area, glm::ivec2 pixels);

/// Some of the drawn picture, kept to be put back as it was (see Painter::keep).
class Snapshot {
 public:
  Snapshot() = default;
  ~Snapshot() {
    if (texture_) SDL_DestroyTexture(texture_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  bool holds() const { return texture_ && held_; }
  const SDL_Rect& area() const { return area_; }
  void forget() { held_ = false; }

 private:
  friend class Painter;
  SDL_Texture* texture_ = nullptr;
  glm::ivec2 size_{0};
  SDL_Rect area_{};
  bool held_ = false;
};

/// Puts meshes and textures on an SDL renderer, in window pixels (y down).
class Painter {
 public:
  /// drawnFormat: the pixel format of what a software renderer draws into,
  /// for its large opaque fills (see solidCopy); 0 fills as SDL does.
  explicit Painter(SDL_Renderer* renderer, Uint32 drawnFormat = 0);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  void fill(const SDL_Rect& area, const glm::vec4& color);
  /// The pixels the same box drawn as triangles would cover.
  void fillBox(const SDL_FRect& area, const glm::vec4& color);
  /// Boxes of whole pixels in one colour, in one call.
  void fillBoxes(std::span<const SDL_FRect> boxes, const glm::vec4& color);
  /// The mesh's triangles, showing the texture at their uv when one is given.
  void draw(const Mesh& mesh, SDL_Texture* texture = nullptr);
  /// The texture stretched over the area, its colour channels and alpha
  /// multiplied by the tint.
  void draw(SDL_Texture* texture, const SDL_FRect& area, const glm::vec4& tint);
  /// The part of the texture over the area, untinted.
  void copyPart(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& area);
  /// Pieces of the texture at their own size, tinted.
  void copies(SDL_Texture* texture, std::span<const CopyPiece> pieces, const glm::vec4& tint);
  /// Drawing outside the area is cut off; nullptr lifts the cut.
  void clipTo(const SDL_Rect* area);
  /// While dry, nothing is drawn: what asks for pictures and texts still
  /// does, so that they stay made (an element whose pixels a band puts back).
  void setDry(bool dry) { dry_ = dry; }
  /// Whether keep can read back what was drawn cheaply (a software renderer).
  bool canKeep() const { return drawnFormat_ != nullptr; }
  /// Whether a tinted or faded copy costs many times a blended one (a
  /// software renderer): worth tinting once and copying that.
  bool tintsSlowly() const { return drawnFormat_ != nullptr; }
  /// Reads the pixels of the area as drawn so far into the snapshot; false when it cannot.
  bool keep(const SDL_Rect& area, Snapshot& into);
  /// Puts the snapshot's pixels back where they were read, as they were.
  void putBack(const Snapshot& snapshot);

 private:
  /// The source part of the texture over the area, mirrored by the flip.
  void copy(SDL_Texture* texture, SDL_Rect source, const SDL_FRect& area, int flip);
  /// The pixels the box drawn as triangles covers, in one colour; false when nothing shows.
  bool fillRect(const SDL_FRect& area, SDL_Color c);
  /// Whether SDL copies the texture with stores that bypass the cache when
  /// source and target rows start 16-byte aligned (an unblended one of the
  /// drawn format whose rows are a multiple of 16 bytes).
  bool copiesAligned(SDL_Texture* texture) const;
  /// A see-through texture's part stretched over the target (window pixels,
  /// all of it shown) as an unblended stretch and a blended copy; false when it must go at once.
  bool stretchedCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target);
  /// An opaque fill as copies of a strip of its colour; false when it must go as SDL's fill.
  bool solidCopy(const SDL_Rect& pixels, SDL_Color c);
  /// A see-through fill as blended copies of a strip of its colour; false when it must go as SDL's fill.
  bool seeThroughCopy(const SDL_Rect& pixels, SDL_Color c);

  /// A strip of one opaque colour, kept for the large fills of that colour.
  struct SolidStrip {
    SDL_Texture* texture = nullptr;
    Uint32 colour = 0;
    std::uint64_t lastUsed = 0;
    // the part coloured, from the second column on
    int columns = 0, rows = 0;
  };
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> scratch_;
  SDL_PixelFormat* drawnFormat_ = nullptr;
  std::vector<SolidStrip> strips_;
  /// A strip of the colour of see-through fills, copied at their alpha, its first `width` columns made.
  struct SeeThroughStrip {
    SDL_Texture* texture = nullptr;
    Uint32 colour = 0;
    int width = 0;
    std::uint64_t lastUsed = 0;
  };
  std::vector<SeeThroughStrip> seeThrough_;
  int seeThroughWidth_ = 0;
  /// What a stretched copy goes through (see stretchedCopy).
  struct Stretch {
    SDL_Texture* texture = nullptr;
    glm::ivec2 size{0};
  };
  Stretch stretches_[2];
  int stripWidth_ = 0;
  std::uint64_t fills_ = 0;
  bool dry_ = false;
};

}  // namespace engine
