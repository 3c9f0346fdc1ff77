/*
 * Builds the challenge board as a tree of UI objects and hands its parts to one `Challanges`
 * component, which the buttons then call. The first functions describe each animation as states,
 * clips and triggers; the builders after them make the objects those clips look up by name, so
 * names and clip paths must change together. The component is added before the rows, since each
 * row reads its kill goal and reward from it and stores its coin and stamp animators in it. An
 * animator sits on the parent of whatever it shows or hides, so hiding the child leaves the
 * animator running.
 */
#include "scenes/level_select/level_select_board.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/rewards/challanges.h"
#include "scenes/common/palette.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

using game::Challanges;

// ----- the open button, mirroring Back in the upper-right corner -----
constexpr glm::vec2 kOpenButtonCentre{895, 1800};
constexpr glm::vec2 kOpenButtonSize{330, 120};

// ----- overlay and board -----
/// How dark the level select gets behind the board.
constexpr float kDimAlpha = 0.75f;
constexpr float kDimSeconds = 0.25f;
/// The board sits a little low, leaving the side bars room at the top.
constexpr glm::vec2 kBoardSize{960, 1480};
constexpr glm::vec2 kBoardOffset{0, -110};
/// The board pops in from a little smaller and shrinks away when closed.
constexpr float kPopFrom = 0.8f;
constexpr float kPopSeconds = 0.2f;
constexpr float kCloseSeconds = 0.15f;
constexpr float kTitleDrop = 30;
constexpr glm::vec2 kTitleSize{860, 120};
constexpr int kTitleFont = 72;

// ----- pages and rows -----
constexpr int kRowsPerPage = 4;
/// Room above the rows for the title, and below them for the buttons.
constexpr float kPageTop = 170;
// A page keeps 1480 - 170 - 300 = 1010 of the board's height. Its last row ends 3 * 250 + 230 =
// 980 below the page's top, so only 30 is left for taller rows or a wider step.
constexpr float kPageBottom = 300;
constexpr glm::vec2 kRowSize{900, 230};
constexpr float kRowStep = 250;
/// A row a shade darker than the board, so the four challenges read apart.
constexpr glm::vec4 kRowColour = rgb(28, 30, 58);
constexpr glm::vec2 kProgressSize{110, 110};
constexpr float kProgressInset = 20;
/// Left edge of the texts and the reward, right of the progress star.
constexpr float kTextLeft = 150;
// Reaches from 150 to 630 across the row, short of the stamp, whose left edge is at 900 - 10 - 230
// = 660.
constexpr glm::vec2 kCaptionSize{480, 70};
constexpr float kCaptionDrop = 20;
constexpr int kCaptionFont = 52;
constexpr glm::vec2 kKillsSize{480, 56};
constexpr float kKillsDrop = 92;
constexpr int kKillsFont = 40;
constexpr glm::vec2 kRewardSize{300, 70};
constexpr float kRewardLift = 22;
constexpr float kRewardCoin = 70;
constexpr float kRewardGap = 14;
constexpr int kRewardFont = 48;
/// The gift button at the row's right end, with the stamp over it once claimed.
constexpr glm::vec2 kGiftSize{170, 170};
constexpr float kGiftInset = 40;
constexpr glm::vec2 kStampSize{230, 90};
// Centres the stamp on the gift: 10 + 230 / 2 and 40 + 170 / 2 both come to 125 from the row's
// right end. Changing one size or inset alone moves them apart.
constexpr float kStampInset = 10;
constexpr int kStampFont = 46;
constexpr glm::vec4 kStampColour = rgb(196, 40, 48);
/// A waiting gift swells and settles, over and over, to ask for the tap.
constexpr float kGiftPulse = 1.12f;
constexpr float kGiftPulseSeconds = 0.8f;
/// The stamp lands from twice its size.
constexpr float kStampFrom = 2.0f;
constexpr float kStampSeconds = 0.2f;
/// The paid coins swell and fade from the reward coin.
constexpr float kCoinsGrowTo = 2.4f;
constexpr float kCoinsSeconds = 1.0f;

// ----- the board's buttons, from its lower-left corner -----
constexpr glm::vec2 kBoardButtonSize{400, 120};
// With a width of 400 this button covers 50 to 450 and its neighbour 510 to 910. Their tops, at
// 220 + 60 = 280, stay below the rows, which leave the lowest 300 of the board free.
constexpr glm::vec2 kNextPageCentre{250, 220};
constexpr glm::vec2 kCollectAllCentre{710, 220};
constexpr glm::vec2 kCloseCentre{480, 85};

// ----- side bars, above the board -----
constexpr glm::vec2 kSideBarSize{470, 120};
constexpr glm::vec2 kSideBarInset{30, 35};
constexpr float kSideBarIcon = 86;
constexpr int kSideBarFont = 60;
constexpr float kSideBarSeconds = 0.25f;

/// What each gift button calls, by challenge.
constexpr void (Challanges::*kGiftClaims[])() = {&Challanges::ClickEvent_Gift_1, &Challanges::ClickEvent_Gift_2,
                                                 &Challanges::ClickEvent_Gift_3, &Challanges::ClickEvent_Gift_4,
                                                 &Challanges::ClickEvent_Gift_5, &Challanges::ClickEvent_Gift_6,
                                                 &Challanges::ClickEvent_Gift_7, &Challanges::ClickEvent_Gift_8};

// Only darkening fades. Light hides the overlay at its first key, so on "lighten" the overlay goes
// at once and stops catching clicks.
engine::AnimatorDef darkenLighten(const std::string& dim) {
  engine::AnimatorDef def;
  def.state("Light").clip(engine::ClipDef{}.shown(dim, {{0, false}}));
  def.state("Dark").clip(engine::ClipDef{}.shown(dim, {{0, true}}).alpha(dim, {{0, 0.0f}, {kDimSeconds, kDimAlpha}}));
  def.transition("Light", "Dark").onTrigger("darken");
  def.transition("Dark", "Light").onTrigger("lighten");
  return def;
}

/// The board stays shown through the scene start, so that the board finds
/// every tagged gift, reward and progress image on both pages; the first
/// animate step closes it, before anything is drawn. Closing brings page 1
/// back for the next opening.
engine::AnimatorDef boardPanel(const std::string& panel, const std::string& page1, const std::string& page2) {
  engine::AnimatorDef def;
  def.state("Boot");
  def.state("Closed").clip(
      engine::ClipDef{}.shown(panel, {{0, false}}).shown(page1, {{0, true}}).shown(page2, {{0, false}}));
  def.state("Open").clip(engine::ClipDef{}
                             .shown(panel, {{0, true}})
                             .scale(panel, {{0, {kPopFrom, kPopFrom, 1}}, {kPopSeconds, {1, 1, 1}}}));
  def.state("Close").clip(engine::ClipDef{}
                              .shown(panel, {{0, true}})
                              .scale(panel, {{0, {1, 1, 1}}, {kCloseSeconds, {kPopFrom, kPopFrom, 1}}}));
  // No trigger and no clip end to wait for, so Boot lasts only until the animator first steps.
  def.transition("Boot", "Closed");
  def.transition("Closed", "Open").onTrigger("showUI");
  // A board reopened while it is still shrinking goes straight back to Open. It never passes
  // through Closed then, so the page that was up stays up.
  def.transition("Close", "Open").onTrigger("showUI");
  def.transition("Open", "Close").onTrigger("closeUI");
  // The panel is hidden by Closed, not by Close, so it stays visible until the shrinking is done.
  def.transition("Close", "Closed").onClipEnd();
  return def;
}

// One definition for both bars: the trigger names come in as arguments. The bar unrolls by its x
// scale, from 0 to 1, and rolls up the same way on exit. A repeated show trigger while it is
// already Shown matches no transition, so the bar does not unroll again.
engine::AnimatorDef sideBar(const std::string& bar, const std::string& show, const std::string& exit) {
  engine::AnimatorDef def;
  def.state("Hidden").clip(engine::ClipDef{}.shown(bar, {{0, false}}));
  def.state("Shown").clip(
      engine::ClipDef{}.shown(bar, {{0, true}}).scale(bar, {{0, {0, 1, 1}}, {kSideBarSeconds, {1, 1, 1}}}));
  // The strip is switched off by the same key time that brings its width to 0.
  def.state("Exit").clip(engine::ClipDef{}
                             .shown(bar, {{0, true}, {kSideBarSeconds, false}})
                             .scale(bar, {{0, {1, 1, 1}}, {kSideBarSeconds, {0, 1, 1}}}));
  def.transition("Hidden", "Shown").onTrigger(show);
  def.transition("Shown", "Exit").onTrigger(exit);
  // A bar asked for again while rolling up starts over from width 0, as Shown's first key sets it.
  def.transition("Exit", "Shown").onTrigger(show);
  def.transition("Exit", "Hidden").onClipEnd();
  return def;
}

/// Kept while the board is hidden, so a claim made on one page still shows
/// after turning pages or closing the board.
engine::AnimatorDef giftAnimator(const std::string& button) {
  engine::AnimatorDef def;
  def.keepStateWhileHidden();
  // Has no clip, so nothing touches the button's scale until the gift is ready.
  def.state("Idle");
  def.state("Waiting").clip(
      engine::ClipDef{}
          .scale(button,
                 {{0, {1, 1, 1}}, {kGiftPulseSeconds / 2, {kGiftPulse, kGiftPulse, 1}}, {kGiftPulseSeconds, {1, 1, 1}}})
          .loop());
  // There is no transition out of Waiting, so the pulse, once started, loops on: up to 1.12 at 0.4
  // s and back to 1 at 0.8 s.
  def.transition("Idle", "Waiting").onTrigger("getYourGift");
  return def;
}

// A one-way switch: Claimed has no transition out, so a second "claimGift" neither replays the
// landing nor hides the stamp. Its state outlives a hidden page for the same reason as the gift's.
engine::AnimatorDef stampAnimator(const std::string& stamp) {
  engine::AnimatorDef def;
  def.keepStateWhileHidden();
  def.state("Unclaimed").clip(engine::ClipDef{}.shown(stamp, {{0, false}}));
  def.state("Claimed").clip(engine::ClipDef{}
                                .shown(stamp, {{0, true}})
                                .scale(stamp, {{0, {kStampFrom, kStampFrom, 1}}, {kStampSeconds, {1, 1, 1}}}));
  def.transition("Unclaimed", "Claimed").onTrigger("claimGift");
  return def;
}

// Shows the coins only while they fly. They grow to 2.4 times their size as their alpha falls to 0
// within one second, and the clip's end leads back to Still, which hides them.
engine::AnimatorDef coinAnimator(const std::string& coins) {
  engine::AnimatorDef def;
  def.keepStateWhileHidden();
  def.state("Still").clip(engine::ClipDef{}.shown(coins, {{0, false}}));
  def.state("Fly").clip(engine::ClipDef{}
                            .shown(coins, {{0, true}})
                            .scale(coins, {{0, {1, 1, 1}}, {kCoinsSeconds, {kCoinsGrowTo, kCoinsGrowTo, 1}}})
                            .alpha(coins, {{0, 1.0f}, {kCoinsSeconds, 0.0f}}));
  def.transition("Still", "Fly").onTrigger("coininator");
  // A second payout during the flight restarts it from full alpha and normal size instead of being
  // lost.
  def.transition("Fly", "Fly").onTrigger("coininator");
  def.transition("Fly", "Still").onClipEnd();
  return def;
}

// The font size is an upper limit: with shrinkToFit a longer text, such as a reward with many
// digits, is set smaller to stay inside its rect.
engine::Text& addText(engine::World& world, engine::Object& parent, const std::string& name,
                      const engine::UiRectDef& rect, const std::string& text, int fontSize, glm::vec4 colour,
                      engine::HorizontalAlign align = engine::HorizontalAlign::Center, bool bold = false) {
  engine::Object& object = engine::createUiObject(world, name, &parent, rect);
  auto& label = object.addComponent<engine::Text>(
      engine::TextDef{.text = text, .fontSize = fontSize, .color = colour, .bold = bold, .shrinkToFit = true});
  label.setAlignment(align, engine::VerticalAlign::Middle);
  return label;
}

// Pictures are not raycast targets, so one laid over a button, like the stamp's face over the
// gift, does not take the tap. Use a plain Image where clicks have to land or be blocked.
engine::Image& addPicture(engine::World& world, engine::Object& parent, const std::string& name,
                          const engine::UiRectDef& rect, const std::string& picture, glm::vec4 colour = glm::vec4(1)) {
  engine::Object& object = engine::createUiObject(world, name, &parent, rect);
  return object.addComponent<engine::Image>(
      engine::ImageDef{.picture = picture, .color = colour, .raycastTarget = false});
}

/// One challenge's row: progress star, texts, reward, coin animation, gift
/// button and claimed stamp. The tagged objects are made in challenge order.
void buildRow(engine::World& world, engine::Object& page, int challange, int rowOnPage, Challanges& board) {
  // Goes into the object names of the row, which keeps them distinct and gives each animator its
  // target: the one on "Gift3" scales "Gift3Button".
  const std::string n = std::to_string(challange);
  // Placed by its position on the page, 0 to 3, and not by the challenge number. Challenge 7 is
  // row 2 of the second page and hangs 500 below the page's top.
  engine::Object& row = engine::createUiObject(
      world, "Challange" + n + "Row", &page,
      engine::UiRectDef::pinned({0.5f, 1}, kRowSize, {0, -kRowStep * static_cast<float>(rowOnPage)}));
  row.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = kRowColour, .raycastTarget = false});

  engine::Image& progress =
      addPicture(world, row, "Challange" + n + "Done",
                 engine::UiRectDef::pinned({0, 0.5f}, kProgressSize, {kProgressInset, 0}), "star_empty");
  progress.object().setTag("ChallangeDone");

  addText(world, row, "Challange" + n + "Title",
          engine::UiRectDef::pinned({0, 1}, kCaptionSize, {kTextLeft, -kCaptionDrop}), "Challenge " + n, kCaptionFont,
          palette::kText, engine::HorizontalAlign::Left, true);
  // The goal is read from the component, as the reward is below, so the row shows the numbers the
  // component holds and not a copy kept here.
  addText(world, row, "Challange" + n + "Kills",
          engine::UiRectDef::pinned({0, 1}, kKillsSize, {kTextLeft, -kKillsDrop}),
          "Kill " + std::to_string(board.kills(challange)) + " enemies", kKillsFont, palette::kText,
          engine::HorizontalAlign::Left);

  // An empty holder that carries the tag, with the coin and the amount as its children, so that
  // switching it off takes both away together.
  engine::Object& rewardPicture =
      engine::createUiObject(world, "Challange" + n + "Reward", &row,
                             engine::UiRectDef::pinned({0, 0}, kRewardSize, {kTextLeft, kRewardLift}));
  rewardPicture.setTag("ChallangeReward");
  addPicture(world, rewardPicture, "Challange" + n + "RewardCoin",
             engine::UiRectDef::pinned({0, 0.5f}, {kRewardCoin, kRewardCoin}), "coin");
  addText(world, rewardPicture, "Challange" + n + "RewardAmount",
          engine::UiRectDef::fill(kRewardCoin + kRewardGap, 0, 0, 0), std::to_string(board.reward(challange)),
          kRewardFont, palette::kAccent, engine::HorizontalAlign::Left, true);

  // Covers the same 70 by 70 square as the reward coin, from (150, 22) of the row's lower-left
  // corner, so the flying coins seem to rise out of it.
  engine::Object& coins =
      engine::createUiObject(world, "Coininator" + n, &row,
                             engine::UiRectDef::pinned({0, 0}, {kRewardCoin, kRewardCoin}, {kTextLeft, kRewardLift}));
  // Only the picture is switched off. The holder stays on, as it carries the animator that shows
  // the picture again.
  addPicture(world, coins, "Coininator" + n + "Coins", engine::UiRectDef::fill(), "coin").object().setActive(false);
  board.coininator(challange) =
      coins.addComponent<engine::Animator>(coinAnimator("Coininator" + n + "Coins")).refAs<engine::Animator>();

  // Two objects: the outer one has the tag and the animator, the inner one the picture and the
  // button. The pulse scales the inner one and leaves the outer at its size.
  engine::Object& gift = engine::createUiObject(world, "Gift" + n, &row,
                                                engine::UiRectDef::pinned({1, 0.5f}, kGiftSize, {-kGiftInset, 0}));
  gift.setTag("gifts");
  engine::Object& giftButton = engine::createUiObject(world, "Gift" + n + "Button", &gift, engine::UiRectDef::fill());
  // Made directly and not through addPicture, which would turn off the raycast target that the
  // button needs for its taps.
  giftButton.addComponent<engine::Image>(engine::ImageDef{.picture = "gift"});
  // Locked until its challenge is reached; the board opens it every frame.
  auto& button = giftButton.addComponent<engine::Button>(engine::ButtonDef{.interactable = false});
  // The callback keeps a Ref and looks the board up on each tap, so a tap after the component is
  // gone does nothing.
  engine::Ref<Challanges> boardRef = board.refAs<Challanges>();
  // Challenges count from 1 and the table from 0, so challenge 8 takes entry 7. A ninth challenge
  // needs its own entry in kGiftClaims first, or this reads past the end.
  button.onClick.add([boardRef, claim = kGiftClaims[challange - 1]] {
    if (Challanges* live = boardRef.get()) (live->*claim)();
  });
  gift.addComponent<engine::Animator>(giftAnimator("Gift" + n + "Button"));

  // Made after the gift, since later siblings draw over earlier ones.
  engine::Object& stamp = engine::createUiObject(world, "Claimed" + n, &row,
                                                 engine::UiRectDef::pinned({1, 0.5f}, kStampSize, {-kStampInset, 0}));
  engine::Image& stampFace =
      addPicture(world, stamp, "Claimed" + n + "Stamp", engine::UiRectDef::fill(), "panel", kStampColour);
  addText(world, stampFace.object(), "Claimed" + n + "Label", engine::UiRectDef::fill(), "CLAIMED", kStampFont,
          palette::kText, engine::HorizontalAlign::Center, true);
  // Hidden from the start, in agreement with Unclaimed, so no stamp shows before the animator has
  // taken its first step.
  stampFace.object().setActive(false);
  board.claimedStamp(challange) =
      stamp.addComponent<engine::Animator>(stampAnimator("Claimed" + n + "Stamp")).refAs<engine::Animator>();
}

/// A side bar in an upper corner: an icon and a number on an opaque strip.
engine::Ref<engine::Animator> buildSideBar(engine::World& world, engine::Object& canvas, const std::string& name,
                                           bool left, const std::string& icon, const std::string& show,
                                           const std::string& exit) {
  // Anchor and inset change sides together. The inset has to point inwards from its corner: (30,
  // -35) from the upper left, (-30, -35) from the upper right.
  const glm::vec2 anchor{left ? 0.0f : 1.0f, 1.0f};
  const glm::vec2 inset{left ? kSideBarInset.x : -kSideBarInset.x, -kSideBarInset.y};
  engine::Object& holder =
      engine::createUiObject(world, name, &canvas, engine::UiRectDef::pinned(anchor, kSideBarSize, inset));
  engine::Object& bar = engine::createUiObject(world, name + "Strip", &holder, engine::UiRectDef::fill());
  bar.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  addPicture(world, bar, name + "Icon", engine::UiRectDef::pinned({0, 0.5f}, {kSideBarIcon, kSideBarIcon}, {20, 0}),
             icon);
  // The text starts at 86 + 40 = 126: the icon covers 20 to 106, which leaves a gap of 20.
  addText(world, bar, name + "Text", engine::UiRectDef::fill(kSideBarIcon + 40, 0, 20, 0), "0", kSideBarFont,
          palette::kAccent, engine::HorizontalAlign::Right, true);
  // The strip is hidden, not the holder, whose animator has to be running to show it.
  bar.setActive(false);
  return holder.addComponent<engine::Animator>(sideBar(name + "Strip", show, exit)).refAs<engine::Animator>();
}

}  // namespace

// Looks the board up through Instance() at the tap and not while building, as this button is made
// before the board exists. The sound does not depend on the board being found.
void addChallangesButton(engine::World& world, engine::Object& canvas, engine::Ref<game::LevelAudioManager> sound) {
  addMenuButton(world, canvas, "ChallangesButton", "Challenges", kOpenButtonCentre, kOpenButtonSize, [sound] {
    if (Challanges* board = Challanges::Instance()) board->ShowcaseChallanges_UI();
    if (sound) sound->CHALLANGES_SOUNDS_CloseOpenUI();
  });
}

void buildChallangesBoard(engine::World& world, engine::Object& canvas, engine::Ref<game::LevelAudioManager> sound) {
  // The overlay comes before the board's holder and therefore draws under it.
  engine::Object& overlay = engine::createUiObject(world, "ChallangesDarken", &canvas, engine::UiRectDef::fill());
  engine::Object& dim = engine::createUiObject(world, "ChallangesDim", &overlay, engine::UiRectDef::fill());
  // Catches the clicks meant for the level buttons while the board is up.
  dim.addComponent<engine::Image>(engine::ImageDef{.color = {0.0f, 0.0f, 0.0f, kDimAlpha}});
  dim.setActive(false);
  auto& darken = overlay.addComponent<engine::Animator>(darkenLighten("ChallangesDim"));

  engine::Object& holder = engine::createUiObject(world, "ChallangesBoard", &canvas, engine::UiRectDef::fill());
  // Added before any row is built: buildRow reads the kills and rewards from it and fills its
  // animator slots.
  auto& board = holder.addComponent<Challanges>();
  engine::Ref<Challanges> boardRef = board.refAs<Challanges>();
  board.anime_DarkenLighten = darken.refAs<engine::Animator>();
  board.checkmark_sprite = "star";

  // Left switched on here, unlike the dim and the side bars' strips, because the tagged images
  // inside must be found at the scene's start. The Closed state hides it afterwards.
  engine::Object& panel =
      engine::createUiObject(world, "ChallangesPanel", &holder, engine::UiRectDef::centered(kBoardSize, kBoardOffset));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  addText(world, panel, "ChallangesTitle", engine::UiRectDef::pinned({0.5f, 1}, kTitleSize, {0, -kTitleDrop}),
          "Challenges", kTitleFont, palette::kAccent, engine::HorizontalAlign::Center, true);

  engine::Object* pages[2] = {};
  for (int p = 0; p < 2; ++p) {
    pages[p] = &engine::createUiObject(world, "ChallangesPage" + std::to_string(p + 1), &panel,
                                       engine::UiRectDef::fill(0, kPageBottom, 0, kPageTop));
    // Numbers the challenges 1 to 4 on the first page and 5 to 8 on the second: p = 1, row = 2
    // gives 7. Keep both loops ascending, as the tagged objects are to be made in that order.
    for (int row = 0; row < kRowsPerPage; ++row) buildRow(world, *pages[p], p * kRowsPerPage + row + 1, row, board);
  }
  board.UI_slide1 = pages[0]->ref();
  board.UI_slide2 = pages[1]->ref();

  // Turns a member function into a click callback that checks on each click whether the board
  // still lives. withSound does the same for the audio manager, which may be missing altogether.
  auto withBoard = [boardRef](void (Challanges::*operation)()) {
    return [boardRef, operation] {
      if (Challanges* live = boardRef.get()) (live->*operation)();
    };
  };
  auto withSound = [sound](void (game::LevelAudioManager::*operation)()) {
    return [sound, operation] {
      if (sound) (sound.get()->*operation)();
    };
  };
  addMenuButton(world, panel, "NextChallangesButton", "Next page", kNextPageCentre, kBoardButtonSize,
                withBoard(&Challanges::ClickEvent_NextChallanges))
      .onClick.add(withSound(&game::LevelAudioManager::PLAY_SOUND_Other));
  addMenuButton(world, panel, "CollectAllButton", "Collect all", kCollectAllCentre, kBoardButtonSize,
                withBoard(&Challanges::ClickEvent_CollectAllRewards));
  addMenuButton(world, panel, "CloseChallangesButton", "Close", kCloseCentre, kBoardButtonSize,
                withBoard(&Challanges::CloseChallanges_UI))
      .onClick.add(withSound(&game::LevelAudioManager::CHALLANGES_SOUNDS_CloseOpenUI));

  // The animator sits on the holder, so the panel is named directly, while the pages, one level
  // deeper, need their path through the panel.
  board.anime_Challanges =
      holder
          .addComponent<engine::Animator>(
              boardPanel("ChallangesPanel", "ChallangesPanel/ChallangesPage1", "ChallangesPanel/ChallangesPage2"))
          .refAs<engine::Animator>();

  // Children of the canvas and not of the panel, so they neither scale nor close with it. Made
  // last, they draw over the board. Each pair of triggers belongs to one bar.
  board.CoinsSideBarAnime = buildSideBar(world, canvas, "CoinsSideBar", true, "coin", "showCoins", "exitCoins");
  board.KillCounterSideBarAnime = buildSideBar(world, canvas, "KillsSideBar", false, "enemy", "showKills", "exitKills");
}

}  // namespace scenes
