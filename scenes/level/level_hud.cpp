#include "scenes/level/level_hud.h"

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
constexpr glm::vec2 kFloorBadgeSize{220, 120};
constexpr glm::vec2 kFloorBadgeOffset{40, -40};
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

HudObjects buildLevelHud(engine::World& world) {
  HudObjects hud;
  engine::Object& canvas = world.createObject("LevelCanvas");
  canvas.addComponent<engine::Canvas>();
  hud.canvas = &canvas;
  buildBands(world, canvas);

  engine::Object& badge = engine::createUiObject(world, "FloorBadge", &canvas,
                                                 engine::UiRectDef::pinned({0, 1}, kFloorBadgeSize, kFloorBadgeOffset));
  badge.addComponent<engine::Image>(
      engine::ImageDef{.picture = "panel", .color = palette::kPanel, .raycastTarget = false});
  engine::Object& floorText = engine::createUiObject(world, "FloorNumber", &badge, engine::UiRectDef::fill());
  floorText.addComponent<engine::Text>(
      engine::TextDef{.text = "1", .fontSize = 72, .color = palette::kAccent, .bold = true});
  floorText.addComponent<engine::Animator>(pulse("floorText"));
  hud.floorText = &floorText;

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
