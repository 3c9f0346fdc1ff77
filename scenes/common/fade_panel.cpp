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
  // While a fade runs the panel takes the pointer: a second tap on a button
  // as its scene fades out would run the button again (START OVER would
  // give its hearts twice), and a tap during the fade-in would land on a
  // screen not yet seen. Once clear, taps pass to the screen below.
  engine::AnimatorDef def;
  def.state("FadeIn").clip(engine::ClipDef{}.alpha({{0, 1.0f}, {kFadeInSeconds, 0.0f}}).raycastTarget({{0, true}}));
  def.state("Clear").clip(engine::ClipDef{}.alpha({{0, 0.0f}}).raycastTarget({{0, false}}));
  def.state("FadeOut").clip(engine::ClipDef{}
                                .alpha({{0, 0.0f}, {kFadeOutSeconds, 1.0f}})
                                .raycastTarget({{0, true}})
                                .event(kFadeOutSeconds, "OnFadeComplete"));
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
  // The scene opens fading in, so the panel holds the pointer from the start;
  // its clips let go of it once the screen is clear.
  panel.addComponent<engine::Image>(engine::ImageDef{.color = {0.0f, 0.0f, 0.0f, 1.0f}, .raycastTarget = true});
  auto& animator = panel.addComponent<engine::Animator>(fadeClips());
  auto& goPlay = panel.addComponent<game::GoPlay>();
  goPlay.anime = animator.refAs<engine::Animator>();
  return goPlay;
}

}  // namespace scenes
