#include "scenes/level/level_hud.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/common/palette.h"
#include "scenes/level/level_screen.h"

namespace scenes::level {

namespace {

// Layout in reference pixels of the 1080 x 1920 screen.
/// The floor number and, beside it, the level's: each under a small caption.
constexpr glm::vec2 kFloorBadgeSize{330, 120};
constexpr glm::vec2 kFloorBadgeOffset{40, -40};
/// The floor's half of the badge is the wider: its number is the one that changes.
constexpr float kFloorColumnWidth = 180;
constexpr float kBadgeInset = 10;
constexpr float kCaptionHeight = 34;
/// The captions and the numbers under them just fill the badge's height.
constexpr float kBadgeRim = 1;
constexpr int kCaptionFont = 28;
constexpr int kFloorFont = 72;
constexpr int kLevelFont = 56;
constexpr glm::vec4 kCaptionColor = rgb(190, 190, 215);
// Narrower than the screen by more than the banner's pop (1.1): the longest
// names shrink to this width and stay whole at the peak of the pop.
constexpr glm::vec2 kBannerSize{960, 140};
/// Just under the HUD band, over the floors still to come: the floor in play
/// stays in sight while a name shows.
constexpr float kBannerDropFromTop = kHudBandHeight + 30;
constexpr glm::vec2 kRingSize{170, 170};
constexpr float kRingLift = 70;
/// The disc's name, in its middle, readable over every laser colour.
constexpr int kRingLabelFont = 46;
/// The empty disc under the fill, dim enough that a full disc stands out.
constexpr glm::vec4 kRingTrack = rgb(44, 48, 78);
constexpr glm::vec4 kRingLabelShadow = rgb(0, 0, 0, 220);
/// Both bands: darker than the sky, so the tower's top and foot read against them.
constexpr glm::vec4 kBandColor = rgb(16, 18, 36);
/// A thin line where a band meets the tower.
constexpr float kBandEdge = 6;
constexpr glm::vec4 kBandEdgeColor = rgb(74, 62, 88);

engine::AnimatorDef pulse(const char* trigger) {
  engine::AnimatorDef def;
  def.state("Rest").clip(engine::ClipDef{}.scale({{0, {1, 1, 1}}}));
  def.state("Pulse").clip(engine::ClipDef{}.scale({{0, {1, 1, 1}}, {0.12f, {1.35f, 1.35f, 1}}, {0.35f, {1, 1, 1}}}));
  def.transition("Rest", "Pulse").onTrigger(trigger);
  def.transitionFromAny("Pulse").onTrigger(trigger);
  def.transition("Pulse", "Rest").onClipEnd();
  return def;
}

engine::AnimatorDef banner() {
  // Hidden until a kill: the name pops in, holds, and fades away.
  engine::AnimatorDef def;
  def.state("Hidden").clip(engine::ClipDef{}.alpha({{0, 0.0f}}));
  def.state("Show").clip(engine::ClipDef{}
                             .alpha({{0, 1.0f}, {1.0f, 1.0f}, {1.4f, 0.0f}})
                             .scale({{0, {0.6f, 0.6f, 1}}, {0.15f, {1.1f, 1.1f, 1}}, {0.3f, {1, 1, 1}}}));
  def.transition("Hidden", "Show").onTrigger("displayKillStreak");
  def.transition("Show", "Hidden").onClipEnd();
  return def;
}

void buildBand(engine::World& world, engine::Object& canvas, const char* name, const engine::UiRectDef& rect,
               const engine::UiRectDef& edge) {
  engine::Object& band = engine::createUiObject(world, name, &canvas, rect);
  band.addComponent<engine::Image>(engine::ImageDef{.color = kBandColor, .raycastTarget = false});
  engine::Object& line = engine::createUiObject(world, "Edge", &band, edge);
  line.addComponent<engine::Image>(engine::ImageDef{.color = kBandEdgeColor, .raycastTarget = false});
}

/// The two opaque bands, first on the canvas so everything else draws over them.
void buildBands(engine::World& world, engine::Object& canvas) {
  const float height = engine::kReferenceResolution.y;
  buildBand(world, canvas, "HudBand", engine::UiRectDef::fill(0, kHudBandBottom, 0, 0),
            engine::UiRectDef::fill(0, 0, 0, kHudBandHeight - kBandEdge));
  buildBand(world, canvas, "FiringDeck", engine::UiRectDef::fill(0, 0, 0, height - kFiringDeckTop),
            engine::UiRectDef::fill(0, kFiringDeckHeight - kBandEdge, 0, 0));
}

}  // namespace

HudObjects buildLevelHud(engine::World& world, int level) {
  HudObjects hud;
  engine::Object& canvas = world.createObject("LevelCanvas");
  canvas.addComponent<engine::Canvas>();
  hud.canvas = &canvas;
  buildBands(world, canvas);

  engine::Object& badge = engine::createUiObject(world, "FloorBadge", &canvas,
                                                 engine::UiRectDef::pinned({0, 1}, kFloorBadgeSize, kFloorBadgeOffset));
  badge.addComponent<engine::Image>(
      engine::ImageDef{.picture = "panel", .color = palette::kPanel, .raycastTarget = false});
  const float levelColumnWidth = kFloorBadgeSize.x - kFloorColumnWidth - 2 * kBadgeInset;
  const float numberHeight = kFloorBadgeSize.y - kCaptionHeight - 2 * kBadgeRim;
  auto caption = [&](const char* name, const char* text, glm::vec2 anchor, float width, float x) {
    engine::Object& object = engine::createUiObject(
        world, name, &badge, engine::UiRectDef::pinned(anchor, {width, kCaptionHeight}, {x, -kBadgeRim}));
    object.addComponent<engine::Text>(engine::TextDef{.text = text, .fontSize = kCaptionFont, .color = kCaptionColor});
  };
  caption("FloorCaption", "FLOOR", {0, 1}, kFloorColumnWidth, kBadgeInset);
  caption("LevelCaption", "LEVEL", {1, 1}, levelColumnWidth, -kBadgeInset);
  // the number pulses about its middle, inside a column pinned to the badge's corner
  engine::Object& floorColumn =
      engine::createUiObject(world, "FloorColumn", &badge,
                             engine::UiRectDef::pinned({0, 0}, {kFloorColumnWidth, numberHeight}, {kBadgeInset, 0}));
  engine::Object& floorText = engine::createUiObject(world, "FloorNumber", &floorColumn, engine::UiRectDef::fill());
  floorText.addComponent<engine::Text>(
      engine::TextDef{.text = "1", .fontSize = kFloorFont, .color = palette::kAccent, .bold = true});
  floorText.addComponent<engine::Animator>(pulse("floorText"));
  hud.floorText = &floorText;
  engine::Object& levelText =
      engine::createUiObject(world, "LevelNumber", &badge,
                             engine::UiRectDef::pinned({1, 0}, {levelColumnWidth, numberHeight}, {-kBadgeInset, 0}));
  levelText.addComponent<engine::Text>(
      engine::TextDef{.text = std::to_string(level), .fontSize = kLevelFont, .color = palette::kText, .bold = true});

  engine::Object& streak = engine::createUiObject(
      world, "KillStreakBanner", &canvas, engine::UiRectDef::pinned({0.5f, 1}, kBannerSize, {0, -kBannerDropFromTop}));
  streak.addComponent<engine::Text>(
      engine::TextDef{.text = "", .fontSize = 84, .color = palette::kAccent, .bold = true, .shrinkToFit = true});
  streak.addComponent<engine::Animator>(banner());
  hud.killStreakText = &streak;

  // An empty disc under the fill, so the button shows while it refills.
  engine::Object& track = engine::createUiObject(world, "FireReadyTrack", &canvas,
                                                 engine::UiRectDef::pinned({0.5f, 0}, kRingSize, {0, kRingLift}));
  track.addComponent<engine::Image>(engine::ImageDef{.picture = "circle", .color = kRingTrack, .raycastTarget = false});
  engine::Object& ring = engine::createUiObject(world, "FireReady", &canvas,
                                                engine::UiRectDef::pinned({0.5f, 0}, kRingSize, {0, kRingLift}));
  ring.setTag("outline");
  ring.addComponent<engine::Image>(engine::ImageDef{.picture = "circle",
                                                    .color = palette::kAccent,
                                                    .fillMethod = engine::FillMethod::Radial,
                                                    .fillOrigin = engine::FillOrigin::Top,
                                                    .fillAmount = 0.0f,
                                                    .raycastTarget = false});
  hud.outline = &ring;
  engine::Object& ringLabel =
      engine::createUiObject(world, "FireReadyLabel", &ring, engine::UiRectDef::fill(12, 0, 12, 0));
  ringLabel.addComponent<engine::Text>(engine::TextDef{
      .text = "FIRE", .fontSize = kRingLabelFont, .color = palette::kText, .bold = true, .shrinkToFit = true});
  ringLabel.addComponent<engine::Outline>(
      engine::OutlineDef{.effectColor = kRingLabelShadow, .effectDistance = {3, -3}});
  return hud;
}

}  // namespace scenes::level
