/*
 * Turns lines of text into textures and measures their widths, keeping both in maps so that a
 * repeated request costs only a lookup. A request limits the pixel size, looks up its key and
 * stamps the current frame on a hit; on a miss it gets the font, does the work and stores the
 * result through keep. endFrame frees what has gone unused and sets map nodes aside, which keep
 * then fills again. A texture pointer handed out stays good until an endFrame frees its entry, so
 * callers should ask again each frame.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/core/log.h"
#include "platform/sdl/painter.h"

namespace engine {

namespace {
constexpr int kSmallestFont = 4;
constexpr int kLargestFont = 512;

// Gives 0xRRGGBB, so (255, 128, 0) becomes 0xff8000. Alpha is left out, which lets a fading line
// keep its key.
std::uint32_t packed(const SDL_Color& c) {
  return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles files) : renderer_(renderer), files_(std::move(files)) {
  // The same limit is used in forgetUnused, so these vectors never grow past the room reserved
  // here.
  spare_.reserve(kSpareEntries);
  spareWidths_.reserve(kSpareEntries);
  // TTF_Init counts its callers: each successful one is matched by the TTF_Quit below
  ttfReady_ = TTF_Init() == 0;
}

TextCache::~TextCache() {
  // The textures belong to the renderer, so the cache must be destroyed before it. Fonts are
  // closed before TTF_Quit for the same reason.
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// Must be called straight after the failed open, while TTF_GetError still speaks of it.
void TextCache::reportMissing(const std::string& file) {
  std::string line =
      "cannot open the font file " + file + " (" + TTF_GetError() + "): texts are not drawn; install fonts-dejavu-core";
  if (log_)
    log_->write(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

// A font that does not open is stored as nullptr, so the file is not tried again at that size. The
// report is limited per weight, not per size: two lines at most, one for regular and one for bold.
TTF_Font* TextCache::font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kSmallestFont, kLargestFont);
  const auto key = std::make_pair(bold, pixelSize);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const std::string& file = bold ? files_.bold : files_.regular;
  TTF_Font* opened = ttfReady_ ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
  if (!opened && !missingReported_[bold ? 1 : 0]) {
    missingReported_[bold ? 1 : 0] = true;
    reportMissing(file);
  }
  fonts_.emplace(key, opened);
  return opened;
}

int TextCache::lineHeight(int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

namespace {

// Puts the entry into the map, by a node of one gone when there is one (its text's room with it).
template <typename Map, typename Key, typename Value>
typename Map::mapped_type& keep(Map& map, std::vector<typename Map::node_type>& spare, std::string_view text, Key key,
                                Value value) {
  // The key arrives with an empty string and gets its text here. The key must not be in the map
  // yet, or the new value would be dropped and the old one returned; both callers look it up
  // first.
  if (spare.empty()) {
    std::get<0>(key).assign(text);
    return map.emplace(std::move(key), std::move(value)).first->second;
  }
  typename Map::node_type node = std::move(spare.back());
  spare.pop_back();
  // Takes over the old key's string before the text is assigned, so the new text goes into room
  // already allocated. A node's key may be changed only while the node is outside the map.
  std::get<0>(key) = std::move(std::get<0>(node.key()));
  std::get<0>(key).assign(text);
  node.key() = std::move(key);
  node.mapped() = std::move(value);
  return map.insert(std::move(node)).position->second;
}

// Frees the entries not used during the last keepFrames frames, keeping their nodes for new ones.
template <typename Map, typename Free>
void forgetUnused(Map& map, std::vector<typename Map::node_type>& spare, std::size_t mostSpare, std::uint64_t frame,
                  std::uint64_t keepFrames, Free&& free) {
  for (auto at = map.begin(); at != map.end();) {
    // Taken before the entry goes, because an extracted or erased position can no longer lead on
    // through the map.
    const auto next = std::next(at);
    // With keepFrames at 120, an entry last used in frame 10 stays through frame 130 and goes at
    // 131.
    if (frame - at->second.lastUsed > keepFrames) {
      free(at->second);
      if (spare.size() < mostSpare)
        spare.push_back(map.extract(at));
      else
        map.erase(at);
    }
    at = next;
  }
}

}  // namespace

int TextCache::lineWidth(std::string_view text, int pixelSize, bool bold) {
  if (text.empty() || pixelSize <= 0) return 0;
  // Limited before the lookup, so that sizes 600 and 512 share one entry.
  pixelSize = std::clamp(pixelSize, kSmallestFont, kLargestFont);
  if (auto found = widths_.find(std::make_tuple(text, pixelSize, bold)); found != widths_.end()) {
    found->second.lastUsed = frame_;
    return found->second.pixels;
  }
  TTF_Font* f = font(pixelSize, bold);
  int width = 0;
  int height = 0;
  // Failures are not stored in widths_, so the next call tries again.
  if (!f) return 0;
  terminated_.assign(text);
  if (TTF_SizeUTF8(f, terminated_.c_str(), &width, &height) != 0) return 0;
  keep(widths_, spareWidths_, text, WidthKey{std::string(), pixelSize, bold}, Width{width, frame_});
  return width;
}

const TextTexture* TextCache::line(std::string_view text, int pixelSize, bool bold, const glm::vec4& color) {
  return entry(text, pixelSize, bold, color, nullptr, {0, 0});
}

const TextTexture* TextCache::outlined(std::string_view text, int pixelSize, bool bold, const glm::vec4& color,
                                       const glm::vec4& rim, glm::ivec2 offset) {
  const SDL_Color rimColor = toSdlColor(rim);
  if (rimColor.a == 0) return line(text, pixelSize, bold, color);
  // All four diagonals are drawn anyway, so (-2, 2) and (2, 2) can share one texture.
  return entry(text, pixelSize, bold, color, &rimColor, glm::abs(offset));
}

namespace {

// One non-premultiplied pixel over another, as blending draws it: the
// result drawn over anything shows what the two drawn in turn would.
Uint32 over(Uint32 top, Uint32 under, const SDL_PixelFormat* format) {
  Uint8 tr, tg, tb, ta, ur, ug, ub, ua;
  SDL_GetRGBA(top, format, &tr, &tg, &tb, &ta);
  if (ta == 255) return top;
  SDL_GetRGBA(under, format, &ur, &ug, &ub, &ua);
  // White at alpha 128 over opaque black: below is 255 * 127 = 32385 and alpha is 32640 + 32385 =
  // 65025. The mixed colour comes to 128 and the final alpha to 255.
  const int below = ua * (255 - ta);  // the under pixel's share, in 255ths squared
  const int alpha = ta * 255 + below;
  // Both pixels are fully transparent; going on would divide by zero.
  if (alpha == 0) return under;
  auto mix = [&](Uint8 t, Uint8 u) { return static_cast<Uint8>((t * ta * 255 + u * below + alpha / 2) / alpha); };
  return SDL_MapRGBA(format, mix(tr, ur), mix(tg, ug), mix(tb, ub), static_cast<Uint8>((alpha + 127) / 255));
}

// the source's pixels over the target's at (x, y); the source's alpha is scaled by alphaScale (0-255)
void blendInto(SDL_Surface* target, const SDL_Surface* source, int x, int y, Uint8 alphaScale) {
  // Nothing is clipped here: the target must be large enough for the source at (x, y), and both
  // must have 32-bit pixels.
  const SDL_PixelFormat* format = target->format;
  for (int row = 0; row < source->h; ++row) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + row * source->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (row + y) * target->pitch) + x;
    for (int column = 0; column < source->w; ++column) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(from[column], source->format, &r, &g, &b, &a);
      if (a == 0) continue;
      if (alphaScale != 255) a = static_cast<Uint8>((a * alphaScale + 127) / 255);
      to[column] = over(SDL_MapRGBA(format, r, g, b, a), to[column], format);
    }
  }
}

}  // namespace

SDL_Surface* TextCache::withRim(SDL_Surface* line, SDL_Surface* rimLine, SDL_Color rim, glm::ivec2 offset) const {
  SDL_Surface* made =
      SDL_CreateRGBSurfaceWithFormat(0, line->w + 2 * offset.x, line->h + 2 * offset.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!made) return nullptr;
  SDL_FillRect(made, nullptr, SDL_MapRGBA(made->format, 0, 0, 0, 0));
  const bool locked = SDL_LockSurface(made) == 0 && SDL_LockSurface(line) == 0 && SDL_LockSurface(rimLine) == 0;
  if (locked) {
    // The line sits at offset, so 0 and twice the offset are one offset to either side of it. For
    // a line of 100 by 20 and an offset of (2, 2) the surface is 104 by 24. The line is blended
    // last to lie on top.
    for (const glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(2, 0), glm::ivec2(0, 2), glm::ivec2(0, 0)})
      blendInto(made, rimLine, corner.x * offset.x, corner.y * offset.y, rim.a);
    blendInto(made, line, offset.x, offset.y, 255);
  }
  SDL_UnlockSurface(rimLine);
  SDL_UnlockSurface(line);
  SDL_UnlockSurface(made);
  if (!locked) {
    SDL_FreeSurface(made);
    return nullptr;
  }
  return made;
}

const TextTexture* TextCache::entry(std::string_view text, int pixelSize, bool bold, const glm::vec4& color,
                                    const SDL_Color* rim, glm::ivec2 rimOffset) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  pixelSize = std::clamp(pixelSize, kSmallestFont, kLargestFont);
  SDL_Color sdl = toSdlColor(color);
  // 0 can stand for "no rim" because outlined sends a rim with alpha 0 to the plain line.
  const std::uint32_t rimKey = rim ? (packed(*rim) << 8) | rim->a : 0;
  if (!rim) rimOffset = {0, 0};
  if (auto found = entries_.find(std::make_tuple(text, pixelSize, bold, packed(sdl), rimKey, rimOffset.x, rimOffset.y));
      found != entries_.end()) {
    found->second.lastUsed = frame_;
    return &found->second.texture;
  }
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return nullptr;
  // Drawn opaque, since the entry is shared by all alphas of this colour; whoever draws the
  // texture applies the alpha. The rim's alpha is different: it is part of the key and is baked in
  // by withRim.
  sdl.a = 255;
  terminated_.assign(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, terminated_.c_str(), sdl);
  if (!surface) return nullptr;
  if (rim) {
    SDL_Surface* rimLine = TTF_RenderUTF8_Blended(f, terminated_.c_str(), {rim->r, rim->g, rim->b, 255});
    SDL_Surface* both = rimLine ? withRim(surface, rimLine, *rim, rimOffset) : nullptr;
    SDL_FreeSurface(rimLine);
    SDL_FreeSurface(surface);
    surface = both;
    if (!surface) return nullptr;
  }
  TextTexture made{SDL_CreateTextureFromSurface(renderer_, surface), {surface->w, surface->h}};
  SDL_FreeSurface(surface);
  if (!made.texture) return nullptr;
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  ++made_;
  return &keep(entries_, spare_, text,
               Key{std::string(), pixelSize, bold, packed(sdl), rimKey, rimOffset.x, rimOffset.y}, Entry{made, frame_})
              .texture;
}

void TextCache::endFrame() {
  // Counted up first, so an entry used in the frame just drawn has an age of 1.
  ++frame_;
  forgetUnused(entries_, spare_, kSpareEntries, frame_, kKeepFrames,
               [](Entry& entry) { SDL_DestroyTexture(entry.texture.texture); });
  forgetUnused(widths_, spareWidths_, kSpareEntries, frame_, kKeepFrames, [](Width&) {});
}

}  // namespace engine
