#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

class Log;

struct FontFiles {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// A line of text made into a texture. Its colour is baked in; its alpha is
/// applied when it is drawn.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  /// Pixels.
  glm::ivec2 size{0};
};

/// Text textures by (line, pixel size, bold, colour), made once and reused
/// while the same line is asked for; one not asked for during the last
/// kKeepFrames frames is freed at the end of a frame. Alpha is not part of
/// the key, so a fading text does not make a texture per frame.
///
/// A font file that cannot be opened is reported once (naming the file)
/// and its texts are not drawn; the game goes on.
class TextCache {
 public:
  static constexpr std::uint64_t kKeepFrames = 120;

  TextCache(SDL_Renderer* renderer, FontFiles files);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Where the missing-font report goes; until set, to stderr.
  void setLog(Log* log) { log_ = log; }

  /// nullptr for an empty line or when the font is missing.
  const TextTexture* line(std::string_view text, int pixelSize, bool bold, const glm::vec4& color);
  /// The line over a rim: the line in the rim's colour and alpha at the four
  /// diagonal offsets, under the line itself, in one texture that reaches
  /// the offset further on every side (its line starts at the offset). One
  /// copy draws what would take five. A rim that shows nothing gives the plain line.
  const TextTexture* outlined(std::string_view text, int pixelSize, bool bold, const glm::vec4& color,
                              const glm::vec4& rim, glm::ivec2 offset);
  /// The font's line height in pixels (the pixel size when the font is missing).
  int lineHeight(int pixelSize, bool bold);
  /// The width in pixels the line takes when drawn; 0 for an empty line or
  /// a missing font. Kept like the textures: a text that shrinks to fit asks
  /// for it every frame, and measuring shapes the whole line anew.
  int lineWidth(std::string_view text, int pixelSize, bool bold);
  /// Frees what was not used lately; call once per drawn frame.
  void endFrame();

  std::size_t textureCount() const { return entries_.size(); }
  /// Textures made since the cache was: a reused line makes none.
  std::uint64_t texturesMade() const { return made_; }

 private:
  // line, pixel size, bold, colour, rim colour with alpha, rim offset (zero without a rim)
  using Key = std::tuple<std::string, int, bool, std::uint32_t, std::uint32_t, int, int>;
  struct Entry {
    TextTexture texture;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* font(int pixelSize, bool bold);
  /// The entry for the line, made when missing; rimOffset is only read with a rim.
  const TextTexture* entry(std::string_view text, int pixelSize, bool bold, const glm::vec4& color,
                           const SDL_Color* rim, glm::ivec2 rimOffset);
  /// The line over its rim, in a surface of its own; nullptr when one cannot be made.
  SDL_Surface* withRim(SDL_Surface* line, SDL_Surface* rimLine, SDL_Color rim, glm::ivec2 offset) const;
  void reportMissing(const std::string& file);

  SDL_Renderer* renderer_;
  FontFiles files_;
  Log* log_ = nullptr;
  bool ttfReady_ = false;
  bool missingReported_[2] = {false, false};
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;  // nullptr: that file does not open
  // Orders a key and a key whose line is a view the same way, so a line
  // already made is found without a copy. std::less<> would leave that to
  // comparing tuples of string and string_view, which not every standard
  // library offers.
  struct ByView {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return viewed(a) < viewed(b);
    }
    template <typename Line, typename... Rest>
    static std::tuple<std::string_view, Rest...> viewed(const std::tuple<Line, Rest...>& key) {
      return std::apply(
          [](const Line& line, const Rest&... rest) { return std::tuple(std::string_view(line), rest...); }, key);
    }
  };
  using Entries = std::map<Key, Entry, ByView>;
  Entries entries_;
  // entries of lines no longer shown, kept for the next new lines: a
  // counter that changes every second makes no allocation once it has run a while
  static constexpr std::size_t kSpareEntries = 64;
  std::vector<Entries::node_type> spare_;
  using WidthKey = std::tuple<std::string, int, bool>;
  struct Width {
    int pixels = 0;
    std::uint64_t lastUsed = 0;
  };
  using Widths = std::map<WidthKey, Width, ByView>;
  Widths widths_;
  std::vector<Widths::node_type> spareWidths_;
  // the line as SDL_ttf wants it, ended by a zero; keeps its room
  std::string terminated_;
  std::uint64_t frame_ = 0;
  std::uint64_t made_ = 0;
};

}  // namespace engine
