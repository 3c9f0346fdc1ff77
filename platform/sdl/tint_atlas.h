#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// Small white pictures with a colour multiplied in before they are copied,
/// kept in the cells of one texture. SDL's software renderer blends a plain
/// ARGB copy with its vector loop, but takes a copy it must tint or fade as
/// it goes through its slowest path, about ten times slower: sparks and
/// smoke go through here instead. The cells are a set-associative cache: a
/// colour and picture come back to the cells that can hold them, and the
/// one of those used longest ago makes room. What a cell holds depends on
/// its key alone, so a frame shows the same whatever was drawn before it.
class TintAtlas {
 public:
  /// The largest side of a picture kept in a cell.
  static constexpr int kCell = 64;
  /// Alpha is kept in steps of this many levels of 255: a fading spark
  /// reuses its cells, and is off by at most half a step.
  static constexpr int kAlphaStep = 4;

  explicit TintAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TintAtlas();
  TintAtlas(const TintAtlas&) = delete;
  TintAtlas& operator=(const TintAtlas&) = delete;

  /// The alpha a colour is kept at.
  static Uint8 keptAlpha(Uint8 alpha);
  /// The white picture (ARGB8888, kept unchanged while the atlas is) times
  /// the colour, in the part `cell` of the returned texture, to be copied
  /// with blending and no tint; nullptr when it does not fit a cell or the
  /// texture cannot be made (tint it as it is copied then).
  SDL_Texture* tinted(const SDL_Surface* white, SDL_Color colour, SDL_Rect& cell);
  /// Cells filled since the atlas was (a colour met again fills none).
  std::uint64_t cellsFilled() const { return filled_; }

 private:
  static constexpr int kCellsAcross = 16;
  static constexpr int kCells = kCellsAcross * kCellsAcross;
  // cells a key may go to: enough that a burst's fade steps rarely push each other out
  static constexpr int kWays = 16;
  struct Cell {
    const SDL_Surface* white = nullptr;
    Uint32 colour = 0;
    std::uint64_t lastUsed = 0;
  };
  bool fill(int at, const SDL_Surface* white, Uint32 colour);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  bool failed_ = false;
  std::array<Cell, kCells> cells_{};
  std::vector<Uint32> pixels_;
  std::uint64_t uses_ = 0, filled_ = 0;
};

}  // namespace engine
