#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/before_intro_script.h"
#include "game/menus/go_play.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/common/screen_sound.h"
#include "scenes/menus/main_menu_scene.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

/// Two soldiers square up in the middle of the screen, a missile spins between them.
constexpr glm::vec2 kFighterSize{260, 360};
// Measured from the screen's centre line to each fighter's centre, so they stand at x = 160 and x
// = 920. Being 260 wide, they keep 500 between them, and two lunges of 50 still leave 400.
constexpr float kFighterGap = 380;
constexpr float kFightersHeight = 1080;
/// A fighter lunges this far towards the other and back, once per punch.
constexpr float kLunge = 50;
constexpr float kPunchSeconds = 0.6f;
constexpr glm::vec2 kMissileSize{120, 120};
constexpr float kMissileHeight = 1340;
constexpr float kMissileTurnSeconds = 1.5f;
constexpr float kFullTurn = 360.0f;
constexpr float kScreenCentreX = 540;
// Taken off the panel's width and height as a whole, so the text is 820 by 820 with 40 free on
// each side.
constexpr float kInfoTextMargin = 80;
constexpr int kInfoFont = 48;

constexpr glm::vec2 kPlayButton{640, 150};
// High enough that the open information panel covers it whole.
constexpr glm::vec2 kPlayCentre{540, 600};
// At y = 360 and 120 high, the button spans 300 to 420, below the open panel's lower edge at 510,
// so it can still be pressed while the panel is up.
constexpr glm::vec2 kInfoButton{300, 120};
constexpr glm::vec2 kInfoCentre{540, 360};

/// The information panel slides up from below the screen and back down. It
/// rests over the fighters, under the title and clear of Play and Info, so
/// a player who has read it can play at once.
constexpr glm::vec2 kInfoPanelSize{900, 700};
/// How far over the screen's middle it rests; its animation moves it about
/// its holder's middle, so the holder leaves twice that free below.
constexpr float kInfoPanelRaise = 80;
constexpr glm::vec2 kInfoCloseButton{300, 110};
constexpr float kInfoCloseLift = 90;
/// The text stands over the close button.
constexpr float kInfoTextFoot = 150;
// Far enough to hide the panel whole: its centre goes 1500 below the screen's and its top edge
// 1050 below, past the screen's bottom edge at 960.
constexpr float kInfoPanelAway = -1500;
constexpr float kInfoSlideSeconds = 0.4f;

constexpr const char* kInfoText =
    "Tap the lower part of the screen to fire.\n"
    "Every second kill rides the lift a floor up.\n"
    "A miss lets the enemy step closer.\n"
    "Win a level at its kill limit.\n\n"
    "Escape or P pauses a level.";

// The sign of towards picks the direction: 1 lunges right, -1 left. The fighter is 50 out at 0.3 s
// and back at 0.6 s, and since the clip ends where it starts, the loop has no jump. No transition
// leads back to Idle.
engine::AnimatorDef fighter(float towards) {
  engine::AnimatorDef def;
  def.state("Idle");
  def.state("Fight").clip(
      engine::ClipDef{}
          .position({{0, {0, 0, 0}}, {kPunchSeconds / 2, {towards * kLunge, 0, 0}}, {kPunchSeconds, {0, 0, 0}}})
          .loop());
  def.transition("Idle", "Fight").onFlag("Fight", true);
  return def;
}

// One full turn takes 1.5 s. The loop restarts from 0 degrees, which looks the same as 360, so the
// spin runs on smoothly.
engine::AnimatorDef missileSpin() {
  engine::AnimatorDef def;
  def.state("Still");
  def.state("Spin").clip(engine::ClipDef{}.rotationZ({{0, 0.0f}, {kMissileTurnSeconds, kFullTurn}}).loop());
  def.transition("Still", "Spin").onFlag("RotateMissile", true);
  return def;
}

// Away is only the starting state; after the first opening the panel alternates between FlyIn and
// FlyOut. FlyOut keeps the panel shown during the slide and hides it at 0.4 s, when it is already
// off the screen. The clips find the panel by the name InfoPanel.
engine::AnimatorDef infoPanel() {
  engine::AnimatorDef def;
  def.state("Away").clip(engine::ClipDef{}.shown("InfoPanel", {{0, false}}));
  def.state("FlyIn").clip(engine::ClipDef{}
                              .shown("InfoPanel", {{0, true}})
                              .position("InfoPanel", {{0, {0, kInfoPanelAway, 0}}, {kInfoSlideSeconds, {0, 0, 0}}})
                              .event(kInfoSlideSeconds, "SetToFalseWhenAnimeEnds"));
  def.state("FlyOut").clip(engine::ClipDef{}
                               .shown("InfoPanel", {{0, true}, {kInfoSlideSeconds, false}})
                               .position("InfoPanel", {{0, {0, 0, 0}}, {kInfoSlideSeconds, {0, kInfoPanelAway, 0}}}));
  def.transition("Away", "FlyIn").onTrigger("FlyIn");
  def.transition("FlyIn", "FlyOut").onTrigger("FlyOut");
  def.transition("FlyOut", "FlyIn").onTrigger("FlyIn");
  return def;
}

// A holder stands where the figure rests; the animation moves the figure
// inside it (a UI object's position is its offset from the parent's centre).
engine::Object& figure(engine::World& world, engine::Object& canvas, const std::string& name, const char* picture,
                       glm::vec2 size, glm::vec2 centre, glm::vec4 colour) {
  constexpr glm::vec2 kScreenCentre{540, 960};
  // Turns a point measured from the screen's lower-left corner into an offset from its centre: the
  // left fighter's (160, 1080) becomes (-380, 120).
  engine::Object& holder =
      engine::createUiObject(world, name + "Spot", &canvas, engine::UiRectDef::centered(size, centre - kScreenCentre));
  engine::Object& object = engine::createUiObject(world, name, &holder, engine::UiRectDef::centered(size));
  object.addComponent<engine::Image>(engine::ImageDef{.picture = picture, .color = colour, .raycastTarget = false});
  return object;
}

}  // namespace

void buildBeforeIntro(engine::World& world) {
  engine::Object& canvas = buildMenuCanvas(world, "IntroTitle", "LIFT SIEGE", "Hold the tower, floor by floor");
  game::GoPlay& goPlay = buildFadePanel(world);
  engine::Ref<game::GoPlay> fader = goPlay.refAs<game::GoPlay>();

  engine::Object& c1 = figure(world, canvas, "FighterLeft", "character", kFighterSize,
                              {kScreenCentreX - kFighterGap, kFightersHeight}, palette::kText);
  c1.addComponent<engine::Animator>(fighter(1));
  engine::Object& c2 = figure(world, canvas, "FighterRight", "enemy", kFighterSize,
                              {kScreenCentreX + kFighterGap, kFightersHeight}, palette::kEnemy);
  c2.addComponent<engine::Animator>(fighter(-1));
  engine::Object& missile = figure(world, canvas, "IntroMissile", "missile", kMissileSize,
                                   {kScreenCentreX, kMissileHeight}, palette::kAccent);
  missile.addComponent<engine::Animator>(missileSpin());

  // the title has no sound component: its music and clicks are the scene's own
  addScreenMusic(world, "IntroMusic", "aClip_IntroMusic");
  addMenuButton(world, canvas, "PlayButton", "Play", kPlayCentre, kPlayButton, [fader] {
    if (fader) fader->Play();
  }).onClick.add(addScreenClick(world, "aClip_PlayButtonPress"));

  // The script sits on the information panel's holder: the panel's
  // controller is its own, and the fly-in's end event reaches it there.
  engine::Object& holder =
      engine::createUiObject(world, "InfoHolder", &canvas, engine::UiRectDef::fill(0, 2 * kInfoPanelRaise, 0, 0));
  engine::Object& panel =
      engine::createUiObject(world, "InfoPanel", &holder, engine::UiRectDef::centered(kInfoPanelSize));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  const glm::vec2 textBox{kInfoPanelSize.x - kInfoTextMargin, kInfoPanelSize.y - kInfoTextFoot - kInfoTextMargin};
  engine::Object& text =
      engine::createUiObject(world, "InfoText", &panel, engine::UiRectDef::centered(textBox, {0, kInfoTextFoot / 2}));
  text.addComponent<engine::Text>(
      engine::TextDef{.text = kInfoText, .fontSize = kInfoFont, .color = palette::kText, .shrinkToFit = true});
  panel.setActive(false);
  holder.addComponent<engine::Animator>(infoPanel());
  auto& script = holder.addComponent<game::BeforeIntroScript>();
  script.Missile = missile.ref();
  script.C1 = c1.ref();
  script.C2 = c2.ref();
  script.InfoUI = panel.ref();
  engine::Ref<game::BeforeIntroScript> scriptRef = script.refAs<game::BeforeIntroScript>();
  auto toggleInfo = [scriptRef] {
    if (scriptRef) scriptRef->InfoPressed();
  };
  // the info panel's buttons click like the menu's other buttons
  const std::function<void()> click = addScreenClick(world, "aClip_OtherStuffButtonPress");
  addMenuButton(world, canvas, "InfoButton", "Info", kInfoCentre, kInfoButton, toggleInfo).onClick.add(click);
  addMenuButton(world, panel, "InfoCloseButton", "Close", {kInfoPanelSize.x / 2, kInfoCloseLift}, kInfoCloseButton,
                toggleInfo)
      .onClick.add(click);
}

}  // namespace scenes
