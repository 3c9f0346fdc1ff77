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

std::uint32_t packed(const SDL_Color& c) {
  return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles files) : renderer_(renderer), files_(std::move(files)) {
  spare_.reserve(kSpareEntries);
  // TTF_Init counts its callers: each successful one is matched by the TTF_Quit below
  ttfReady_ = TTF_Init() == 0;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

void TextCache::reportMissing(const std::string& file) {
  std::string line =
      "cannot open the font file " + file + " (" + TTF_GetError() + "): texts are not drawn; install fonts-dejavu-core";
  if (log_)
    log_->write(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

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

int TextCache::lineWidth(std::string_view text, int pixelSize, bool bold) {
  if (text.empty() || pixelSize <= 0) return 0;
  TTF_Font* f = font(std::clamp(pixelSize, kSmallestFont, kLargestFont), bold);
  int width = 0;
  int height = 0;
  if (!f) return 0;
  terminated_.assign(text);
  if (TTF_SizeUTF8(f, terminated_.c_str(), &width, &height) != 0) return 0;
  return width;
}

const TextTexture* TextCache::line(std::string_view text, int pixelSize, bool bold, const glm::vec4& color) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  pixelSize = std::clamp(pixelSize, kSmallestFont, kLargestFont);
  SDL_Color sdl = toSdlColor(color);
  if (auto found = entries_.find(std::make_tuple(text, pixelSize, bold, packed(sdl))); found != entries_.end()) {
    found->second.lastUsed = frame_;
    return &found->second.texture;
  }
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return nullptr;
  sdl.a = 255;
  terminated_.assign(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, terminated_.c_str(), sdl);
  if (!surface) return nullptr;
  TextTexture made{SDL_CreateTextureFromSurface(renderer_, surface), {surface->w, surface->h}};
  SDL_FreeSurface(surface);
  if (!made.texture) return nullptr;
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  ++made_;
  if (spare_.empty()) {
    auto [at, inserted] = entries_.emplace(Key{std::string(text), pixelSize, bold, packed(sdl)}, Entry{made, frame_});
    return &at->second.texture;
  }
  // the entry of a line gone is reused, its text's room with it
  Entries::node_type entry = std::move(spare_.back());
  spare_.pop_back();
  std::get<0>(entry.key()).assign(text);
  std::get<1>(entry.key()) = pixelSize;
  std::get<2>(entry.key()) = bold;
  std::get<3>(entry.key()) = packed(sdl);
  entry.mapped() = Entry{made, frame_};
  return &entries_.insert(std::move(entry)).position->second.texture;
}

void TextCache::endFrame() {
  ++frame_;
  for (auto at = entries_.begin(); at != entries_.end();) {
    if (frame_ - at->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(at->second.texture.texture);
      const auto next = std::next(at);
      if (spare_.size() < kSpareEntries)
        spare_.push_back(entries_.extract(at));
      else
        entries_.erase(at);
      at = next;
    } else {
      ++at;
    }
  }
}

}  // namespace engine
