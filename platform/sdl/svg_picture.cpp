#include "platform/sdl/svg_picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

// a picture file larger than this is not one of ours
constexpr std::uintmax_t kLargestFile = 4u << 20;
constexpr int kLargestSide = 4096;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The value of the attribute in the element's text, if it is there.
std::optional<std::string_view> attribute(std::string_view element, std::string_view name) {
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
  for (float value; count < most && in >> value;) {
    out[count++] = value;
    if (in.peek() == 'p') in.ignore(2);
  }
  return count;
}

}  // namespace

std::optional<SvgPicture> SvgPicture::load(const std::filesystem::path& file, std::string& why) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) {
    why = "no such file";
    return std::nullopt;
  }
  if (bytes > kLargestFile) {
    why = "the file is larger than 4 MB";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  SvgPicture picture;
  picture.text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    why = "the file cannot be read";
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

SDL_Surface* SvgPicture::rasterise(glm::ivec2 pixels, bool silhouette) const {
  pixels = glm::clamp(pixels, glm::ivec2(1), glm::ivec2(kLargestSide));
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
