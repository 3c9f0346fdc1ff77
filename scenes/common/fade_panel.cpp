#include "scenes/common/fade_panel.h"

#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace scenes {

namespace {

// Above every other canvas of a scene, so the fade covers menus and HUD alike.
constexpr int kFadeSortOrder = 1000;
constexpr float kFadeInSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.5f;

engine::AnimatorDef fadeClips() {
  engine::AnimatorDef def;
  def.state("FadeIn").clip(engine::ClipDef{}.alpha({{0, 1.0f}, {kFadeInSeconds, 0.0f}}));
  def.state("Clear").clip(engine::ClipDef{}.alpha({{0, 0.0f}}));
  def.state("FadeOut").clip(
      engine::ClipDef{}.alpha({{0, 0.0f}, {kFadeOutSeconds, 1.0f}}).event(kFadeOutSeconds, "OnFadeComplete"));
  def.transition("FadeIn", "Clear").onClipEnd();
  // A request during the fade-in cuts it short. Once the fade-out plays, a
  // later request only changes the target: the clip does not start over.
  def.transition("FadeIn", "FadeOut").onTrigger("FadeOut");
  def.transition("Clear", "FadeOut").onTrigger("FadeOut");
  def.triggerParam("FadeOut");
  // The pause menu freezes time and then leaves through this panel.
  def.useUnscaledTime();
  return def;
}

}  // namespace

game::GoPlay& buildFadePanel(engine::World& world) {
  engine::Object& canvas = world.createObject("FadeCanvas");
  canvas.addComponent<engine::Canvas>(engine::CanvasDef{.sortOrder = kFadeSortOrder});
  engine::Object& panel = engine::createUiObject(world, "FadePanel", &canvas, engine::UiRectDef::fill());
  // Clicks go through: the panel covers the screen even when clear.
  panel.addComponent<engine::Image>(engine::ImageDef{.color = {0.0f, 0.0f, 0.0f, 1.0f}, .raycastTarget = false});
  auto& animator = panel.addComponent<engine::Animator>(fadeClips());
  auto& goPlay = panel.addComponent<game::GoPlay>();
  goPlay.anime = animator.refAs<engine::Animator>();
  return goPlay;
}

}  // namespace scenes
