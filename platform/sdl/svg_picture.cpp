#include "platform/sdl/svg_picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {

// A picture file larger than this is not one of ours (the largest is 2 KB;
// an editor's metadata may add some).
constexpr std::size_t kLargestFile = 1u << 20;
constexpr int kLargestSide = 4096;

// What the rasteriser is given at most. Ours have at most 20 elements, 3
// levels and 84 numbers of path data; a stroked path of a thousand random
// points takes 0.1 s at 1080 x 1920, of two thousand 0.5 s, of fourteen
// thousand two minutes at any size (its cost grows faster than its length).
constexpr int kMostElements = 256;
constexpr int kDeepestNesting = 16;
constexpr int kMostPathNumbers = 2048;

// The rasteriser's cost, measured on this kind of machine: each shape costs
// about this much per pixel of the picture (a shape is charged the whole
// picture: its own box is not known before parsing) ...
constexpr double kSecondsPerShapePixel = 9.2e-9;
// ... and each segment of path this much per pixel row.
constexpr double kSecondsPerSegmentRow = 6e-8;
// A raster expected to take longer is made smaller, to fit this, and
// scaled up to the size asked for: a picture of many shapes on a large
// window comes out a little soft rather than stopping the game for seconds.
constexpr double kLongestRasterSeconds = 0.5;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The value of the attribute in the element's text, if it is there.
std::optional<std::string_view> attribute(std::string_view element, std::string_view name) {
  // A hit counts only with white space before it and an equals sign after it, so looking for
  // "width" passes over "stroke-width" and goes on to the next hit.
  for (std::size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
    if (at == 0 || !isSpace(element[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < element.size() && isSpace(element[i])) ++i;
    if (i >= element.size() || element[i] != '=') continue;
    ++i;
    while (i < element.size() && isSpace(element[i])) ++i;
    if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) continue;
    const char quote = element[i];
    const std::size_t end = element.find(quote, i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return element.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

/// White space as the rasteriser's XML reader knows it.
bool isXmlSpace(char c) { return isSpace(c) || c == '\v' || c == '\f'; }

/// The <svg> elements of the text as the rasteriser's XML reader meets
/// them: a tag runs from a '<' to the next '>' (quotes or not), and one that
/// starts with '/', '!' or '?' is no element (so an <svg> in a comment is
/// none either). Returns how many there are; `open` and `close` are the '<'
/// and '>' of the first.
int findRootElement(std::string_view text, std::size_t& open, std::size_t& close) {
  int count = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos;) {
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) break;
    std::size_t name = at + 1;
    while (name < end && isXmlSpace(text[name])) ++name;
    std::size_t nameEnd = name;
    while (nameEnd < end && !isXmlSpace(text[nameEnd])) ++nameEnd;
    if (text.substr(name, nameEnd - name) == "svg" && count++ == 0) {
      open = at;
      close = end;
    }
    at = text.find('<', end);
  }
  return count;
}

/// Numbers separated by spaces or commas (a "px" after one is allowed).
int numbers(std::string_view text, float* out, int most) {
  std::string copy(text);
  for (char& c : copy)
    if (c == ',') c = ' ';
  std::istringstream in(copy);
  int count = 0;
  // Stops at the first thing that is not a number. The count tells how many slots were written;
  // the others keep what the caller put there. "0,0,64,32" gives four, "64px" gives one.
  for (float value; count < most && in >> value;) {
    out[count++] = value;
    if (in.peek() == 'p') in.ignore(2);
  }
  return count;
}

// A basic shape (a circle is four curves, a rounded rect eight) counted as
// this many path segments.
constexpr int kSegmentsPerShape = 8;

struct SvgComplexity {
  int elements = 0;
  int depth = 0;
  int pathNumbers = 0;
  bool dashed = false;
};

/// Numbers in path data as the rasteriser reads them ("1.5.5" is two,
/// "1e-3" one).
int countNumbers(std::string_view data) {
  int count = 0;
  bool inNumber = false, seenDot = false, inExponent = false;
  char previous = ' ';
  for (const char c : data) {
    if (c >= '0' && c <= '9') {
      if (!inNumber) {
        ++count;
        inNumber = true;
        seenDot = inExponent = false;
      }
    } else if (c == '.') {
      if (!inNumber || seenDot || inExponent) {
        ++count;
        inNumber = true;
        inExponent = false;
      }
      seenDot = true;
    } else if ((c == 'e' || c == 'E') && inNumber && !inExponent) {
      inExponent = true;
    } else if ((c == '-' || c == '+') && inExponent && (previous == 'e' || previous == 'E')) {
      // the exponent's sign
    } else {
      inNumber = false;
    }
    previous = c;
  }
  return count;
}

/// Elements, their deepest nesting and the numbers of every path, polyline
/// and polygon, in one pass over the text.
SvgComplexity measureSvg(std::string_view text) {
  SvgComplexity found;
  int depth = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at + 4);
      if (at == std::string_view::npos) break;
      continue;
    }
    if (at + 1 < text.size() && (text[at + 1] == '!' || text[at + 1] == '?')) continue;
    if (at + 1 < text.size() && text[at + 1] == '/') {
      --depth;
      continue;
    }
    // the element's tag runs to the first '>' outside quotes
    std::size_t end = at + 1;
    char quote = 0;
    for (; end < text.size(); ++end) {
      if (quote) {
        if (text[end] == quote) quote = 0;
      } else if (text[end] == '"' || text[end] == '\'') {
        quote = text[end];
      } else if (text[end] == '>') {
        break;
      }
    }
    const std::string_view tag = text.substr(at, end - at);
    ++found.elements;
    if (end < text.size() && text[end - 1] != '/') found.depth = std::max(found.depth, ++depth);
    for (const std::string_view name : {"d", "points"})
      if (auto data = attribute(tag, name)) found.pathNumbers += countNumbers(*data);
    if (tag.find("stroke-dasharray") != std::string_view::npos) found.dashed = true;
    at = end;
    if (at >= text.size()) break;
  }
  return found;
}

}  // namespace

std::optional<SvgPicture> SvgPicture::load(const std::filesystem::path& file, std::string& why) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    why = "no such file";
    return std::nullopt;
  }
  SvgPicture picture;
  if (auto refused = readBoundedFile(file, kLargestFile, picture.text_)) {
    why = "the file " + (refused->starts_with("larger") ? "is " + *refused : *refused);
    return std::nullopt;
  }
  const std::string_view text = picture.text_;
  // The rasteriser reads up to the first NUL only, and drops a picture
  // whose <svg> element it does not see with a size without freeing what it
  // parsed: every such refusal would leak. So the root element is found the
  // way the rasteriser finds it, and a picture it would refuse is refused
  // here, before it gets there.
  if (text.find('\0') != std::string_view::npos) {
    why = "the file holds a NUL byte, which no SVG text does";
    return std::nullopt;
  }
  // counted before the rasteriser parses anything: what it would cost
  const SvgComplexity complexity = measureSvg(text);
  if (complexity.elements > kMostElements) {
    why = "it has " + std::to_string(complexity.elements) + " elements, more than " + std::to_string(kMostElements);
    return std::nullopt;
  }
  if (complexity.depth > kDeepestNesting) {
    why =
        "its elements nest " + std::to_string(complexity.depth) + " deep, more than " + std::to_string(kDeepestNesting);
    return std::nullopt;
  }
  if (complexity.pathNumbers > kMostPathNumbers) {
    why = "its paths hold " + std::to_string(complexity.pathNumbers) + " numbers, more than " +
          std::to_string(kMostPathNumbers) + ": too costly to draw";
    return std::nullopt;
  }
  if (complexity.dashed) {
    why = "it has dashed strokes (stroke-dasharray), which may cost without bound: not drawn";
    return std::nullopt;
  }
  picture.shapes_ = complexity.elements;
  picture.segments_ = complexity.pathNumbers / 2 + complexity.elements * kSegmentsPerShape;
  std::size_t root = std::string_view::npos, close = root;
  if (const int svgElements = findRootElement(text, root, close); svgElements != 1) {
    why = svgElements == 0 ? "no <svg> element"
                           : "it has " + std::to_string(svgElements) + " <svg> elements, and only one is drawn";
    return std::nullopt;
  }
  picture.rootEnd_ = close > root && text[close - 1] == '/' ? close - 1 : close;
  const std::string_view element = text.substr(root, close - root);

  float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (auto viewBox = attribute(element, "viewBox"); viewBox && numbers(*viewBox, box, 4) == 4) {
    picture.size_ = {box[2], box[3]};
    picture.hasViewBox_ = true;
  } else {
    float width = 0.0f, height = 0.0f;
    if (auto w = attribute(element, "width")) numbers(*w, &width, 1);
    if (auto h = attribute(element, "height")) numbers(*h, &height, 1);
    picture.size_ = {width, height};
  }
  if (!(picture.size_.x > 0.0f && picture.size_.y > 0.0f)) {
    why = "the <svg> element has no viewBox, nor a width and a height";
    return std::nullopt;
  }

  const std::string_view fit = attribute(element, "data-fit").value_or("keep");
  if (fit == "keep") {
    picture.fit_ = PictureFit::Keep;
  } else if (fit == "stretch") {
    picture.fit_ = PictureFit::Stretch;
  } else if (fit == "nine-slice") {
    picture.fit_ = PictureFit::NineSlice;
    float corner = 0.0f;
    if (auto slice = attribute(element, "data-slice")) numbers(*slice, &corner, 1);
    picture.slice_ = std::clamp(corner / picture.size_.x, 0.0f, 0.5f);
  } else if (fit == "tile-x") {
    picture.fit_ = PictureFit::TileX;
  } else if (fit == "tile") {
    picture.fit_ = PictureFit::Tile;
  } else {
    why = "data-fit is \"" + std::string(fit) + "\", not keep, stretch, nine-slice, tile-x or tile";
    return std::nullopt;
  }
  // rasterising once tells a file the rasteriser cannot read before the game shows it
  if (SDL_Surface* probe = picture.rasterise({8, 8})) {
    SDL_FreeSurface(probe);
  } else {
    why = std::string("the picture cannot be drawn (") + IMG_GetError() + ")";
    return std::nullopt;
  }
  return picture;
}

glm::ivec2 SvgPicture::affordablePixels(glm::ivec2 pixels) const {
  // the cost at a scale s of both sides: a s^2 + b s
  const double a = kSecondsPerShapePixel * shapes_ * pixels.x * pixels.y;
  const double b = kSecondsPerSegmentRow * segments_ * pixels.y;
  if (a + b <= kLongestRasterSeconds) return pixels;
  const double s =
      a > 0.0 ? (-b + std::sqrt(b * b + 4.0 * a * kLongestRasterSeconds)) / (2.0 * a) : kLongestRasterSeconds / b;
  return glm::max(glm::ivec2(1), glm::ivec2(glm::vec2(pixels) * static_cast<float>(s)));
}

SDL_Surface* SvgPicture::rasterise(glm::ivec2 pixels, bool silhouette) const {
  pixels = glm::clamp(pixels, glm::ivec2(1), glm::ivec2(kLargestSide));
  const glm::ivec2 wanted = pixels;
  pixels = affordablePixels(pixels);
  // the size asked for goes on the root element, after anything it says:
  // the last of an attribute counts
  char sized[160];
  if (hasViewBox_)
    std::snprintf(sized, sizeof sized, " width=\"%d\" height=\"%d\" preserveAspectRatio=\"none\"", pixels.x, pixels.y);
  else
    std::snprintf(sized, sizeof sized, " width=\"%d\" height=\"%d\" viewBox=\"0 0 %g %g\" preserveAspectRatio=\"none\"",
                  pixels.x, pixels.y, static_cast<double>(size_.x), static_cast<double>(size_.y));
  std::string text;
  text.reserve(text_.size() + sizeof sized);
  text.append(text_, 0, rootEnd_).append(sized).append(text_, rootEnd_, std::string::npos);
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!source) return nullptr;
  SDL_Surface* made = IMG_LoadSizedSVG_RW(source, pixels.x, pixels.y);
  SDL_RWclose(source);
  if (!made) return nullptr;
  if (pixels != wanted) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, wanted.x, wanted.y, 32, made->format->format);
    if (scaled) {
      SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(made, nullptr, scaled, nullptr);
    }
    SDL_FreeSurface(made);
    if (!scaled) return nullptr;
    made = scaled;
  }
  if (silhouette && SDL_LockSurface(made) == 0) {
    const Uint32 alphaMask = made->format->Amask;
    for (int y = 0; y < made->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(made->pixels) + y * made->pitch);
      for (int x = 0; x < made->w; ++x) row[x] = (row[x] & alphaMask) | ~alphaMask;
    }
    SDL_UnlockSurface(made);
  }
  return made;
}

}  // namespace engine
