#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/mesh.h"
#include "platform/sdl/svg_picture.h"
#include "platform/sdl/tint_atlas.h"

namespace engine {

class Log;

/// Where a picture goes: a box (0, 0)–size in some units, and how those
/// units come out on the window.
struct PictureBox {
  glm::vec2 size{0.0f};
  /// Window pixels per box unit, along the box's x and y.
  glm::vec2 pixelsPerUnit{1.0f};
  /// Window pixels per unit of a repeating picture's file (its pattern
  /// keeps one size on screen whatever the box: 1 at a 960-pixel-high picture).
  float patternScale = 1.0f;
  /// The part of the box that can show on the window, in box units; tiles
  /// outside it are not built.
  glm::vec2 visibleMin{std::numeric_limits<float>::lowest()};
  glm::vec2 visibleMax{std::numeric_limits<float>::max()};
};

/// The game's pictures: SVG files named <name>.svg in one folder, read
/// when first asked for and rasterised once per pixel size and colour into
/// a texture that is kept while it is drawn. The colour is baked in and an
/// opaque raster is kept in the window's own format, so that SDL's
/// software renderer copies it as it is instead of blending and tinting
/// every pixel every frame. A file added to the folder is a new
/// picture by its name. How a picture fills a box that is not its shape is
/// its file's data-fit (see SvgPicture).
///
/// Every picture is multiplied by the element's colour: pictures drawn in
/// greys take their hue from it.
///
/// A name with no file, or a file that cannot be read, draws a rounded
/// rect in the colour instead and is reported in one log line (when a log
/// is given), once per name; so is a name that is not a plain file name.
class PictureLibrary {
 public:
  /// A raster not drawn during this many frames is freed.
  static constexpr std::uint64_t kKeepFrames = 120;
  /// Pixels the rasters not drawn this frame may hold together: beyond it the
  /// ones unused longest go first, so that a picture drawn at a new size every
  /// frame (a growing button, a pulsing card) keeps at most this much.
  static constexpr std::uint64_t kMostIdlePixels = 8u * 1024u * 1024u;

  /// opaqueFormat: the pixel format the renderer draws into (opaque rasters
  /// are kept in it); 0 keeps every raster with its alpha.
  PictureLibrary(SDL_Renderer* renderer, std::filesystem::path folder, Uint32 opaqueFormat = 0);
  ~PictureLibrary();
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  /// Adds the picture's triangles in the box, y up, in white, with their
  /// places on the returned texture: a raster of the box's pixels with the
  /// tint baked in, made the first time they are asked for. Returns nullptr
  /// when the placeholder was drawn (untextured triangles in the tint).
  SDL_Texture* draw(std::string_view name, const PictureBox& box, const glm::vec4& tint, Mesh& out, Log* log = nullptr);
  /// The picture in white at exactly these pixels, for copies tinted as
  /// they are drawn (many small things of many colours, such as sparks);
  /// nullptr when the picture does not load. One no larger than
  /// kKeptWhitePixels a side is kept while the library is: bursts of sparks
  /// come and go, and their sizes should not be made anew each time.
  SDL_Texture* white(std::string_view name, glm::ivec2 pixels, Log* log = nullptr);
  static constexpr int kKeptWhitePixels = 64;
  /// The picture in white at these pixels with the colour multiplied in
  /// (its alpha in steps, see TintAtlas), in the part `cell` of the returned
  /// texture, to be copied blended and untinted: SDL's software renderer
  /// tints a copy many times slower than it blends one. nullptr when it
  /// cannot be (larger than white() keeps, or not loaded): copy white() tinted then.
  SDL_Texture* tinted(std::string_view name, glm::ivec2 pixels, SDL_Color colour, SDL_Rect& cell, Log* log = nullptr);
  /// The texture draw returned, in white with its alpha (for outlines).
  SDL_Texture* silhouette(SDL_Texture* picture);
  /// The picture that `mesh` (built by draw, in box units, white) shows of
  /// the texture draw returned, turned as `place` (box to window) turns it,
  /// made once per kTurnSteps-th of a full turn, to be copied upright to
  /// `area`: SDL's software renderer draws a turned picture triangle by
  /// triangle through surfaces it makes for each. nullptr when it cannot be
  /// made or `place` is not a turn and a scale (draw the triangles then).
  SDL_Texture* turned(SDL_Texture* picture, const Mesh& mesh, const Affine& place, SDL_Rect& area);
  /// Angles a full turn of a turned picture is made at: half a degree off
  /// moves the end of a hero-sized launcher by well under a pixel.
  static constexpr int kTurnSteps = 360;
  /// Whether the name has a picture that loads.
  bool has(std::string_view name);
  /// Every picture file's name in the folder, sorted.
  std::vector<std::string> names() const;
  /// Frees the rasters not drawn lately; call once per drawn frame.
  void endFrame();

  /// While the flag reads true (a signal asked the run to stop), no new
  /// raster is made: what is not made yet is drawn as its placeholder, so
  /// the frame ends soon and the run with it. May be null.
  void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

  const std::filesystem::path& folder() const { return folder_; }
  /// Rasters made since the library was: one drawn again makes none.
  std::uint64_t rastersMade() const { return made_; }
  std::size_t rasterCount() const;

 private:
  struct Raster {
    glm::ivec2 pixels{0};
    // the colour baked in, RGBA 8 bits each
    std::uint32_t tint = 0;
    // white, with its alpha kept, for colours that are not baked in
    bool forTinting = false;
    // nine-slice pictures are made at the box's size: the shorter side
    glm::ivec2 slicedFrom{0};
    // a repeating picture is made as this many of its tiles across and down
    glm::ivec2 tiles{1};
    SDL_Texture* texture = nullptr;
    SDL_Texture* silhouette = nullptr;
    std::uint64_t lastUsed = 0;
    // not freed when unused (a small white one asked for by white())
    bool kept = false;
    // the picture turned (see turned())
    struct Turn {
      int step = 0;
      bool mirrored = false;
      glm::ivec2 box{0};
      glm::ivec2 size{0};
      SDL_Texture* texture = nullptr;
    };
    std::vector<Turn> turns;
    // a small white one's own pixels, for tinting before it is copied (see tinted())
    SDL_Surface* whitePixels = nullptr;
  };
  /// Frees the raster's textures (the raster itself stays).
  static void release(Raster& raster);
  SDL_Texture* makeTurned(SDL_Texture* picture, const Mesh& mesh, const Affine& place, glm::ivec2 size);
  /// A size of a picture as the rasteriser made it, before any colour: a
  /// colour new at that size (a flash, a fade) is baked from it without
  /// reading the file again.
  struct Untinted {
    glm::ivec2 pixels{0};
    bool nineSlice = false;
    SDL_Surface* surface = nullptr;
  };
  struct Source {
    std::optional<SvgPicture> svg;  // empty: it did not load
    std::vector<Raster> rasters;
    std::vector<Untinted> untinted;
  };
  /// A copy of the picture at these pixels before any colour, for baking one
  /// in; tiles of those pixels side by side when more than one.
  SDL_Surface* untinted(Source& source, glm::ivec2 pixels, bool nineSlice, glm::ivec2 tiles = glm::ivec2(1));
  Source& source(std::string_view name, Log* log);
  /// The raster of these pixels and colour, made when missing; nullptr when it cannot be.
  Raster* raster(Source& source, glm::ivec2 pixels, const glm::vec4& tint, bool nineSlice,
                 glm::ivec2 tiles = glm::ivec2(1));
  /// The white raster at these pixels, made when missing.
  Raster* whiteRaster(Source& source, glm::ivec2 pixels, bool nineSlice);
  bool bake(Source& source, Raster& raster, bool nineSlice);
  SDL_Surface* rasterise(const SvgPicture& svg, glm::ivec2 pixels, bool nineSlice, bool silhouette) const;
  SDL_Texture* texture(SDL_Surface* surface, std::uint32_t tint, bool mayBeOpaque) const;
  void placeholder(const PictureBox& box, const glm::vec4& tint, Mesh& out) const;

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  Uint32 opaqueFormat_;
  std::map<std::string, Source, std::less<>> sources_;
  void freeIdlePixelsOverBound();
  std::uint64_t frame_ = 0;
  std::uint64_t made_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
  TintAtlas tints_;
};

}  // namespace engine
