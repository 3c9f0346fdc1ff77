#pragma once

#include <SDL.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {

/// How a picture fills a box that is not of its own shape. Named in the
/// file's root element as data-fit="..." (keep when not named).
enum class PictureFit {
  /// The largest centred box of the picture's own shape (icons).
  Keep,
  /// Stretched over the whole box (a disc becomes an oval).
  Stretch,
  /// Corners of one size, edges and middle stretched: data-slice="N" is
  /// the corner's side in the file's units (panels, buttons).
  NineSlice,
  /// Repeated along x at the box's height (data-fit="tile-x": floors).
  TileX,
  /// Repeated both ways at one size on screen (data-fit="tile": walls).
  Tile,
};

/// One SVG file read into memory, ready to be rasterised at any size. A file
/// too costly to rasterise (too large, too many elements, too deep, too many
/// path numbers, dashed strokes) is refused before the rasteriser sees it.
class SvgPicture {
 public:
  /// Nothing, with the reason in `why`, for a file that cannot be read or is
  /// not an SVG picture with a size.
  static std::optional<SvgPicture> load(const std::filesystem::path& file, std::string& why);

  /// The size in the file's own units (its viewBox).
  glm::vec2 size() const { return size_; }
  PictureFit fit() const { return fit_; }
  /// The nine-slice corner as a share of the width, 0 to 0.5.
  float slice() const { return slice_; }
  /// The picture drawn over exactly pixels.x × pixels.y (stretched to them),
  /// as 32-bit RGBA; all white with the alpha kept when asked (outlines).
  /// nullptr when it cannot be made; free it with SDL_FreeSurface. One that
  /// would take too long is made smaller and scaled up (affordablePixels).
  SDL_Surface* rasterise(glm::ivec2 pixels, bool silhouette = false) const;
  /// The size the rasteriser is given for a raster of these pixels: the
  /// same, or smaller where its cost (from the picture's shapes and path
  /// segments) would pass a fixed budget.
  glm::ivec2 affordablePixels(glm::ivec2 pixels) const;

 private:
  std::string text_;
  // where the root element's ">" is, so a size can be added in front of it
  std::size_t rootEnd_ = 0;
  bool hasViewBox_ = false;
  glm::vec2 size_{0.0f};
  PictureFit fit_ = PictureFit::Keep;
  float slice_ = 0.0f;
  // what a raster costs: elements, and path segments (a shape counts some)
  int shapes_ = 0;
  int segments_ = 0;
};

}  // namespace engine
