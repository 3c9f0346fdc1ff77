#include "scenes/level/level_hud.h"

#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/common/palette.h"

namespace scenes::level {

namespace {

// Layout in reference pixels of the 1080 x 1920 screen.
constexpr glm::vec2 kFloorBadgeSize{220, 120};
constexpr glm::vec2 kFloorBadgeOffset{40, -40};
// Narrower than the screen by more than the banner's pop (1.1): the longest
// names shrink to this width and stay whole at the peak of the pop.
constexpr glm::vec2 kBannerSize{960, 140};
constexpr float kBannerDropFromTop = 260;
constexpr glm::vec2 kRingSize{170, 170};
constexpr float kRingLift = 70;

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

}  // namespace

HudObjects buildLevelHud(engine::World& world) {
  HudObjects hud;
  engine::Object& canvas = world.createObject("LevelCanvas");
  canvas.addComponent<engine::Canvas>();
  hud.canvas = &canvas;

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
  return hud;
}

}  // namespace scenes::level
