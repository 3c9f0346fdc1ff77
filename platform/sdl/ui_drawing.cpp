/*
 * Draws the visible UI of a world each frame, in the order the UI walk gives its elements, with
 * the focus frame last. Elements over the bands above and below the open area may come from
 * snapshots: planBands() compares their looks with earlier ones and marks them, and
 * drawWithBands() puts back or takes the snapshots before it draws the rest. Otherwise the
 * elements are simply drawn in turn. The built-in looks of toggles and sliders wait on a stack
 * until the children of their control are drawn. The mesh and line buffers are members reused from
 * call to call, so each user clears or refills them first.
 */
#include "platform/sdl/ui_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "platform/sdl/colours.h"
#include "platform/sdl/fill_region.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_library.h"
#include "platform/sdl/radial_share.h"
#include "platform/sdl/text_cache.h"

namespace engine {

namespace {

constexpr float kPressedShrink = 0.04f;
const glm::vec4 kSwitchOn = rgb(0x4cc26b);
const glm::vec4 kSwitchOff = rgb(0x8c9199);
const glm::vec4 kSliderFill = rgb(0x43a0f5);
const glm::vec4 kTick = rgb(0x2e7d32);
// the keyboard and pad focus: a bright frame with a dark rim, seen on light and dark buttons alike
const glm::vec4 kFocusFrame = rgb(0xffd54f);
const glm::vec4 kFocusRim = grey(0.1f, 0.8f);
constexpr float kFocusFrameWidth = 8.0f;  // reference units
constexpr float kFocusFrameGap = 6.0f;    // between the control and the frame, reference units
// window pixels an element's drawing may reach past its rows, rounded to whole pixels
constexpr float kRoundingReach = 1.0f;

// An element without a canvas counts as scale 1, so its sizes in reference units are taken as
// window pixels.
float canvasScale(const UiElement& element) { return element.canvas ? element.canvas->mapping().scale : 1.0f; }

// An object counts as above itself, as the walk starts at the object and not at its parent.
// flushOverlaysNotAbove() relies on this to hold a look back while its own object is still being
// drawn.
bool isAbove(const Object* ancestor, const Object* object) {
  for (const Object* at = object; at; at = at->parent())
    if (at == ancestor) return true;
  return false;
}

// A disabled control goes 70% of the way to its grey, with its alpha kept: pure red has luminance
// 0.3 and ends at (0.51, 0.21, 0.21).
glm::vec4 lookOf(const Selectable& control, glm::vec4 color) {
  color *= control.stateColor();
  if (control.visualState() == VisualState::Disabled) {
    const float luminance = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
    color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(luminance), 0.7f), color.a);
  }
  return color;
}

// The fraction is taken off the whole side, half at either end, so the centre stays put: 100 by 50
// shrunk by 0.04 becomes 96 by 48, moved in by (2, 1).
RectF shrunk(const RectF& rect, float fraction) {
  const glm::vec2 inset = rect.size * (0.5f * fraction);
  return {rect.position + inset, rect.size - 2.0f * inset};
}

}  // namespace

// The elements are gathered into a list first because planning the bands goes over them several
// times before anything is drawn.
void UiDrawing::draw(World& world) {
  overlays_.clear();
  UiSystem& ui = UiSystem::of(world);
  elements_.clear();
  ui.forEachVisible([this](const UiElement& e) { elements_.push_back(e); });
  if (planBands()) {
    drawWithBands();
  } else {
    for (const UiElement& e : elements_) element(e);
  }
  // With no object to be above, the flush stops at nothing and draws every look still waiting.
  flushOverlaysNotAbove(nullptr);
  focusFrame(ui.focus());
}

// Floats are compared exactly, so the slightest move or fade counts as a change and the element is
// drawn again. Whatever alters an element's pixels has to be both filled in by lookFor() and
// compared here; a property missed in either place would leave an old picture showing from a
// snapshot.
bool UiDrawing::same(const Look& a, const Look& b) {
  return a.graphic == b.graphic && a.rect.position == b.rect.position && a.rect.size == b.rect.size &&
         a.scale == b.scale && a.canvasScale == b.canvasScale && a.color == b.color && a.stateColor == b.stateColor &&
         a.visualState == b.visualState && a.outlined == b.outlined && a.outlineColor == b.outlineColor &&
         a.outlineDistance == b.outlineDistance && a.words == b.words && a.fill[0] == b.fill[0] &&
         a.fill[1] == b.fill[1] && a.fill[2] == b.fill[2] && a.fillAmount == b.fillAmount && a.fontSize == b.fontSize &&
         a.minFontSize == b.minFontSize && a.align[0] == b.align[0] && a.align[1] == b.align[1] && a.bold == b.bold &&
         a.shrink == b.shrink && a.shorten == b.shorten && a.lineSpacing == b.lineSpacing;
}

// Looks are reused from frame to frame and may have described another kind of element. So the text
// branch also sets the fill fields and the image branch the text fields: a leftover value would
// make two equal looks differ.
void UiDrawing::lookFor(const UiElement& element, Look& look) const {
  look.graphic = element.graphic;
  look.rect = element.screenRect;
  look.scale = element.scale;
  look.canvasScale = canvasScale(element);
  look.color = element.graphic->color();
  look.outlined = element.outline != nullptr;
  look.outlineColor = element.outline ? element.outline->effectColor() : glm::vec4(0.0f);
  look.outlineDistance = element.outline ? element.outline->effectDistance() : glm::vec2(0.0f);
  if (const auto* control = element.object->getComponent<Selectable>()) {
    look.stateColor = control->stateColor();
    // Shifted by one so that 0 is left to mean an element with no Selectable.
    look.visualState = static_cast<int>(control->visualState()) + 1;
  } else {
    look.stateColor = glm::vec4(1.0f);
    look.visualState = 0;
  }
  if (element.kind == GraphicKind::Text) {
    const auto& text = static_cast<const Text&>(*element.graphic);
    look.words = text.text();
    look.fontSize = text.fontSize();
    look.minFontSize = text.minFontSize();
    look.align[0] = static_cast<int>(text.horizontalAlign());
    look.align[1] = static_cast<int>(text.verticalAlign());
    look.bold = text.bold();
    look.shrink = text.shrinkToFit();
    look.shorten = text.shortenNumbers();
    look.lineSpacing = text.lineSpacing();
    look.fill[0] = look.fill[1] = look.fill[2] = 0;
    look.fillAmount = 1.0f;
  } else {
    const auto& image = static_cast<const Image&>(*element.graphic);
    look.words = image.picture();
    look.fill[0] = static_cast<int>(image.fillMethod());
    look.fill[1] = static_cast<int>(image.fillOrigin());
    look.fill[2] = image.fillClockwise() ? 1 : 0;
    look.fillAmount = image.fillAmount();
    look.fontSize = look.minFontSize = look.align[0] = look.align[1] = 0;
    look.bold = look.shrink = look.shorten = false;
    look.lineSpacing = 1.0f;
  }
}

// Gives the top (x) and bottom (y) window rows the drawing may reach. UI rects grow upwards and
// window rows downwards, so the top row comes from the rect's upper edge. The answer may be too
// wide but must not be too narrow, or an element could be kept in a band it draws out of, or under
// one it overlaps.
glm::vec2 UiDrawing::rowsOf(const UiElement& element) const {
  const RectF& rect = element.screenRect;
  const float top = context_.letterbox.toWindow(rect.position + glm::vec2(0.0f, rect.size.y)).y;
  // a pressed control sinks inside its rect; pixels are cut to whole ones inside it
  float reach = 0.0f;
  if (element.outline) reach += std::abs(element.outline->effectDistance().y) * canvasScale(element) + 1.0f;
  if (element.kind == GraphicKind::Text) {
    // the block of lines as text() places it, at the size before any shrinking (the tallest it can be)
    const auto& text = static_cast<const Text&>(*element.graphic);
    const int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * canvasScale(element)));
    const float line =
        static_cast<float>(context_.texts.lineHeight(std::max(1, pixels), text.bold())) * std::abs(element.scale.y);
    // The last line adds its height without the spacing, as in text(): three lines of 20 pixels at
    // spacing 1.5 make 20 * 1.5 * 2 + 20 = 80. Middle and bottom alignment can put a block taller
    // than its rect above the rect's top, hence the min and max below.
    const float block = line * text.lineSpacing() * static_cast<float>(std::max(0, text.lineCount() - 1)) + line;
    float from = top;
    if (text.verticalAlign() == VerticalAlign::Middle) from = top + 0.5f * (rect.size.y - block);
    if (text.verticalAlign() == VerticalAlign::Bottom) from = top + rect.size.y - block;
    const float upTo = text.verticalAlign() == VerticalAlign::Top ? from + block : top + rect.size.y;
    // a line's texture may be a row taller than the line at either edge; it and its rim stretch with the text
    const float past = (reach + 1.0f) * std::max(1.0f, std::abs(element.scale.y));
    // a shrunk block lies within the tallest one about the same line: middle, top or bottom
    return {std::min(from, top) - past, std::max(upTo, from + block) + past};
  }
  return {top - reach, top + rect.size.y + reach};
}

// Gives the left (x) and right (y) window columns. The reach starts at one pixel here, which is
// why keptElements() adds its rounding allowance to the rows alone.
glm::vec2 UiDrawing::columnsOf(const UiElement& element) const {
  const RectF& rect = element.screenRect;
  const float left = context_.letterbox.toWindow(rect.position).x;
  float reach = 1.0f;
  if (element.outline) reach += std::abs(element.outline->effectDistance().x) * canvasScale(element) + 1.0f;
  // a text's rim stretches with it
  if (element.kind == GraphicKind::Text) reach *= std::max(1.0f, std::abs(element.scale.x));
  // a text may run past its rect on either side: one not shrunk to fit, or one too wide even at its least size
  if (element.kind == GraphicKind::Text && !staysAcrossItsRect(static_cast<const Text&>(*element.graphic), element))
    return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
  return {left - reach, left + rect.size.x + reach};
}

// Measures the lines at the size they would be drawn, against the box before the object's own
// scale: a rect 200 wide at scale 2 leaves 100 for the line. A zero scale does not reach the
// division, as layOut() has returned 0 by then.
bool UiDrawing::staysAcrossItsRect(const Text& text, const UiElement& element) const {
  if (!text.shrinkToFit()) return false;
  std::string shortened;
  // The lines in measured_ may point into the local string, so they are good only until this
  // function returns.
  const int pixels = layOut(text, element, measured_, shortened);
  if (pixels <= 0) return true;  // not drawn
  const float box = element.screenRect.size.x / std::abs(element.scale.x);
  for (std::string_view line : measured_)
    if (static_cast<float>(context_.texts.lineWidth(line, pixels, text.bold())) > box) return false;
  return true;
}

// Splits the text into lines and returns their font size in window pixels, or 0 when there is
// nothing to draw; on 0 the lines are left as they were and must not be used. The lines are views
// into the text's own string or into shortened, so both must outlive them. Measuring and drawing
// both go through here, which keeps the planned columns in step with what is drawn.
int UiDrawing::layOut(const Text& text, const UiElement& element, std::vector<std::string_view>& lines,
                      std::string& shortened) const {
  const float scale = canvasScale(element);
  int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
  // The object's own scale (a panel closed at scale 0, a title popping in)
  // stretches the lines as drawn; they are made at the unscaled size, so an
  // animated scale makes no new textures.
  const glm::vec2 stretch = glm::abs(element.scale);
  if (pixels <= 0 || text.text().empty() || stretch.x <= 0.0f || stretch.y <= 0.0f) return 0;
  TextCache& texts = context_.texts;

  lines.clear();
  std::string_view rest = text.text();
  // The rest after the last break is a line too, even when empty: "a\n" gives "a" and "", so there
  // is at least one line and lines.size() - 1 cannot wrap below zero.
  for (std::size_t cut; (cut = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(cut + 1))
    lines.push_back(rest.substr(0, cut));
  lines.push_back(rest);

  if (text.shrinkToFit()) {
    const int least = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.minFontSize()) * scale)));
    const glm::vec2 box = element.screenRect.size / stretch;
    // Holds the lines by reference, so after they are replaced by the short number the same
    // function measures that instead.
    auto blockAt = [&](int size) {
      int widest = 0;
      for (std::string_view line : lines) widest = std::max(widest, texts.lineWidth(line, size, text.bold()));
      const float height = static_cast<float>(texts.lineHeight(size, text.bold()));
      return glm::vec2(static_cast<float>(widest),
                       height * text.lineSpacing() * static_cast<float>(lines.size() - 1) + height);
    };
    const int full = pixels;
    pixels = fittedPixelSize(full, least, box, blockAt);
    // The number is shortened only if it is still too wide at the size just found. The search then
    // starts again from the full size, as the shorter line may fit at a larger one than the long
    // line did. An empty answer from shortNumber() leaves the lines alone.
    if (text.shortenNumbers() && blockAt(pixels).x > box.x && !(shortened = shortNumber(text.text())).empty()) {
      lines.assign(1, shortened);
      pixels = fittedPixelSize(full, least, box, blockAt);
    }
  }
  return pixels;
}

// Decides for each band whether its snapshot is put back, taken anew or dropped, and returns
// whether either band uses one. The result is in keptBy_: -1 is drawn live, 0 or 1 comes from that
// band's snapshot, and 2 or 3 is drawn first and read into the snapshot of band 0 or 1. When it
// returns false, draw() ignores the marks and draws the whole list.
bool UiDrawing::planBands() {
  const SDL_Rect picture = context_.pictureArea();
  bool keepable = context_.painter.canKeep() && context_.openArea;
  // a toggle's or a slider's look goes over its children later: not worth following
  for (std::size_t i = 0; keepable && i < elements_.size(); ++i)
    keepable = !elements_[i].object->getComponent<Toggle>() && !elements_[i].object->getComponent<Slider>();
  if (!keepable || !SDL_RectEquals(&picture, &bandsPicture_)) {
    // nothing kept holds for another size of picture, nor after a frame not followed
    for (Band& band : bands_) {
      band.kept.forget();
      band.last.clear();
    }
    bandsPicture_ = picture;
  }
  if (!keepable) return false;
  const SDL_Rect& open = *context_.openArea;
  // The two strips the open area leaves: in a picture of rows 0 to 1080 with an open area from
  // 200, 700 high, the top band is rows 0 to 200 and the bottom one starts at 900 and is 180 high.
  // Both span the full width.
  const SDL_Rect areas[2] = {{picture.x, picture.y, picture.w, open.y - picture.y},
                             {picture.x, open.y + open.h, picture.w, picture.y + picture.h - open.y - open.h}};
  // Grown but not cut back, so the looks past the end keep their strings' memory for a frame with
  // more elements. Loops must therefore go by elements_.size().
  if (looks_.size() < elements_.size()) looks_.resize(elements_.size());
  rows_.resize(elements_.size());
  columns_.resize(elements_.size());
  keptBy_.assign(elements_.size(), -1);
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    lookFor(elements_[i], looks_[i]);
    rows_[i] = rowsOf(elements_[i]);
    columns_[i] = columnsOf(elements_[i]);
  }
  bool any = false;
  for (int b = 0; b < 2; ++b) {
    Band& band = bands_[b];
    // A snapshot fits one exact place and size, so a band that moved or changed height starts
    // over; with no last frame to compare with, it cannot be kept before the next one.
    if (!SDL_RectEquals(&band.area, &areas[b])) {
      band.kept.forget();
      band.last.clear();
    }
    band.area = areas[b];
    band.putBack = band.keepAnew = false;
    if (band.area.h <= 0) continue;
    // what the snapshot holds, if all of it still shows as it was
    const auto [held, whole] = keptElements(band, band.held, b, false);
    // what could be kept from this frame on: what looks as it did last frame
    for (int& by : keptBy_)
      if (by == b) by = -1;
    // The marks of the first test were cleared just above, because keptElements() passes over an
    // element already marked and both counts must start level. Marks of the other band stay.
    const auto stable = keptElements(band, band.last, 2 + b, true).first;
    // The old snapshot stays only while nothing more could be had from a new one: with 5 elements
    // held and 7 now unchanged since the last frame, it is taken anew with 7. If some of the 5
    // have changed, whole is false and the ones still stable are kept anew.
    if (band.kept.holds() && whole && held > 0 && stable <= held) {
      for (int& by : keptBy_)
        if (by == 2 + b) by = -1;
      // Run a second time for its marks alone, which were cleared before the stable elements were
      // counted.
      keptElements(band, band.held, b, false);
      band.putBack = true;
    } else if (stable > 0) {
      band.keepAnew = true;
    } else {
      for (int& by : keptBy_)
        if (by == 2 + b) by = -1;
      band.kept.forget();
    }
    // every element over the band, for the next frame
    const float top = static_cast<float>(band.area.y), bottom = top + static_cast<float>(band.area.h);
    std::size_t count = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i)
      if (rows_[i].y > top && rows_[i].x < bottom) {
        // in place: a look's words keep their room from frame to frame
        if (count == band.last.size()) band.last.emplace_back();
        // Elements that only partly overlap the band are stored as well, by the same row test as
        // in keptElements(). The two tests must agree, since the next frame pairs elements with
        // these looks by position.
        band.last[count++] = looks_[i];
      }
    band.last.resize(count);
    any = any || band.putBack || band.keepAnew;
  }
  return any;
}

// Marks the elements that can be drawn ahead of the live ones without changing the picture, and
// returns their number and whether every look was found. An element qualifies if it lies inside
// the band, looks as it did, and meets no live element earlier in the order: that one belongs
// underneath, yet would now be drawn on top. A live element later in the order may overlap it
// freely.
std::pair<std::size_t, bool> UiDrawing::keptElements(const Band& band, const std::vector<Look>& looks, int mark,
                                                     bool positional) {
  const float top = static_cast<float>(band.area.y), bottom = top + static_cast<float>(band.area.h);
  live_.clear();
  std::size_t next = 0, marked = 0, over = 0;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const glm::vec2 rows = rows_[i];
    if (rows.y <= top || rows.x >= bottom) continue;  // not over the band
    // past the picture's edge nothing is drawn: the top band reaches up, the bottom one down
    const bool inside = (rows.x >= top || &band == &bands_[0]) && (rows.y <= bottom || &band == &bands_[1]);
    const glm::vec2 columns = columns_[i];
    // a pixel's reach: two boxes that round to one pixel overlap
    const bool meetsLive = std::any_of(live_.begin(), live_.end(), [rows, columns](const glm::vec4& box) {
      return rows.y + kRoundingReach > box.y && rows.x - kRoundingReach < box.w && columns.y > box.x &&
             columns.x < box.z;
    });
    // the elements held, in order; or each element against the one at its place in the last frame's
    const std::size_t at = positional ? over++ : next;
    if (inside && !meetsLive && keptBy_[i] < 0 && at < looks.size() && same(looks[at], looks_[i])) {
      keptBy_[i] = mark;
      ++next;
      ++marked;
    } else {
      live_.push_back({columns.x, rows.x, columns.y, rows.y});
    }
  }
  return {marked, positional || next == looks.size()};
}

// Snapshots come first and live elements last, in their usual order, which is sound because
// planBands() kept nothing that has a live element beneath it.
void UiDrawing::drawWithBands() {
  for (int b = 0; b < 2; ++b) {
    Band& band = bands_[b];
    if (band.putBack) {
      context_.painter.putBack(band.kept);
      // the elements put back still ask for their pictures and texts, which are freed when not asked for
      context_.painter.setDry(true);
      for (std::size_t i = 0; i < elements_.size(); ++i)
        if (keptBy_[i] == b) element(elements_[i]);
      context_.painter.setDry(false);
    }
    if (!band.keepAnew) continue;
    // the elements to keep go first (nothing before them reaches them), then the band is read
    std::size_t count = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i)
      if (keptBy_[i] == 2 + b) {
        element(elements_[i]);
        if (count == band.held.size()) band.held.emplace_back();
        band.held[count++] = looks_[i];
      }
    // If the band could not be read, no looks are held, and the next frame's test for held > 0
    // fails instead of putting back a picture that was not taken.
    band.held.resize(context_.painter.keep(band.area, band.kept) ? count : 0);
  }
  for (std::size_t i = 0; i < elements_.size(); ++i)
    if (keptBy_[i] < 0) element(elements_[i]);
}

// Finds the rows of the picture not hidden by plain opaque boxes that span its full width and join
// its top or bottom edge. Boxes are taken in one pass, so one that would join the edge only
// through a later box is passed over; the open area then comes out too large, not too small.
SDL_Rect UiDrawing::openArea(World& world) const {
  // one reference into the walk, so that its function keeps it in place instead of on the heap
  struct Open {
    const Letterbox& letterbox;
    SDL_Rect area;
    int top, bottom;
  } open{context_.letterbox, context_.pictureArea(), 0, 0};
  open.top = open.area.y;
  open.bottom = open.area.y + open.area.h;
  UiSystem::of(world).forEachVisible([&open](const UiElement& e) {
    // A Selectable is left out because image() tints it by its state and shrinks it while pressed,
    // so its colour and rect do not tell what it covers.
    if (e.kind != GraphicKind::Image || e.object->getComponent<Selectable>()) return;
    const auto& box = static_cast<const Image&>(*e.graphic);
    const bool showsAll = box.fillMethod() == FillMethod::None || box.fillAmount() >= 1.0f;
    if (!box.picture().empty() || !showsAll || toSdlColor(box.color()).a != SDL_ALPHA_OPAQUE) return;
    const RectF& rect = e.screenRect;
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    // the pixels its fill replaces (as Painter fills a box)
    const glm::vec2 lo = open.letterbox.toWindow(rect.position + glm::vec2(0.0f, rect.size.y));
    const glm::vec2 hi = lo + rect.size;
    const int x0 = static_cast<int>(lo.x), x1 = static_cast<int>(hi.x);
    const int y0 = static_cast<int>(lo.y), y1 = static_cast<int>(hi.y);
    if (x0 > open.area.x || x1 < open.area.x + open.area.w) return;
    // Boxes add up from the edge inwards: one over rows 0 to 120 moves the top to 120, and one
    // over 100 to 200 then touches it and moves it to 200.
    if (y0 <= open.top) open.top = std::max(open.top, y1);
    if (y1 >= open.bottom) open.bottom = std::min(open.bottom, y0);
  });
  // A box over the whole picture moves the top to the lower edge and the bottom to the upper one,
  // a negative height that is cut to 0.
  return {open.area.x, open.top, open.area.w, std::max(0, open.bottom - open.top)};
}

// The frame is built around the focused rect with the rect's lower left corner as origin, then
// flipped into the window. At scale 1 the bright frame is 8 wide and runs from 14 to 6 units
// outside the control; the rim adds 2 on either side, and does not go below one pixel on small
// canvases.
void UiDrawing::focusFrame(const FocusNavigator& focus) {
  const std::optional<RectF> rect = focus.focusRect();
  if (!rect) return;
  const UiRect* own = focus.focused()->getComponent<UiRect>();
  const float scale = own && own->canvas() ? own->canvas()->mapping().scale : 1.0f;
  const float width = kFocusFrameWidth * scale;
  const float rim = std::max(1.0f, 0.25f * width);
  const glm::vec2 lo = glm::vec2(-kFocusFrameGap * scale - width);
  const glm::vec2 hi = rect->size - lo;
  mesh_.clear();
  // The side strips stop short of the top and bottom ones. The rim colour is partly see-through,
  // so strips overlapping at the corners would show darker there.
  const auto frame = [&](glm::vec2 outerLo, glm::vec2 outerHi, float thickness, const glm::vec4& color) {
    mesh_.rect(outerLo, {outerHi.x, outerLo.y + thickness}, color);
    mesh_.rect({outerLo.x, outerHi.y - thickness}, outerHi, color);
    mesh_.rect({outerLo.x, outerLo.y + thickness}, {outerLo.x + thickness, outerHi.y - thickness}, color);
    mesh_.rect({outerHi.x - thickness, outerLo.y + thickness}, {outerHi.x, outerHi.y - thickness}, color);
  };
  // The rim is a wider frame, and the bright one drawn over its middle leaves a dark edge inside
  // and out.
  frame(lo - rim, hi + rim, width + 2.0f * rim, kFocusRim);
  frame(lo, hi, width, kFocusFrame);
  mesh_.transform({context_.letterbox.toWindow(rect->position), {1.0f, 0.0f}, {0.0f, -1.0f}});
  context_.painter.draw(mesh_);
}

// Waiting looks form a stack with the innermost control on top. Those whose control does not
// contain the coming object are finished and drawn, innermost first; the first that does contain
// it ends the loop, since the ones below wait for it too. A look whose owner is gone is taken off
// as well, and overlay() draws nothing for it.
void UiDrawing::flushOverlaysNotAbove(const Object* object) {
  while (!overlays_.empty()) {
    const Object* owner = overlays_.back().owner.get();
    if (owner && object && isAbove(owner, object)) return;
    // Copied, because pop_back() destroys the entry that back() refers to.
    const Overlay top = overlays_.back();
    overlays_.pop_back();
    overlay(top);
  }
}

void UiDrawing::element(const UiElement& element) {
  // Done before the element itself, so the look of a control just left goes under whatever follows
  // it.
  flushOverlaysNotAbove(element.object);
  if (element.kind == GraphicKind::Text) {
    text(static_cast<const Text&>(*element.graphic), element);
    return;
  }
  const auto& picture = static_cast<const Image&>(*element.graphic);
  image(picture, element);
  // the control's own look goes over its first image, once its children are drawn
  if (element.object->getComponent<Image>() == &picture &&
      (element.object->getComponent<Toggle>() || element.object->getComponent<Slider>()))
    overlays_.push_back({element.object->ref(), element.screenRect});
}

// The rim is the same shape drawn four times, moved out to the diagonals, with the real mesh on
// top. A distance of (2, 2) at scale 1.5 gives offsets of 3 pixels each way.
void UiDrawing::outlined(const Mesh& windowMesh, SDL_Texture* texture, const Outline* outline, float scale) {
  if (outline && outline->effectColor().a > 0.0f) {
    // a picture's outline is its shape in white, tinted: its own colours would darken the rim
    SDL_Texture* shape = texture ? context_.pictures.silhouette(texture) : nullptr;
    const glm::vec2 d = glm::abs(outline->effectDistance()) * scale;
    for (const glm::vec2 offset :
         {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)}) {
      scratch_.clear();
      // Copied afresh for each corner, as the recolouring and the shift change scratch_ itself;
      // shifts would otherwise add up.
      scratch_.append(windowMesh);
      scratch_.silhouette(outline->effectColor());
      scratch_.translate(offset);
      context_.painter.draw(scratch_, shape);
    }
  }
  context_.painter.draw(windowMesh, texture);
}

void UiDrawing::image(const Image& image, const UiElement& element) {
  RectF rect = element.screenRect;
  glm::vec4 color = image.color();
  if (const auto* control = element.object->getComponent<Selectable>()) {
    color = lookOf(*control, color);
    if (control->visualState() == VisualState::Pressed) rect = shrunk(rect, kPressedShrink);
  }
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  // A see-through image still goes on when it has an outline, which outlined() draws by its own
  // alpha.
  if (color.a <= 0.0f && !element.outline) return;
  mesh_.clear();
  SDL_Texture* texture = nullptr;
  if (image.picture().empty()) {
    mesh_.rect({0.0f, 0.0f}, rect.size, color);
  } else {
    // screen pixels are window pixels
    const PictureBox box{.size = rect.size, .pixelsPerUnit = glm::vec2(1.0f), .patternScale = context_.patternScale()};
    texture = context_.pictures.draw(image.picture(), box, color, mesh_, context_.log);
  }
  const FillSpec fill{image.fillMethod(), image.fillOrigin(), image.fillClockwise(), image.fillAmount()};
  // The mesh is built from the rect's lower left corner with y upwards. The second axis (0, -1)
  // turns it over, so a point at height 30 lands 30 rows above the corner.
  const Affine toWindow{context_.letterbox.toWindow(rect.position), {1.0f, 0.0f}, {0.0f, -1.0f}};
  // The shortcut draws plain copies with no mesh, so an outlined image cannot use it. When it
  // declines, it has drawn nothing and left mesh_ as it was, and the general path goes on from
  // there.
  if (fill.method == FillMethod::Radial && texture && !element.outline && radialCopies(mesh_, toWindow, texture, fill))
    return;
  applyFillInto(mesh_, fill, rect.size, filled_);
  filled_.transform(toWindow);
  outlined(filled_, texture, element.outline, canvasScale(element));
}

// Draws a radial fill as straight copies of texture pieces and returns true, or returns false
// before drawing if the picture does not qualify. It has to be one quad (six vertices) of one
// colour showing the whole texture.
bool UiDrawing::radialCopies(const Mesh& picture, const Affine& toWindow, SDL_Texture* texture, const FillSpec& fill) {
  // only a picture at its texture's own size, within a pixel (as the painter copies one)
  const auto& v = picture.vertices();
  if (v.size() != 6 || v[0].color != v[1].color || v[0].color != v[2].color || v[0].color != v[5].color) return false;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  // Vertex 5 has to carry texture corner (0, 0) and vertex 1 corner (1, 1), as checked next, so
  // their difference in the window is the size the picture is drawn at.
  const glm::vec2 lo = toWindow.apply(v[5].position), size = toWindow.apply(v[1].position) - lo;
  if (v[5].uv != glm::vec2(0.0f) || v[1].uv != glm::vec2(1.0f)) return false;
  const std::optional<SDL_Rect> area = atOwnSize({lo.x, lo.y, size.x, size.y}, {w, h});
  if (!area) return false;
  pieces_.clear();
  radialShare(fill, *area, pieces_);
  context_.painter.copies(texture, pieces_, v[0].color);
  return true;
}

// Places the block of lines by the vertical alignment and each line by the horizontal one. The
// block height is worked out as in rowsOf(); a change to one needs the same change in the other,
// or the planned rows no longer cover the text.
void UiDrawing::text(const Text& text, const UiElement& element) {
  const glm::vec4 color = text.color();
  if (color.a <= 0.0f) return;
  // a short number fits in the few bytes a string keeps without the heap
  std::string shortened;
  // A separate buffer from measured_, so measuring a text does not disturb the lines being drawn.
  std::vector<std::string_view>& lines = lines_;
  const int pixels = layOut(text, element, lines, shortened);
  if (pixels <= 0) return;
  const float scale = canvasScale(element);
  const glm::vec2 stretch = glm::abs(element.scale);
  TextCache& texts = context_.texts;

  const float lineHeight = static_cast<float>(texts.lineHeight(pixels, text.bold())) * stretch.y;
  const float step = lineHeight * text.lineSpacing();
  const float blockHeight = step * static_cast<float>(lines.size() - 1) + lineHeight;
  const RectF& rect = element.screenRect;
  const glm::vec2 topLeft = context_.letterbox.toWindow(rect.position + glm::vec2(0.0f, rect.size.y));
  float y = topLeft.y;
  if (text.verticalAlign() == VerticalAlign::Middle) y += 0.5f * (rect.size.y - blockHeight);
  if (text.verticalAlign() == VerticalAlign::Bottom) y += rect.size.y - blockHeight;

  // the rim goes with the line into one texture, whole pixels out
  const Outline* outline = element.outline;
  const bool rimmed = outline && outline->effectColor().a > 0.0f;
  const glm::ivec2 rim = rimmed ? glm::ivec2(glm::round(glm::abs(outline->effectDistance()) * scale)) : glm::ivec2(0);
  for (std::string_view line : lines) {
    const TextTexture* drawn = rimmed ? texts.outlined(line, pixels, text.bold(), color, outline->effectColor(), rim)
                                      : texts.line(line, pixels, text.bold(), color);
    if (drawn) {
      const glm::vec2 border = glm::vec2(rim) * stretch;
      // The texture holds the rim on both sides, and alignment goes by the text without it: at
      // stretch 1, a texture 106 wide with a rim of 3 is placed as 100 wide and then drawn 3
      // further left. Adding an outline thus does not move the words.
      const glm::vec2 size = glm::vec2(drawn->size - 2 * rim) * stretch;
      float x = topLeft.x;
      if (text.horizontalAlign() == HorizontalAlign::Center) x += 0.5f * (rect.size.x - size.x);
      if (text.horizontalAlign() == HorizontalAlign::Right) x += rect.size.x - size.x;
      const float top = y + 0.5f * (lineHeight - size.y);
      context_.painter.draw(drawn->texture,
                            {x - border.x, top - border.y, size.x + 2.0f * border.x, size.y + 2.0f * border.y},
                            {1.0f, 1.0f, 1.0f, color.a});
    }
    // Taken even when a line gave no texture, so that line still keeps its room.
    y += step;
  }
}

// The look was put off while other elements were drawn, so the owner is looked up again here, and
// nothing is drawn if it is gone, inactive or has its control disabled.
void UiDrawing::overlay(const Overlay& overlay) {
  const Object* owner = overlay.owner.get();
  if (!owner || !owner->activeInHierarchy()) return;
  if (const Toggle* toggle = owner->getComponent<Toggle>(); toggle && toggle->isActiveAndEnabled())
    toggleLook(*toggle, overlay.screenRect);
  if (const Slider* slider = owner->getComponent<Slider>(); slider && slider->isActiveAndEnabled())
    sliderLook(*slider, overlay.screenRect);
}

void UiDrawing::toggleLook(const Toggle& toggle, const RectF& rect) {
  if (toggle.checkmark()) return;  // the scene draws its own
  const float alpha = toggle.visualState() == VisualState::Disabled ? 0.45f : 1.0f;
  const glm::vec2 size = rect.size;
  mesh_.clear();
  // The rect's shape picks the look. At 100 by 40 it is a switch, as 100 is at least 64: a track
  // 88 wide and 25.6 high, with a knob of radius 16.8 that stands out above and below it. The
  // knob's centre sits at x 81.2 when on and 18.8 when off.
  if (size.x >= 1.6f * size.y) {
    // a switch: a pill with a knob at the "on" end
    const float trackHeight = 0.64f * size.y;
    const float trackWidth = std::min(size.x, 2.2f * size.y);
    const glm::vec2 centre = size * 0.5f;
    const glm::vec2 half(0.5f * trackWidth, 0.5f * trackHeight);
    glm::vec4 track = toggle.isOn() ? kSwitchOn : kSwitchOff;
    track.a *= alpha;
    mesh_.roundedRect(centre - half, centre + half, half.y, track);
    const float knob = 0.42f * size.y;
    const float knobX = toggle.isOn() ? centre.x + half.x - half.y : centre.x - half.x + half.y;
    // Drawn first and slightly lower, as y still points up here, so a sliver shows beneath the
    // knob as its shadow.
    mesh_.circle({knobX, centre.y - 0.06f * knob}, knob, grey(0.0f, 0.25f * alpha));
    mesh_.circle({knobX, centre.y}, knob, grey(1.0f, alpha));
  } else {
    // a tick box
    const float side = 0.8f * std::min(size.x, size.y);
    const glm::vec2 lo = (size - glm::vec2(side)) * 0.5f;
    mesh_.roundedRect(lo, lo + glm::vec2(side), 0.18f * side, grey(0.35f, alpha));
    // A lighter square set in by 8% of the side, which leaves the darker one beneath as a border.
    mesh_.roundedRect(lo + 0.08f * side, lo + 0.92f * side, 0.12f * side, grey(0.98f, alpha));
    if (toggle.isOn()) {
      glm::vec4 tick = kTick;
      tick.a *= alpha;
      // Takes points as shares of the box from its lower left corner. The second stroke starts at
      // 0.38, a little left of where the first ends at 0.42, so the two overlap in the tick's
      // corner.
      const auto at = [&](float u, float v) { return lo + glm::vec2(u, v) * side; };
      mesh_.line(at(0.2f, 0.52f), at(0.42f, 0.28f), 0.14f * side, tick);
      mesh_.line(at(0.38f, 0.28f), at(0.8f, 0.74f), 0.14f * side, tick);
    }
  }
  mesh_.transform({context_.letterbox.toWindow(rect.position), {1.0f, 0.0f}, {0.0f, -1.0f}});
  context_.painter.draw(mesh_);
}

// The bar is drawn only when the slider has no fill of its own, but the knob is drawn either way.
// The knob's centre runs over the full width, so at either end half of it hangs outside the rect:
// at 0.25 on a rect 200 wide it is at 50.
void UiDrawing::sliderLook(const Slider& slider, const RectF& rect) {
  const VisualState state = slider.visualState();
  const float alpha = state == VisualState::Disabled ? 0.45f : 1.0f;
  const float t = slider.normalizedValue();
  const glm::vec2 size = rect.size;
  const float knobX = t * size.x;
  mesh_.clear();
  if (!slider.fill()) {
    glm::vec4 fill = state == VisualState::Disabled ? kSwitchOff : kSliderFill;
    fill.a *= alpha;
    const float half = 0.2f * size.y;
    // At value 0 the bar would have no width to round, so it is left out.
    if (knobX > 0.0f) mesh_.roundedRect({0.0f, 0.5f * size.y - half}, {knobX, 0.5f * size.y + half}, half, fill);
  }
  const float radius = (state == VisualState::Pressed ? 0.56f : 0.5f) * size.y;
  mesh_.circle({knobX, 0.5f * size.y - 0.08f * radius}, radius, grey(0.0f, 0.25f * alpha));
  mesh_.circle({knobX, 0.5f * size.y}, radius, grey(0.4f, alpha));
  // The white disc covers 84% of the grey one's radius and leaves the rest as a ring. On a slider
  // 40 high the grey radius is 20, or 22.4 while pressed.
  mesh_.circle({knobX, 0.5f * size.y}, 0.84f * radius, grey(1.0f, alpha));
  mesh_.transform({context_.letterbox.toWindow(rect.position), {1.0f, 0.0f}, {0.0f, -1.0f}});
  context_.painter.draw(mesh_);
}

}  // namespace engine
