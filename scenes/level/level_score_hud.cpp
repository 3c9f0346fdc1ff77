#include "scenes/level/level_score_hud.h"

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/results/in_game_challanges.h"
#include "game/results/manager.h"
#include "game/results/platform_appearance.h"
#include "game/results/score_pop_up_txt.h"
#include "game/weapons/streak_masterr.h"
#include "scenes/common/palette.h"
#include "scenes/effects/effect_templates.h"
#include "scenes/level/level_layout.h"

namespace scenes::level {

namespace {

// Layout in reference pixels of the 1080 x 1920 screen, measured from its
// bottom edge. Everything sits in the lowest 340, which shows only ground or
// floors already cleared (the camera keeps the platform near the middle):
// the meter's row on top, the rest beside the fire-readiness ring (x 455 to
// 625, y 70 to 240).
constexpr glm::vec2 kMeterSize{720, 40};
constexpr glm::vec2 kMeterAt{170, 285};  // lower-left corner of the track
constexpr glm::vec2 kStreakNumberSize{120, 90};
constexpr glm::vec2 kLongestSize{270, 50};
// from the track's lower-left corner: under the streak number, left of the ring
constexpr glm::vec2 kLongestOffset{-130, -105};
constexpr glm::vec2 kMultiplySize{150, 96};
constexpr glm::vec2 kMultiplyCentre{985, 305};
constexpr glm::vec2 kPopUpSize{300, 90};
// The pop-ups rise beside the ring on the side of the kill.
constexpr glm::vec2 kLeftPopUp{240, 80};
constexpr glm::vec2 kRightPopUp{840, 80};
constexpr float kPopUpRise = 50;
constexpr float kPopUpSeconds = 1.0f;
// A completed challenge covers the meter's row beside the streak number for
// a moment: it is rare, and anywhere higher it would hide the tower.
constexpr glm::vec2 kChallangeSize{890, 124};
constexpr glm::vec2 kChallangeCentre{615, 300};
constexpr glm::vec2 kChallangeNumberSize{110, 100};
constexpr float kChallangeLabelLeft = 140;  // clear of the number
constexpr float kChallangeSeconds = 3.0f;
// Where the banner's fireworks burst, just over its two ends, relative to the
// middle of the camera's view (which climbs with the platform): 1 scene unit
// is 1920 / 22.8 px.
constexpr glm::vec3 kFireworkLeft{-3.0f, kCameraViewOffset.y - 6.2f, 10.0f};
constexpr glm::vec3 kFireworkRight{4.7f, kCameraViewOffset.y - 6.2f, 10.0f};

constexpr glm::vec4 kCalm = rgb(120, 200, 255);
constexpr glm::vec4 kStage1 = rgb(90, 220, 110);
constexpr glm::vec4 kStage2 = rgb(255, 168, 40);
constexpr glm::vec4 kStage3 = rgb(255, 60, 60);
constexpr glm::vec4 kTrack = rgb(12, 14, 28, 220);
// The glows behind the track in stages 2 and 3: the hotter, the faster.
constexpr glm::vec4 kWarmGlow = rgb(255, 168, 40, 110);
constexpr glm::vec4 kHotGlow = rgb(255, 60, 60, 170);
constexpr float kWarmPulseSeconds = 0.9f;
constexpr float kHotPulseSeconds = 0.35f;

engine::UiRectDef atBottomLeft(glm::vec2 lowerLeft, glm::vec2 size) {
  return engine::UiRectDef::pinned({0, 0}, size, lowerLeft);
}
/// Placed by its centre, so that moving one such object onto another's
/// position centres it there.
engine::UiRectDef centredAt(glm::vec2 centre, glm::vec2 size) {
  return {
      .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0.5f, 0.5f}, .anchoredPosition = centre, .sizeDelta = size};
}

engine::AnimatorDef meterStages() {
  // The stage triggers come every frame while their streak holds, so each
  // stage is a pose (restarting it changes nothing); the glows behind the
  // track carry their own pulse.
  auto pose = [](glm::vec4 fill, glm::vec4 number, bool warm, bool hot) {
    return engine::ClipDef{}
        .color("Fill", {{0, fill}})
        .color("StreakNumber", {{0, number}})
        .shown("GlowWarm", {{0, warm}})
        .shown("GlowHot", {{0, hot}});
  };
  engine::AnimatorDef def;
  def.state("Calm").clip(pose(kCalm, palette::kText, false, false));
  def.state("Stage1").clip(pose(kStage1, kStage1, false, false));
  def.state("Stage2").clip(pose(kStage2, kStage2, true, false));
  def.state("Stage3").clip(pose(kStage3, kStage3, false, true));
  def.transitionFromAny("Stage1").onTrigger("streak1");
  def.transitionFromAny("Stage2").onTrigger("streak2");
  def.transitionFromAny("Stage3").onTrigger("streak3");
  return def;
}

engine::AnimatorDef glowPulse(float seconds, float alpha) {
  engine::AnimatorDef def;
  def.state("Pulse").clip(engine::ClipDef{}
                              .alpha({{0, alpha * 0.3f}, {seconds / 2, alpha}, {seconds, alpha * 0.3f}})
                              .scale({{0, {1, 1, 1}}, {seconds / 2, {1.04f, 1.5f, 1}}, {seconds, {1, 1, 1}}})
                              .loop());
  return def;
}

void addGlow(engine::World& world, engine::Object& meter, const char* name, glm::vec4 color, float seconds) {
  engine::Object& glow = engine::createUiObject(world, name, &meter, engine::UiRectDef::fill(-14, -14, -14, -14));
  glow.addComponent<engine::Image>(engine::ImageDef{.color = color, .raycastTarget = false});
  glow.addComponent<engine::Animator>(glowPulse(seconds, color.a));
  glow.setActive(false);
}

void buildStreakMeter(engine::World& world, engine::Object& canvas) {
  engine::Object& meter = engine::createUiObject(world, "StreakMaster", &canvas, atBottomLeft(kMeterAt, kMeterSize));
  // the glows first: they are drawn behind the track
  addGlow(world, meter, "GlowWarm", kWarmGlow, kWarmPulseSeconds);
  addGlow(world, meter, "GlowHot", kHotGlow, kHotPulseSeconds);
  // The track is a child, so the numbers beside the meter are not texts
  // hanging off a drawn box.
  engine::Object& track = engine::createUiObject(world, "Track", &meter, engine::UiRectDef::fill());
  track.addComponent<engine::Image>(engine::ImageDef{.color = kTrack, .raycastTarget = false});
  engine::Object& fill = engine::createUiObject(world, "Fill", &meter, engine::UiRectDef::fill(4, 4, 4, 4));
  auto& fillImage = fill.addComponent<engine::Image>(engine::ImageDef{
      .color = kCalm, .fillMethod = engine::FillMethod::Horizontal, .fillAmount = 0.0f, .raycastTarget = false});
  // The meter only shows the streak: the player cannot drag it.
  auto& slider = meter.addComponent<engine::Slider>(engine::SliderDef{.wholeNumbers = true, .interactable = false});
  slider.setFill(&fillImage);
  meter.addComponent<engine::Animator>(meterStages());

  engine::Object& number =
      engine::createUiObject(world, "StreakNumber", &meter,
                             engine::UiRectDef::pinned({0, 0.5f}, kStreakNumberSize, {-kStreakNumberSize.x - 16, 0}));
  number.addComponent<engine::Text>(engine::TextDef{
      .text = "0", .fontSize = 72, .color = palette::kText, .bold = true, .shrinkToFit = true, .minFontSize = 30});
  engine::Object& longest = engine::createUiObject(world, "LongestStreak", &meter,
                                                   engine::UiRectDef::pinned({0, 0}, kLongestSize, kLongestOffset));
  longest.addComponent<engine::Text>(engine::TextDef{.text = "Streak: 0",
                                                     .fontSize = 44,
                                                     .color = palette::kText,
                                                     .horizontalAlign = engine::HorizontalAlign::Left,
                                                     .shrinkToFit = true,
                                                     .minFontSize = 24});

  auto& streaks = meter.addComponent<game::StreakMasterr>();
  streaks.streakMaster = slider.refAs<engine::Slider>();
  streaks.multiplierText = number.getComponent<engine::Text>()->refAs<engine::Text>();
  streaks.longestStreakText = longest.getComponent<engine::Text>()->refAs<engine::Text>();
}

engine::AnimatorDef multiplyPop() {
  // Dim while the points are plain; a milestone flashes it big and bright.
  engine::AnimatorDef def;
  def.state("Rest").clip(engine::ClipDef{}.alpha({{0, 0.35f}}).scale({{0, {1, 1, 1}}}));
  def.state("Multiply")
      .clip(engine::ClipDef{}
                .alpha({{0, 1.0f}, {1.0f, 1.0f}, {1.4f, 0.35f}})
                .scale({{0, {1, 1, 1}}, {0.12f, {1.8f, 1.8f, 1}}, {0.4f, {1.2f, 1.2f, 1}}, {1.4f, {1, 1, 1}}})
                .rotationZ({{0, 0.0f}, {0.1f, -12.0f}, {0.25f, 8.0f}, {0.4f, 0.0f}}));
  def.transitionFromAny("Multiply").onTrigger("multiply");
  def.transition("Multiply", "Rest").onClipEnd();
  return def;
}

engine::Object& buildMultiplyIndicator(engine::World& world, engine::Object& canvas) {
  engine::Object& indicator =
      engine::createUiObject(world, "MultiplyIndicator", &canvas, centredAt(kMultiplyCentre, kMultiplySize));
  indicator.addComponent<engine::Text>(
      engine::TextDef{.text = "", .fontSize = 80, .color = palette::kAccent, .bold = true, .shrinkToFit = true});
  indicator.addComponent<engine::Animator>(multiplyPop());
  return indicator;
}

engine::AnimatorDef scorePopUp() {
  // Rises from its side and fades; at the end it hides its whole pop-up.
  engine::AnimatorDef def;
  def.state("Idle").clip(engine::ClipDef{}.alpha({{0, 0.0f}}));
  def.state("Score").clip(engine::ClipDef{}
                              .alpha({{0, 1.0f}, {0.6f * kPopUpSeconds, 1.0f}, {kPopUpSeconds, 0.0f}})
                              .position({{0, {0, 0, 0}}, {kPopUpSeconds, {0, kPopUpRise, 0}}})
                              .scale({{0, {0.7f, 0.7f, 1}}, {0.12f, {1.15f, 1.15f, 1}}, {0.25f, {1, 1, 1}}})
                              .event(kPopUpSeconds, "DisableGO"));
  def.transition("Idle", "Score").onTrigger("score");
  def.transitionFromAny("Score").onTrigger("score");
  def.transition("Score", "Idle").onClipEnd();
  return def;
}

void buildScore(engine::World& world, engine::Object& canvas) {
  engine::Object& left = engine::createUiObject(world, "LeftPosForScoreTxt", &canvas, centredAt(kLeftPopUp, {1, 1}));
  engine::Object& right = engine::createUiObject(world, "RightPosForScoreTxt", &canvas, centredAt(kRightPopUp, {1, 1}));
  // Starts on the left: a kill counted before any side was hit shows there.
  engine::Object& popUp = engine::createUiObject(world, "HitScore", &canvas, centredAt(kLeftPopUp, kPopUpSize));
  engine::Object& rising = engine::createUiObject(world, "HitScoreText", &popUp, engine::UiRectDef::fill());
  auto& text = rising.addComponent<engine::Text>(engine::TextDef{
      .text = "", .fontSize = 76, .color = palette::kAccent, .bold = true, .shrinkToFit = true, .minFontSize = 30});
  rising.addComponent<engine::Animator>(scorePopUp());
  rising.addComponent<game::ScorePopUpTxt>().parent = popUp.ref();

  engine::Object& indicator = buildMultiplyIndicator(world, canvas);
  engine::Object& holder = world.createObject("GameManager");
  auto& manager = holder.addComponent<game::Manager>();
  manager.multiplyAnime = indicator.getComponent<engine::Animator>()->refAs<engine::Animator>();
  manager.hitScoreParent = popUp.ref();
  manager.hitScoreText = text.refAs<engine::Text>();
  manager.leftPosForScoreTxt = left.ref();
  manager.rightPosForScoreTxt = right.ref();
}

engine::AnimatorDef challangeBanner() {
  // Pops in, sets off the fireworks, holds, and fades away.
  const float hold = kChallangeSeconds - 0.5f;
  auto fade = [&](float peak) {
    return std::vector<engine::Keyframe<float>>{{0, 0.0f}, {0.15f, peak}, {hold, peak}, {kChallangeSeconds, 0.0f}};
  };
  engine::AnimatorDef def;
  def.state("Hidden").clip(
      engine::ClipDef{}.alpha({{0, 0.0f}}).alpha("Label", {{0, 0.0f}}).alpha("ChallangeNumber", {{0, 0.0f}}));
  def.state("Show").clip(engine::ClipDef{}
                             .alpha(fade(1.0f))
                             .alpha("Label", fade(1.0f))
                             .alpha("ChallangeNumber", fade(1.0f))
                             .scale({{0, {0.5f, 0.5f, 1}}, {0.15f, {1.08f, 1.08f, 1}}, {0.3f, {1, 1, 1}}})
                             .event(0.2f, "playFX_challangeDone"));
  def.transition("Hidden", "Show").onTrigger("showChallangeCompleted");
  def.transitionFromAny("Show").onTrigger("showChallangeCompleted");
  def.transition("Show", "Hidden").onClipEnd();
  return def;
}

void buildChallangeBanner(engine::World& world, engine::Object& canvas, engine::Object& camera) {
  engine::Object& banner =
      engine::createUiObject(world, "ChallangeBanner", &canvas, centredAt(kChallangeCentre, kChallangeSize));
  banner.addComponent<engine::Image>(engine::ImageDef{.color = rgb(60, 30, 110), .raycastTarget = false});
  engine::Object& number = engine::createUiObject(world, "ChallangeNumber", &banner,
                                                  engine::UiRectDef::pinned({0, 0.5f}, kChallangeNumberSize, {20, 0}));
  auto& numberText = number.addComponent<engine::Text>(
      engine::TextDef{.text = "", .fontSize = 72, .color = palette::kAccent, .bold = true, .shrinkToFit = true});
  engine::Object& label =
      engine::createUiObject(world, "Label", &banner, engine::UiRectDef::fill(kChallangeLabelLeft, 6, 24, 6));
  label.addComponent<engine::Text>(engine::TextDef{.text = "CHALLENGE COMPLETE!",
                                                   .fontSize = 60,
                                                   .color = palette::kText,
                                                   .bold = true,
                                                   .shrinkToFit = true,
                                                   .minFontSize = 28});
  banner.addComponent<engine::Animator>(challangeBanner());

  engine::Object& left = world.createObject("FireWorksLeft", &camera);
  left.transform().setLocalPosition(kFireworkLeft);
  engine::Object& right = world.createObject("FireWorksRight", &camera);
  right.transform().setLocalPosition(kFireworkRight);

  auto& challanges = banner.addComponent<game::inGameChallanges>();
  challanges.challangeNum_txt = numberText.refAs<engine::Text>();
  challanges.fireWorks = effectTemplate(world.templates(), "Effects/FireWorks");
  challanges.pos1 = left.ref();
  challanges.pos2 = right.ref();
}

}  // namespace

void buildLevelScoreHud(engine::World& world, engine::Object& canvas, engine::Object& camera) {
  buildStreakMeter(world, canvas);
  buildScore(world, canvas);
  buildChallangeBanner(world, canvas, camera);
  world.createObject("Specials").addComponent<game::Specials>().platform_Apperance =
      effectTemplate(world.templates(), "Effects/PlatformAppearance");
}

}  // namespace scenes::level
