#include "scenes/level/level_won_screen.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/player_health.h"
#include "game/items/error_message_text.h"
#include "game/menus/go_play.h"
#include "game/results/level_records.h"
#include "game/results/score_manager.h"
#include "game/results/stars.h"
#include "game/results/win_level.h"
#include "game/rewards/chest.h"
#include "game/weapons/shoot.h"
#include "scenes/common/chest_pictures.h"
#include "scenes/common/palette.h"
#include "scenes/level/level_layout.h"

namespace scenes::level {

namespace {

// Layout in reference pixels of the 1080 x 1920 screen.
/// The running score sits under the floor badge, clear of the kill-streak
/// banner below it and of the hearts on the right.
constexpr glm::vec2 kScoreSize{480, 76};
constexpr glm::vec2 kScoreOffset{40, -172};
constexpr int kScoreFont = 52;

/// How dark the level gets behind the won screen: the fireworks still show through.
constexpr float kWonFadeAlpha = 0.55f;
constexpr float kWonFadeSeconds = 0.6f;
/// The won panel drops in from above the screen and settles with a small bounce.
constexpr glm::vec2 kWonPanelSize{940, 1340};
constexpr float kWonPanelStartHeight = 1700;
constexpr float kWonPanelOvershoot = -36;
constexpr float kWonPanelSlideSeconds = 0.45f;
constexpr float kWonPanelSettleSeconds = 0.6f;
/// Where the panel rests: a little low, so the fireworks have the top of the screen.
constexpr float kWonPanelRest = -120;

constexpr glm::vec2 kStarSize{190, 190};
constexpr float kStarGap = 30;
constexpr float kStarsDrop = 200;
/// An unearned star is a dark slot; an earned one is repainted yellow.
constexpr glm::vec4 kUnearnedStar = rgb(70, 70, 84);
constexpr float kStarPopScale = 1.35f;

/// Opaque: the fire button and the streak meter must not show through it.
constexpr glm::vec4 kWonPanelColour = rgb(24, 26, 50);

// The rows of the won panel, by their distance down from its top edge: the
// title, the stars, the score, the coins; the cards sit a little below the
// panel's middle and the leave button at its foot.
constexpr float kTitleDrop = 30;
constexpr glm::vec2 kTitleSize{880, 150};
constexpr int kTitleFont = 90;
constexpr float kWinScoreDrop = 420;
constexpr glm::vec2 kWinScoreSize{860, 100};
constexpr int kWinScoreFont = 72;
constexpr float kCoinsDrop = 530;
constexpr glm::vec2 kCoinsRowSize{700, 110};
constexpr glm::vec2 kCoinIconSize{90, 90};
constexpr float kCoinIconInset = 40;
/// The coin count starts right of the coin; the bonus factor stands at the row's right end.
constexpr glm::vec2 kCoinsTextSize{300, 110};
constexpr float kCoinsTextInset = 150;
constexpr int kCoinsFont = 80;
constexpr glm::vec2 kBonusSize{220, 110};
constexpr float kBonusInset = 20;
constexpr int kBonusFont = 72;
/// Green: the bonus reads as a gain.
constexpr glm::vec4 kBonusColour = rgb(120, 230, 140);

constexpr glm::vec2 kCardSize{330, 300};
constexpr float kCardGap = 60;
constexpr float kCardsBelowMiddle = 150;
constexpr glm::vec4 kCardColour = rgb(60, 66, 104);
constexpr glm::vec2 kCardIconSize{170, 170};
constexpr float kCardIconDrop = 24;
constexpr glm::vec2 kCaptionSize{kCardSize.x - 20, 80};
constexpr float kCaptionLift = 20;
constexpr int kCaptionFont = 46;
/// The chest turns gold as it opens.
constexpr glm::vec4 kOpenChestTint = rgb(255, 230, 120);
/// What the chest held comes out at its right-hand side once the lid is up:
/// the emerald, its amount under it, and its name in place of "CHEST".
constexpr glm::vec2 kChestRewardSize{120, 120};
constexpr glm::vec2 kChestRewardOffset{-12, -40};
constexpr glm::vec2 kChestAmountSize{150, 60};
constexpr glm::vec2 kChestAmountOffset{-10, -165};
constexpr int kChestAmountFont = 44;
constexpr float kChestRewardShowsAt = 0.3f;

/// The message line sits between the cards and the leave button: it says
/// why the level select opens without a video.
constexpr glm::vec2 kMessageSize{880, 80};
constexpr float kMessageLift = 245;
constexpr int kMessageFont = 40;

constexpr glm::vec2 kLeaveButtonSize{600, 140};
constexpr float kLeaveButtonLift = 60;
constexpr glm::vec2 kVideoIconSize{90, 90};
constexpr float kVideoIconInset = 40;
/// Room on the left of the caption for the video icon.
constexpr float kLeaveCaptionInset = 110;
constexpr int kLeaveFont = 64;

/// The running score's text leaves a little room to the badge's edges.
constexpr float kScoreTextInset = 24;

/// The fireworks burst over the panel, high on either side of the view
/// (camera-local scene units from the middle of the view, which is 22.8 units high).
constexpr glm::vec3 kFireworksLeft{-3.2f, kCameraViewOffset.y + 8.2f, 10.0f};
constexpr glm::vec3 kFireworksRight{3.2f, kCameraViewOffset.y + 8.6f, 10.0f};
constexpr glm::vec4 kFireworksGold = rgb(255, 214, 90);
constexpr glm::vec4 kFireworksPink = rgb(255, 110, 170);
/// Each start is one burst of sparks that fly out, fall and shrink; the
/// routine starts them again every frame from 2 s on, which reads as a
/// steady crackle (the cap keeps it from filling the sky).
constexpr int kFireworksBurst = 36;
constexpr int kFireworksMaxParticles = 120;
constexpr float kFireworksSparkSize = 0.3f;
constexpr float kFireworksSpeed = 4.5f;
constexpr float kFireworksSparkLife = 1.3f;
constexpr float kFireworksGravity = 3.0f;
constexpr float kFireworksSparkShrink = 0.4f;
/// Over the tower and the enemies.
constexpr int kFireworksDrawOrder = 30;

engine::Object& label(engine::World& world, const char* name, engine::Object* parent, const engine::UiRectDef& rect,
                      std::string text, int fontSize, glm::vec4 color = palette::kText) {
  engine::Object& object = engine::createUiObject(world, name, parent, rect);
  object.addComponent<engine::Text>(engine::TextDef{
      .text = std::move(text), .fontSize = fontSize, .color = color, .bold = true, .shrinkToFit = true});
  return object;
}

engine::Ref<engine::Text> textOf(engine::Object& object) {
  return object.getComponent<engine::Text>()->refAs<engine::Text>();
}

engine::AnimatorDef wonFade() {
  engine::AnimatorDef def;
  def.state("Clear").clip(engine::ClipDef{}.alpha({{0, 0.0f}}));
  def.state("Dark").clip(engine::ClipDef{}.alpha({{0, 0.0f}, {kWonFadeSeconds, kWonFadeAlpha}}));
  // one way only: the trigger is set again in every frame of the won state
  def.transition("Clear", "Dark").onTrigger("levelCompleted");
  return def;
}

engine::AnimatorDef wonPanelSlide() {
  engine::AnimatorDef def;
  def.state("Away").clip(engine::ClipDef{}.shown("WonPanel", {{0, false}}));
  def.state("In").clip(engine::ClipDef{}
                           .shown("WonPanel", {{0, true}})
                           .position("WonPanel", {{0, {0, kWonPanelStartHeight, 0}},
                                                  {kWonPanelSlideSeconds, {0, kWonPanelRest + kWonPanelOvershoot, 0}},
                                                  {kWonPanelSettleSeconds, {0, kWonPanelRest, 0}}}));
  def.transition("Away", "In").onTrigger("MoveUI");
  return def;
}

engine::AnimatorDef starPops() {
  // each trigger pops its star once, in turn
  auto pop = [](const char* star) {
    return engine::ClipDef{}.scale(
        star, {{0, {0.4f, 0.4f, 1}}, {0.2f, {kStarPopScale, kStarPopScale, 1}}, {0.4f, {1, 1, 1}}});
  };
  engine::AnimatorDef def;
  def.state("None");
  def.state("One").clip(pop("Star1"));
  def.state("Two").clip(pop("Star2"));
  def.state("Three").clip(pop("Star3"));
  def.transition("None", "One").onTrigger("star");
  def.transition("One", "Two").onTrigger("star1");
  def.transition("Two", "Three").onTrigger("star2");
  return def;
}

engine::AnimatorDef popOnce(const char* trigger, const char* target = nullptr) {
  const std::string path = target ? target : "";
  engine::AnimatorDef def;
  def.state("Idle");
  def.state("Pop").clip(engine::ClipDef{}.scale(path, {{0, {1, 1, 1}}, {0.15f, {1.3f, 1.3f, 1}}, {0.35f, {1, 1, 1}}}));
  def.state("Done");
  def.transition("Idle", "Pop").onTrigger(trigger);
  def.transition("Pop", "Done").onClipEnd();
  return def;
}

engine::AnimatorDef chestOpening() {
  // the lid jumps and the chest turns gold, then it stays open; the roll
  // comes as the lid goes up, the reward shows once it is up
  engine::AnimatorDef def;
  def.state("Closed");
  def.state("Open").clip(engine::ClipDef{}
                             .scale("Icon", {{0, {1, 1, 1}}, {0.15f, {1.3f, 0.8f, 1}}, {0.4f, {1.1f, 1.1f, 1}}})
                             .rotationZ("Icon", {{0, 0.0f}, {0.1f, 10.0f}, {0.2f, -10.0f}, {0.3f, 0.0f}})
                             .color("Icon", {{0, {1, 1, 1, 1}}, {0.4f, kOpenChestTint}})
                             .shown("ChestReward", {{0, false}, {kChestRewardShowsAt, true}})
                             .event(0, "FlyChestFly"));
  def.transition("Closed", "Open").onTrigger("open");
  return def;
}

engine::Object& buildCard(engine::World& world, engine::Object& parent, const char* name, glm::vec2 offset,
                          const char* picture, glm::vec4 iconColour, const char* caption) {
  engine::Object& card = engine::createUiObject(world, name, &parent, engine::UiRectDef::centered(kCardSize, offset));
  card.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = kCardColour});
  card.addComponent<engine::Button>();
  engine::Object& icon = engine::createUiObject(
      world, "Icon", &card, engine::UiRectDef::pinned({0.5f, 1}, kCardIconSize, {0, -kCardIconDrop}));
  icon.addComponent<engine::Image>(engine::ImageDef{.picture = picture, .color = iconColour, .raycastTarget = false});
  label(world, "Caption", &card, engine::UiRectDef::pinned({0.5f, 0}, kCaptionSize, {0, kCaptionLift}), caption,
        kCaptionFont);
  return card;
}

engine::ParticleEffect& buildFireworks(engine::World& world, engine::Object& camera, const char* name, glm::vec3 at,
                                       glm::vec4 colour) {
  engine::Object& spot = world.createObject(name, &camera);
  spot.transform().setLocalPosition(at);
  engine::ParticleEffectDef def;
  def.playOnAwake = false;
  def.looping = false;
  def.duration = 0.5f;
  def.burstCount = kFireworksBurst;
  def.maxParticles = kFireworksMaxParticles;
  def.startColor = colour;
  def.startSize = kFireworksSparkSize;
  def.startSpeed = kFireworksSpeed;
  def.lifetime = kFireworksSparkLife;
  def.gravity = kFireworksGravity;
  def.endSizeScale = kFireworksSparkShrink;
  def.drawOrder.order = kFireworksDrawOrder;
  return spot.addComponent<engine::ParticleEffect>(def);
}

}  // namespace

void buildLevelResults(engine::World& world, const LevelResultsHooks& hooks) {
  engine::Object& canvas = *hooks.canvas;

  // ----- the running score -----
  engine::Object& scoreBack =
      engine::createUiObject(world, "ScoreBadge", &canvas, engine::UiRectDef::pinned({0, 1}, kScoreSize, kScoreOffset));
  scoreBack.addComponent<engine::Image>(
      engine::ImageDef{.picture = "panel", .color = palette::kPanel, .raycastTarget = false});
  engine::Object& score =
      label(world, "ScoreText", &scoreBack, engine::UiRectDef::fill(kScoreTextInset, 0, kScoreTextInset, 0),
            "Score:  0", kScoreFont);
  score.getComponent<engine::Text>()->setAlignment(engine::HorizontalAlign::Left, engine::VerticalAlign::Middle);

  // ----- the won screen -----
  engine::Object& fade = engine::createUiObject(world, "LevelCompletedFade", &canvas, engine::UiRectDef::fill());
  fade.addComponent<engine::Image>(engine::ImageDef{.color = rgb(0, 0, 0, 0), .raycastTarget = false});
  auto& fadeAnimator = fade.addComponent<engine::Animator>(wonFade());

  engine::Object& screen = engine::createUiObject(world, "LevelWonScreen", &canvas, engine::UiRectDef::fill());
  auto& slide = screen.addComponent<engine::Animator>(wonPanelSlide());
  engine::Object& panel = engine::createUiObject(world, "WonPanel", &screen,
                                                 engine::UiRectDef::centered(kWonPanelSize, {0, kWonPanelRest}));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = kWonPanelColour});
  panel.setActive(false);
  label(world, "WonTitle", &panel, engine::UiRectDef::pinned({0.5f, 1}, kTitleSize, {0, -kTitleDrop}), "LEVEL COMPLETE",
        kTitleFont, palette::kAccent);

  engine::Object& starsRow = engine::createUiObject(
      world, "WonStars", &panel,
      engine::UiRectDef::pinned({0.5f, 1}, {3 * kStarSize.x + 2 * kStarGap, kStarSize.y}, {0, -kStarsDrop}));
  std::array<engine::Image*, 3> starImages{};
  for (int i = 0; i < 3; ++i) {
    engine::Object& star = engine::createUiObject(
        world, "Star" + std::to_string(i + 1), &starsRow,
        engine::UiRectDef::pinned({0, 1}, kStarSize, {static_cast<float>(i) * (kStarSize.x + kStarGap), 0}));
    starImages[static_cast<std::size_t>(i)] = &star.addComponent<engine::Image>(
        engine::ImageDef{.picture = "star", .color = kUnearnedStar, .raycastTarget = false});
  }
  auto& starSound = starsRow.addComponent<engine::AudioSource>();
  auto& starAnimator = starsRow.addComponent<engine::Animator>(starPops());

  engine::Object& winScore =
      label(world, "WinScoreText", &panel, engine::UiRectDef::pinned({0.5f, 1}, kWinScoreSize, {0, -kWinScoreDrop}),
            "Score: 0", kWinScoreFont);

  // coins before the bonus, then (4 s later) after it, with the factor beside
  engine::Object& coinsRow = engine::createUiObject(
      world, "CoinsRow", &panel, engine::UiRectDef::pinned({0.5f, 1}, kCoinsRowSize, {0, -kCoinsDrop}));
  engine::Object& coinIcon = engine::createUiObject(
      world, "CoinIcon", &coinsRow, engine::UiRectDef::pinned({0, 0.5f}, kCoinIconSize, {kCoinIconInset, 0}));
  coinIcon.addComponent<engine::Image>(engine::ImageDef{.picture = "coin", .raycastTarget = false});
  const engine::UiRectDef coinsRect = engine::UiRectDef::pinned({0, 0.5f}, kCoinsTextSize, {kCoinsTextInset, 0});
  engine::Object& coins = label(world, "CoinsText", &coinsRow, coinsRect, "0", kCoinsFont, palette::kAccent);
  coins.getComponent<engine::Text>()->setAlignment(engine::HorizontalAlign::Left, engine::VerticalAlign::Middle);
  engine::Object& withBonus = label(world, "CoinsWithBonus", &coinsRow, coinsRect, "", kCoinsFont, palette::kAccent);
  withBonus.getComponent<engine::Text>()->setAlignment(engine::HorizontalAlign::Left, engine::VerticalAlign::Middle);
  withBonus.setActive(false);
  engine::Object& bonus =
      label(world, "BonusText", &coinsRow, engine::UiRectDef::pinned({1, 0.5f}, kBonusSize, {-kBonusInset, 0}), "",
            kBonusFont, kBonusColour);
  bonus.getComponent<engine::Text>()->setAlignment(engine::HorizontalAlign::Right, engine::VerticalAlign::Middle);
  auto& bonusAnimator = bonus.addComponent<engine::Animator>(popOnce("bonus"));

  engine::Object& chest = buildCard(world, panel, "ChestCard", {-(kCardSize.x + kCardGap) / 2, -kCardsBelowMiddle},
                                    "chest", glm::vec4(1), "CHEST");
  auto& chestAnimator = chest.addComponent<engine::Animator>(chestOpening());
  // the main menu's chest, rolled free: the card shows what it gave
  auto& chestReward = chest.addComponent<game::Chest>();
  chestReward.allEmeralds = kChestPictures;
  engine::Object& rewardPicture = engine::createUiObject(
      world, "ChestReward", &chest, engine::UiRectDef::pinned({1, 1}, kChestRewardSize, kChestRewardOffset));
  rewardPicture.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
  rewardPicture.setActive(false);
  chestReward.reward = rewardPicture.ref();
  engine::Object& rewardAmount =
      label(world, "ChestAmount", &chest, engine::UiRectDef::pinned({1, 1}, kChestAmountSize, kChestAmountOffset), "",
            kChestAmountFont, palette::kAccent);
  rewardAmount.getComponent<engine::Text>()->setAlignment(engine::HorizontalAlign::Right,
                                                          engine::VerticalAlign::Middle);
  chestReward.amountText = textOf(rewardAmount);
  chestReward.emeraldNameText = textOf(*chest.findChild("Caption"));
  engine::Object& extraLife =
      buildCard(world, panel, "ExtraLifeCard", {(kCardSize.x + kCardGap) / 2, -kCardsBelowMiddle}, "heart",
                glm::vec4(1), "+1 HEART");
  auto& extraLifeAnimator = extraLife.addComponent<engine::Animator>(popOnce("extraLife", "Icon"));

  engine::Object& leave = engine::createUiObject(
      world, "NextLevelButton", &panel, engine::UiRectDef::pinned({0.5f, 0}, kLeaveButtonSize, {0, kLeaveButtonLift}));
  leave.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = palette::kAccent});
  auto& leaveButton = leave.addComponent<engine::Button>();
  engine::Object& videoIcon = engine::createUiObject(
      world, "VideoIcon", &leave, engine::UiRectDef::pinned({0, 0.5f}, kVideoIconSize, {kVideoIconInset, 0}));
  videoIcon.addComponent<engine::Image>(
      engine::ImageDef{.picture = "video", .color = palette::kPanel, .raycastTarget = false});
  label(world, "Label", &leave, engine::UiRectDef::fill(kLeaveCaptionInset, 0, kScoreTextInset, 0), "CONTINUE",
        kLeaveFont, palette::kPanel);

  engine::Object& message =
      label(world, "WonMessageLine", &panel, engine::UiRectDef::pinned({0.5f, 0}, kMessageSize, {0, kMessageLift}), "",
            kMessageFont);
  auto& messageLine = message.addComponent<game::ErrorMessageText>();

  engine::ParticleEffect& fireworks1 =
      buildFireworks(world, *hooks.camera, "FireWorks1", kFireworksLeft, kFireworksGold);
  engine::ParticleEffect& fireworks2 =
      buildFireworks(world, *hooks.camera, "FireWorks2", kFireworksRight, kFireworksPink);

  // ----- the components -----
  // The won sequence steps before the score: the coin request it raises is
  // then handled in the same frame, and none is left raised when the scene
  // is left (the next level would credit it, and then not its own coins).
  engine::Object& results = world.createObject("LevelResults");
  results.addComponent<engine::AudioSource>();
  auto& win = results.addComponent<game::WinLevel>();
  win.fader = hooks.fader;
  win.fadeLevelCompleted = fadeAnimator.refAs<engine::Animator>();
  win.LevelCompleteUI = slide.refAs<engine::Animator>();
  if (auto* shoot = hooks.canon ? hooks.canon->getComponent<game::Shoot>() : nullptr)
    win.Shooting = shoot->refAs<game::Shoot>();
  win.fireWorks1 = fireworks1.refAs<engine::ParticleEffect>();
  win.fireWorks2 = fireworks2.refAs<engine::ParticleEffect>();
  win.winLevelSound = "winLevelSound";
  win.openChestAnime = chestAnimator.refAs<engine::Animator>();
  win.extraLifeAnime = extraLifeAnimator.refAs<engine::Animator>();
  win.chest = chest.getComponent<engine::Button>()->refAs<engine::Button>();
  win.extraLife = extraLife.getComponent<engine::Button>()->refAs<engine::Button>();
  if (auto* health = hooks.player ? hooks.player->getComponent<game::PlayerHealth>() : nullptr)
    win.health = health->refAs<game::PlayerHealth>();
  win.messageLine = messageLine.refAs<game::ErrorMessageText>();
  results.addComponent<game::LevelRecords>();

  auto& scoreManager = results.addComponent<game::ScoreManager>();
  scoreManager.scoreText = textOf(score);
  scoreManager.scoreTextWin = textOf(winScore);
  scoreManager.coinsText = textOf(coins);
  scoreManager.bonusText = textOf(bonus);
  scoreManager.numOfCoinsWithBonus = textOf(withBonus);
  scoreManager.animeBonus = bonusAnimator.refAs<engine::Animator>();

  auto& stars = starsRow.addComponent<game::Stars>();
  stars.star1 = starImages[0]->refAs<engine::Image>();
  stars.star2 = starImages[1]->refAs<engine::Image>();
  stars.star3 = starImages[2]->refAs<engine::Image>();
  stars._getStar = "_getStar";
  // set here: the stars sleep on the hidden panel until the win
  stars.aSource = starSound.refAs<engine::AudioSource>();
  stars.anime = starAnimator.refAs<engine::Animator>();

  // Buttons hold safe references: a click may come after the scene's objects went.
  auto winRef = win.refAs<game::WinLevel>();
  chest.getComponent<engine::Button>()->onClick.add([winRef] {
    if (winRef) winRef->PlayAnimationOpenChest();
  });
  extraLife.getComponent<engine::Button>()->onClick.add([winRef] {
    if (winRef) winRef->ExtraLifeYeeaBoy();
  });
  leaveButton.onClick.add([winRef] {
    if (winRef) winRef->NextLevelPlease();
  });
}

}  // namespace scenes::level
