#pragma once

#include <string_view>
#include <vector>

#include "engine/core/life.h"
#include "engine/ui/rect.h"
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
};

}  // namespace engine
