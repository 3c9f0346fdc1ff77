/*
 * Builds the heart row, the hit number, the game-over screen and the more-lives panel of a level,
 * then connects them to the game components that drive them. The work has two steps:
 * buildLevelPlayerUi creates the objects and hands back pointers to them, and wireLevelPlayerUi
 * takes those pointers, adds the components and fills in their references. The build has to come
 * first, because the wiring uses several of the pointers unchecked. Movement and fading are
 * described as small animator state machines, which change state on named triggers or when a clip
 * ends.
 */
#include "scenes/level/level_player_ui.h"

#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/game_over_manager.h"
#include "game/enemies/get_more_lives.h"
#include "game/enemies/player_health.h"
#include "game/weapons/shoot.h"
#include "scenes/common/palette.h"
#include "scenes/level/next_heart_spot.h"

namespace scenes::level {

namespace {

// One key for both adding and loading the template, so the two can't drift apart.
constexpr const char* kBrokenHeartPath = "Prefabs/VFX_BROKEN_HEART";

// Layout in reference pixels of the 1080 x 1920 screen. The hearts sit in
// the upper-right corner, clear of the floor badge on the left.
constexpr glm::vec2 kHeartSize{96, 96};
constexpr float kHeartGap = 8;
// Measured from the canvas's upper-right corner, so negative values move the row left and down
// into the screen.
constexpr glm::vec2 kHeartsOffset{-40, -50};
constexpr glm::vec2 kLiveCountSize{200, 70};
/// The "-n" of a hit shows under the first two hearts, left of the heart
/// count, and sinks a little as it fades: all of it inside the HUD band.
constexpr glm::vec2 kLoseLifeSize{180, 80};
// Measured from the row's lower-left corner: {90, -46}. The box so spans 0 to 180 across, within
// the first two hearts (0 to 200), and starts 6 below the row.
constexpr glm::vec2 kLoseLifeCentre{kLoseLifeSize.x / 2, -kLoseLifeSize.y / 2 - 6};
constexpr float kLoseLifeSink = 50;
/// A lost heart shrinks away in its own slot, turning as it goes: at its
/// largest it is exactly the slot, so it never covers the hearts beside it.
constexpr float kBrokenHeartSeconds = 0.6f;
constexpr float kBrokenHeartTurn = -35;
constexpr glm::vec2 kButtonSize{560, 130};
constexpr glm::vec2 kPanelSize{860, 700};

constexpr glm::vec4 kHeartRed = rgb(230, 54, 72);
constexpr glm::vec4 kDim = rgb(0, 0, 0, 190);

// Idle holds the text at alpha 0. Float shows it fully for 0.6 s, fades it out by 1.0 s and
// meanwhile moves it down by kLoseLifeSink.
engine::AnimatorDef floatingDamage() {
  // Invisible until a hit: the "-n" rises from the hearts and fades.
  engine::AnimatorDef def;
  def.state("Idle").clip(engine::ClipDef{}.alpha({{0, 0.0f}}));
  def.state("Float").clip(engine::ClipDef{}
                              .alpha({{0, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}})
                              .position({{0, {0, 0, 0}}, {1.0f, {0, -kLoseLifeSink, 0}}}));
  def.transition("Idle", "Float").onTrigger("lifePoint");
  // Lets the trigger be taken during Float as well, so a second hit within the same second need
  // not wait for the first number to fade.
  def.transitionFromAny("Float").onTrigger("lifePoint");
  def.transition("Float", "Idle").onClipEnd();
  return def;
}

// The clips find "Title" and "Buttons" by name, so these must match the children that
// buildLevelPlayerUi creates under the screen. Nothing leads out of GameOver: once the buttons are
// in, this animator keeps them.
engine::AnimatorDef gameOverScreen() {
  // The screen dims the level at once; two seconds later "gameover" brings
  // in the title and the buttons, which stay hidden until then so that no
  // one starts over by accident while the last hit lands.
  engine::AnimatorDef def;
  def.state("Dim").clip(
      engine::ClipDef{}.alpha({{0, 0.0f}, {0.5f, 0.75f}}).shown("Title", {{0, false}}).shown("Buttons", {{0, false}}));
  // Starts at the alpha 0.75 where Dim ends, so the backdrop doesn't jump when the title pops in.
  def.state("GameOver")
      .clip(engine::ClipDef{}
                .alpha({{0, 0.75f}})
                .shown("Title", {{0, true}})
                .shown("Buttons", {{0, true}})
                .scale("Title", {{0, {0.4f, 0.4f, 1}}, {0.2f, {1.15f, 1.15f, 1}}, {0.35f, {1, 1, 1}}}));
  def.transition("Dim", "GameOver").onTrigger("gameover");
  return def;
}

// A cycle of three states: Closed opens on "getMoreLives", Open shrinks on "backout", and Closing
// falls back to Closed by itself after 0.2 s, ready to be opened again. Neighbouring clips meet at
// the same scale, 0 or 1, so no change of state jumps.
engine::AnimatorDef moreLivesPanel() {
  // Closed at scale 0 rather than hidden, so the panel's animator keeps running.
  engine::AnimatorDef def;
  def.state("Closed").clip(engine::ClipDef{}.scale({{0, {0, 0, 1}}}));
  def.state("Open").clip(engine::ClipDef{}.scale({{0, {0, 0, 1}}, {0.2f, {1.05f, 1.05f, 1}}, {0.3f, {1, 1, 1}}}));
  def.state("Closing").clip(engine::ClipDef{}.scale({{0, {1, 1, 1}}, {0.2f, {0, 0, 1}}}));
  def.transition("Closed", "Open").onTrigger("getMoreLives");
  def.transition("Open", "Closing").onTrigger("backout");
  def.transition("Closing", "Closed").onClipEnd();
  return def;
}

// Adds the template for the heart that bursts when one is lost. Its animator has a single state
// and no triggers, so a copy needs nothing but to be created.
void registerBrokenHeart(engine::World& world) {
  // A world that already has the template keeps it, so building the level's screen again doesn't
  // add it twice.
  if (world.templates().load(kBrokenHeartPath)) return;
  world.templates().add(
      kBrokenHeartPath,
      engine::Template{"VFX_BROKEN_HEART", [](engine::World&, engine::Object& root) {
                         root.addComponent<engine::UiRect>(engine::UiRectDef::centered(kHeartSize));
                         root.addComponent<engine::Image>(
                             engine::ImageDef{.picture = "heart", .color = kHeartRed, .raycastTarget = false});
                         // The copy is never removed: it flashes, shrinks away and hides for good.
                         engine::AnimatorDef burst;
                         // Flashes from white to red in the first 0.15 s, while the shrinking,
                         // turning and fading run over the full 0.6 s. The last key hides the
                         // object at the moment its alpha reaches 0.
                         burst.state("Burst").clip(
                             engine::ClipDef{}
                                 .scale({{0, {1, 1, 1}}, {kBrokenHeartSeconds, {0.2f, 0.2f, 1}}})
                                 .rotationZ({{0, 0.0f}, {kBrokenHeartSeconds, kBrokenHeartTurn}})
                                 .color({{0, {1, 1, 1, 1}}, {0.15f, kHeartRed}, {kBrokenHeartSeconds, kHeartRed}})
                                 .alpha({{0, 1.0f}, {kBrokenHeartSeconds, 0.0f}})
                                 .shown({{0, true}, {kBrokenHeartSeconds, false}}));
                         root.addComponent<engine::Animator>(std::move(burst));
                         // The sound starts with the copy itself, so no other code has to play it.
                         root.addComponent<engine::AudioSource>(
                             engine::AudioSourceDef{.clip = "brokenheart", .playOnAwake = true});
                       }});
}

// The font size is an upper limit, since shrinkToFit reduces text that is too long for its rect.
// The object is returned, not the Text, so callers can store it or fetch the component themselves.
engine::Object& label(engine::World& world, const char* name, engine::Object* parent, const engine::UiRectDef& rect,
                      std::string text, int fontSize, glm::vec4 color = palette::kText) {
  engine::Object& object = engine::createUiObject(world, name, parent, rect);
  object.addComponent<engine::Text>(engine::TextDef{
      .text = std::move(text), .fontSize = fontSize, .color = color, .bold = true, .shrinkToFit = true});
  return object;
}

// The offset is from the parent's middle. The click handler is left empty here; wireLevelPlayerUi
// adds it.
engine::Object& button(engine::World& world, const char* name, engine::Object* parent, glm::vec2 offset,
                       const char* caption) {
  engine::Object& object =
      engine::createUiObject(world, name, parent, engine::UiRectDef::centered(kButtonSize, offset));
  object.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = palette::kAccent});
  object.addComponent<engine::Button>();
  label(world, "Label", &object, engine::UiRectDef::fill(), caption, 56, palette::kPanel);
  return object;
}

}  // namespace

// Order of creation matters: later siblings lie on top, so the game-over screen covers the hearts
// and the more-lives panel covers the screen's buttons.
PlayerUiObjects buildLevelPlayerUi(engine::World& world, engine::Object& canvas) {
  PlayerUiObjects ui;
  registerBrokenHeart(world);
  ui.brokenHeart = world.templates().load(kBrokenHeartPath);

  // Four hearts and the three gaps between them: 4 x 96 + 3 x 8 = 408 wide.
  const glm::vec2 rowSize{4 * kHeartSize.x + 3 * kHeartGap, kHeartSize.y};
  engine::Object& row =
      engine::createUiObject(world, "Hearts", &canvas, engine::UiRectDef::pinned({1, 1}, rowSize, kHeartsOffset));
  for (int i = 0; i < 4; ++i) {
    // Slots start at 0, 104, 208 and 312; the last ends at 408, the row's right edge.
    const glm::vec2 at{i * (kHeartSize.x + kHeartGap), 0};
    // An empty outline under each icon shows what has been lost.
    engine::Object& slot = engine::createUiObject(world, "HeartSlot" + std::to_string(i + 1), &row,
                                                  engine::UiRectDef::pinned({0, 1}, kHeartSize, at));
    slot.addComponent<engine::Image>(
        engine::ImageDef{.picture = "heart_empty", .color = palette::kText, .raycastTarget = false});
    // A child of its slot, so hiding the heart leaves the outline in view.
    engine::Object& heart =
        engine::createUiObject(world, "Heart" + std::to_string(i + 1), &slot, engine::UiRectDef::fill());
    heart.addComponent<engine::Image>(engine::ImageDef{.picture = "heart", .color = kHeartRed, .raycastTarget = false});
    ui.hearts[static_cast<std::size_t>(i)] = &heart;
  }
  // Pinned to the row's lower-right corner and moved down by its own height, so it hangs just
  // under the hearts. The "4" matches the number of hearts built above.
  ui.liveCount = &label(world, "LiveCount", &row,
                        engine::UiRectDef::pinned({1, 0}, kLiveCountSize, {0, -kLiveCountSize.y}), "4", 56);
  ui.liveCount->getComponent<engine::Text>()->setAlignment(engine::HorizontalAlign::Right,
                                                           engine::VerticalAlign::Middle);

  engine::Object& spot =
      engine::createUiObject(world, "BrokenHeartSpot", &row, engine::UiRectDef::centered(kHeartSize));
  auto& follow = spot.addComponent<NextHeartSpot>();
  for (std::size_t i = 0; i < ui.hearts.size(); ++i) follow.hearts[i] = ui.hearts[i]->ref();
  ui.brokenHeartSpot = &spot;
  // The floating text's clip moves it from its holder's middle, so the holder says where it shows.
  engine::Object& damageSpot = engine::createUiObject(world, "LoseLifeSpot", &row,
                                                      {.anchorMin = {0, 0},
                                                       .anchorMax = {0, 0},
                                                       .pivot = {0.5f, 0.5f},
                                                       .anchoredPosition = kLoseLifeCentre,
                                                       .sizeDelta = kLoseLifeSize});
  engine::Object& damage =
      engine::createUiObject(world, "LoseLifePoint", &damageSpot, engine::UiRectDef::centered(kLoseLifeSize));
  damage.addComponent<engine::Text>(engine::TextDef{
      .text = "", .fontSize = 72, .color = kHeartRed, .bold = true, .shrinkToFit = true, .minFontSize = 30});
  damage.addComponent<engine::Animator>(floatingDamage());
  ui.loseLifePoint = &damage;

  // The game-over screen: over the whole level screen, catching every click.
  engine::Object& screen = engine::createUiObject(world, "GameOverScreen", &canvas, engine::UiRectDef::fill());
  screen.addComponent<engine::Image>(engine::ImageDef{.color = kDim});
  screen.addComponent<engine::Animator>(gameOverScreen());
  ui.gameOverScreen = &screen;
  label(world, "Title", &screen, engine::UiRectDef::centered({1000, 200}, {0, 420}), "GAME OVER", 130,
        palette::kAccent);
  // One holder for the three buttons, so a single track of the animator hides or shows them
  // together.
  engine::Object& buttons = engine::createUiObject(world, "Buttons", &screen, engine::UiRectDef::fill());
  // The buttons stand 170 apart and are 130 tall, which leaves 40 between them.
  ui.startOverButton = &button(world, "StartOverButton", &buttons, {0, 120}, "START OVER");
  ui.menuButton = &button(world, "MainMenuButton", &buttons, {0, -50}, "MAIN MENU");
  ui.moreLivesButton = &button(world, "MoreLivesButton", &buttons, {0, -220}, "MORE LIVES");

  // A child of the screen rather than of "Buttons". At 700 tall it reaches 350 either way from the
  // middle and so covers all three buttons (185 to -285) when open.
  engine::Object& panel =
      engine::createUiObject(world, "MoreLivesPanel", &screen, engine::UiRectDef::centered(kPanelSize));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  panel.addComponent<engine::Animator>(moreLivesPanel());
  // The same scale as the Closed state, set by hand so the panel is already shut before its
  // animator applies a clip.
  panel.transform().setLocalScale({0, 0, 1});
  label(world, "Heading", &panel, engine::UiRectDef::pinned({0.5f, 1}, {800, 140}, {0, -40}), "MORE LIVES", 80,
        palette::kAccent);
  label(world, "Hint", &panel, engine::UiRectDef::centered({800, 240}, {0, 40}),
        "Win a level for a heart,\nor watch a video\nin the main menu.", 48);
  ui.moreLivesCloseButton = &button(world, "MoreLivesCloseButton", &panel, {0, -230}, "BACK");
  ui.moreLivesPanel = &panel;

  // Stands outside the canvas, so hiding the screen doesn't switch the manager off with it.
  engine::Object& manager = world.createObject("GameOverManager");
  manager.addComponent<engine::AudioSource>();
  ui.gameOverManager = &manager;
  return ui;
}

// Hearts, heart count, hit number and broken-heart spot may be null and are then left unset. The
// manager, the game-over screen, the more-lives panel and the four buttons are used unchecked and
// must come from buildLevelPlayerUi.
PlayerUiComponents wireLevelPlayerUi(const PlayerUiObjects& ui, engine::Object& player, engine::Object& canon,
                                     engine::Ref<game::GoPlay> fader) {
  PlayerUiComponents wired;

  auto& health = player.addComponent<game::PlayerHealth>();
  // A missing heart still gets an empty entry, so the positions in the list keep matching the
  // slots.
  for (engine::Object* heart : ui.hearts) health.hearts.push_back(heart ? heart->ref() : engine::Ref<engine::Object>{});
  if (ui.liveCount) health.liveCountText = ui.liveCount->getComponent<engine::Text>()->refAs<engine::Text>();
  if (ui.loseLifePoint) health.loseLifePoint = ui.loseLifePoint->ref();
  health.VFX_BROKEN_HEART = ui.brokenHeart;
  if (ui.brokenHeartSpot) health.location_broken_heart = ui.brokenHeartSpot->ref();
  wired.health = &health;

  auto& over = ui.gameOverManager->addComponent<game::GameOverManager>();
  if (auto* animator = ui.gameOverScreen->getComponent<engine::Animator>())
    over.anime = animator->refAs<engine::Animator>();
  // Finds Shoot only if it is already on the cannon, so it has to be added before this call;
  // otherwise the reference stays empty.
  if (auto* shoot = canon.getComponent<game::Shoot>()) over.shoot = shoot->refAs<game::Shoot>();
  over.fader = std::move(fader);
  over.health = health.refAs<game::PlayerHealth>();
  over.gameOverGUI = ui.gameOverScreen->ref();
  over.aClip_gameOverSound = "aClip_gameOverSound";
  wired.gameOver = &over;

  // Sits on the panel itself, which stays active while closed because it is shut by scale.
  auto& moreLives = ui.moreLivesPanel->addComponent<game::GetMoreLives>();
  moreLives.getMoreLivesAnime = ui.moreLivesPanel->getComponent<engine::Animator>()->refAs<engine::Animator>();
  wired.moreLives = &moreLives;

  // Buttons hold safe references: a click may come after the scene's objects went.
  auto overRef = over.refAs<game::GameOverManager>();
  auto livesRef = moreLives.refAs<game::GetMoreLives>();
  ui.startOverButton->getComponent<engine::Button>()->onClick.add([overRef] {
    if (overRef) overRef->StartOver();
  });
  ui.menuButton->getComponent<engine::Button>()->onClick.add([overRef] {
    if (overRef) overRef->GoToMenu();
  });
  // Two independent steps, first the manager and then the panel; each is skipped if its own
  // component has gone.
  ui.moreLivesButton->getComponent<engine::Button>()->onClick.add([overRef, livesRef] {
    if (overRef) overRef->GetMoreLives();
    if (livesRef) livesRef->clickEventGetMoreLives();
  });
  ui.moreLivesCloseButton->getComponent<engine::Button>()->onClick.add([livesRef] {
    if (livesRef) livesRef->clickCloseGetMoreLives();
  });
  return wired;
}

}  // namespace scenes::level
