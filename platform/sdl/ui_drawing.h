#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/life.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/fill_region.h"
#include "platform/sdl/painter.h"

namespace engine {

class FocusNavigator;
class Image;
class Object;
class Outline;
class Slider;
class Text;
class Toggle;
class World;
struct UiElement;

/// Draws the user interface over the scene, canvas by canvas in the UI
/// system's draw order.
///
/// Controls take their look from the graphics beside them: an Image on the
/// object of a Button, Toggle or Slider is tinted by the control's state
/// colour (pressed ones also sink a little, disabled ones lose most of
/// their colour). A Toggle without a checkmark graphic gets a drawn one (a
/// tick box, or a switch with a knob when its rect is wide); a Slider gets
/// a fill over its track unless it has a fill graphic, and always a round
/// handle. These go on top once everything below the control is drawn.
/// The keyboard and pad focus, when shown, is a frame around its control,
/// over everything.
class UiDrawing {
 public:
  explicit UiDrawing(DrawContext& context) : context_(context) {}

  void draw(World& world);
  /// The part of the picture not covered by opaque boxes of one colour that
  /// reach across it from its top or bottom edge (a HUD band, a deck): what
  /// is drawn there before the interface never shows.
  SDL_Rect openArea(World& world) const;

 private:
  struct Overlay {
    Ref<Object> owner;
    RectF screenRect;
  };

  /// What decides how an element is drawn: two that look the same draw the same pixels.
  struct Look {
    const void* graphic = nullptr;
    RectF rect;
    glm::vec2 scale{1.0f};
    float canvasScale = 1.0f;
    glm::vec4 color{0.0f};
    glm::vec4 stateColor{1.0f};
    int visualState = 0;
    bool outlined = false;
    glm::vec4 outlineColor{0.0f};
    glm::vec2 outlineDistance{0.0f};
    // the picture's name or the text
    std::string words;
    int fill[3] = {0, 0, 0};
    float fillAmount = 1.0f;
    int fontSize = 0, minFontSize = 0, align[2] = {0, 0};
    bool bold = false, shrink = false, shorten = false;
    float lineSpacing = 1.0f;
  };
  static bool same(const Look& a, const Look& b);
  void lookFor(const UiElement& element, Look& look) const;
  /// The window rows the element may draw on, at least (a text may reach past its rect).
  glm::vec2 rowsOf(const UiElement& element) const;
  /// The window columns the element may draw on, at least.
  glm::vec2 columnsOf(const UiElement& element) const;
  /// Whether a text is drawn no wider than its rect (one shrunk to fit, unless too wide even at its least size).
  bool staysAcrossItsRect(const Text& text, const UiElement& element) const;
  /// The pixel size a text is drawn at, 0 when it is not drawn, and its lines
  /// as drawn (a number too wide shortened, held by `shortened`).
  int layOut(const Text& text, const UiElement& element, std::vector<std::string_view>& lines,
             std::string& shortened) const;
  /// An opaque band across the picture (the HUD's, the deck's): the pixels
  /// of the elements that lie wholly on it and look as they did, kept. Only
  /// the interface draws there, so a frame puts them back and draws only
  /// the others, in order. An element is kept only when nothing drawn live
  /// before it reaches its rows: elements that do not overlap may be drawn
  /// in either order.
  struct Band {
    SDL_Rect area{};
    Snapshot kept;
    // the looks of the elements the snapshot holds, and of every element over the band last frame, in order
    std::vector<Look> held, last;
    // this frame: what the snapshot puts back, or what is drawn first and read anew
    bool putBack = false, keepAnew = false;
  };
  /// Sets up the bands for this frame: false when there are none to keep.
  bool planBands();
  /// Marks the elements wholly on the band that look as in `looks` and meet
  /// nothing drawn live before them; `looks` are matched in order, or each
  /// against the element at its place among those over the band
  /// (positional). How many it marked, and whether every one of `looks` was found so.
  std::pair<std::size_t, bool> keptElements(const Band& band, const std::vector<Look>& looks, int mark,
                                            bool positional);
  void drawWithBands();

  void element(const UiElement& element);
  void image(const Image& image, const UiElement& element);
  void text(const Text& text, const UiElement& element);
  void flushOverlaysNotAbove(const Object* object);
  void overlay(const Overlay& overlay);
  void toggleLook(const Toggle& toggle, const RectF& rect);
  void sliderLook(const Slider& slider, const RectF& rect);
  void focusFrame(const FocusNavigator& focus);
  void outlined(const Mesh& windowMesh, SDL_Texture* texture, const Outline* outline, float scale);
  /// A picture at its texture's own size with a radial share of it shown,
  /// as copies of its parts (SDL's software renderer copies the pixels
  /// several times faster than it draws them on textured triangles); false
  /// when the picture is not at that size.
  bool radialCopies(const Mesh& picture, const Affine& toWindow, SDL_Texture* texture, const FillSpec& fill);

  DrawContext& context_;
  Mesh mesh_;
  Mesh filled_;
  Mesh scratch_;
  std::vector<Overlay> overlays_;
  std::vector<CopyPiece> pieces_;
  // the lines of the text being drawn, kept for their room
  std::vector<std::string_view> lines_;
  // the same for a text measured for the bands, which asking where it draws does not change
  mutable std::vector<std::string_view> measured_;
  std::vector<UiElement> elements_;
  std::vector<Look> looks_;
  std::vector<glm::vec2> rows_;
  // per element: the band whose snapshot holds it (0, 1), one drawn first to be kept (2, 3), or -1
  std::vector<int> keptBy_;
  std::vector<glm::vec2> columns_;
  // the boxes (x0, y0, x1, y1) of the elements drawn live so far over a band
  std::vector<glm::vec4> live_;
  Band bands_[2];
  std::vector<char> putBackScratch_;
  SDL_Rect bandsPicture_{};
};

}  // namespace engine
