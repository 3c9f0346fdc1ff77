/*
 * Builds the menu's two reward flows: a free gift and a chest, each with a button, a picture
 * beside it and a full-screen card. Buttons and cards are made in separate passes because later
 * siblings draw on top, so the button parts are handed on to the functions that build the cards.
 * After that, animators drive the flow: triggers start clips, and events inside the clips mark the
 * moment for the next step. The clips find objects by name, so the names given while building and
 * those in the clips must change together.
 */
#include "scenes/menus/main_menu_gifts.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/menus/handle_main_menu.h"
#include "game/rewards/chest.h"
#include "game/rewards/gift.h"
#include "game/rewards/reward_cards.h"
#include "scenes/common/chest_pictures.h"
#include "scenes/common/palette.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

// The gift sits in the upper-right corner, opposite the back button, so it
// is the first thing a returning player sees; the chest waits at the foot.
constexpr glm::vec2 kGiftButtonCentre{890, 1810};
constexpr glm::vec2 kGiftButtonSize{300, 110};
// The countdown under the gift keeps a margin from the screen's edge.
constexpr glm::vec2 kGiftTimerCentre{875, 1722};
constexpr glm::vec2 kGiftTimerSize{330, 70};
// With the button spanning 740 to 1040 across, a 100 wide box centred at 690 ends at 740, right
// against the button's left edge.
constexpr glm::vec2 kGiftBoxCentre{690, 1810};
constexpr glm::vec2 kGiftBoxSize{100, 100};
constexpr glm::vec2 kChestButtonCentre{890, 130};
constexpr glm::vec2 kChestButtonSize{300, 110};
constexpr glm::vec2 kChestBoxCentre{690, 130};
constexpr glm::vec2 kChestBoxSize{110, 110};
constexpr glm::vec2 kCardSize{720, 900};
constexpr glm::vec2 kCardPictureSize{360, 360};
constexpr glm::vec2 kCardSmallPictureSize{120, 120};
constexpr glm::vec2 kCardButtonSize{360, 120};
// How dark the screen behind a reward card gets.
constexpr float kDimAlpha = 0.6f;
// A card pops in over a third of a second; the reward appears once it has settled.
constexpr float kCardPopSeconds = 0.3f;
constexpr float kRevealDelay = 0.35f;
// Counted from the start of the card's clip, like the reveal delay. The picture's own 0.3 s pop
// runs from 0.35 to 0.65, so the texts start to fade in just as it settles.
constexpr float kTextsDelay = 0.6f;
// The chest rattles this long before its card flies in.
constexpr float kChestOpenSeconds = 0.6f;
constexpr int kCountdownFontSize = 61;
// A clip runs this much past its last event, so the event is sure to come.
constexpr float kEventRoom = 0.05f;

// Every reward the gift can give, equally likely.
const std::vector<std::string> kGiftPictures = {"emerald", "emerald1", "emerald2", "emerald3", "emerald4", "coins"};

// Takes a centre measured from the parent's lower-left corner and turns it into the corner offset
// that pinning needs: the gift box, centred at {690, 1810} and 100 square, is pinned at {640,
// 1760}.
engine::Object& uiObject(engine::World& world, const char* name, engine::Object& parent, glm::vec2 centre,
                         glm::vec2 size) {
  return engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, centre - size * 0.5f));
}

engine::Text& addText(engine::Object& object, const std::string& text, int size) {
  return object.addComponent<engine::Text>(
      engine::TextDef{.text = text, .fontSize = size, .color = palette::kText, .bold = true, .shrinkToFit = true});
}

// A full-screen card: hidden until `showTrigger` (or `alsoShow`), gone again on `hideTrigger`.
engine::AnimatorDef cardAnimation(const std::string& panel, const char* showTrigger, const char* alsoShow,
                                  const char* hideTrigger) {
  engine::AnimatorDef def;
  // Hides the panel below the animator's object, not that object itself, which stays active while
  // the card is out of sight.
  def.state("Hidden").clip(engine::ClipDef{}.shown(panel, {{0, false}}));
  // The path follows the names buildCard gives, such as "ChestCardPanel/ChestCardPanelBody". Only
  // the body scales, so the dim layer covers the whole screen from the first frame.
  engine::ClipDef shown =
      engine::ClipDef{}
          .shown(panel, {{0, true}})
          .scale(panel + "/" + panel + "Body", {{0, {0.2f, 0.2f, 1}}, {kCardPopSeconds, {1, 1, 1}}});
  def.state("Shown").clip(std::move(shown));
  def.transition("Hidden", "Shown").onTrigger(showTrigger);
  // A null second trigger leaves just one way to show the card.
  if (alsoShow) def.transition("Hidden", "Shown").onTrigger(alsoShow);
  def.transition("Shown", "Hidden").onTrigger(hideTrigger);
  return def;
}

// A picture that pops once on its trigger.
engine::AnimatorDef popOn(const char* trigger, float seconds) {
  engine::AnimatorDef def;
  def.state("Idle");
  // Starts and ends at normal size, so returning to Idle causes no jump; with 0.4 seconds the peak
  // of 1.25 comes at 0.2.
  def.state("Pop").clip(
      engine::ClipDef{}.scale({{0, {1, 1, 1}}, {seconds / 2, {1.25f, 1.25f, 1}}, {seconds, {1, 1, 1}}}));
  def.transition("Idle", "Pop").onTrigger(trigger);
  // Without this way back the picture would pop for the first trigger and then stay in Pop.
  def.transition("Pop", "Idle").onClipEnd();
  return def;
}

// The gift button's glow while a gift waits to be opened.
engine::AnimatorDef alertAnimation() {
  engine::AnimatorDef def;
  def.state("Quiet").clip(engine::ClipDef{}.shown("GiftAlertGlow", {{0, false}}));
  // One pulse lasts a second and does not loop, so once the triggers stop the glow goes out when
  // the current pulse ends.
  def.state("Ready").clip(engine::ClipDef{}
                              .shown("GiftAlertGlow", {{0, true}})
                              .alpha("GiftAlertGlow", {{0, 0.2f}, {0.5f, 0.8f}, {1.0f, 0.2f}}));
  def.transition("Quiet", "Ready").onTrigger("rewardReady");
  // The trigger comes every frame while the gift waits; the glow plays on, then rests.
  def.transition("Ready", "Quiet").onClipEnd();
  return def;
}

// The gift card pops in, reveals its picture and then its texts, and
// shrinks away (taking its texts with it) before it hides.
engine::AnimatorDef giftCardAnimation() {
  const std::string body = "GiftCardPanel/GiftCardPanelBody";
  engine::AnimatorDef def;
  def.state("Hidden").clip(engine::ClipDef{}.shown("GiftCardPanel", {{0, false}}));
  // The card is full size at 0.3, the picture is revealed at 0.35 and the texts at 0.6; the clip
  // itself runs to 0.65.
  def.state("Shown").clip(engine::ClipDef{}
                              .shown("GiftCardPanel", {{0, true}})
                              .scale(body, {{0, {0.2f, 0.2f, 1}}, {kCardPopSeconds, {1, 1, 1}}})
                              .event(kRevealDelay, "RevealReward")
                              .event(kTextsDelay, "RevealRewardCard")
                              // long enough for both events to come
                              .length(kTextsDelay + kEventRoom));
  // The event at time 0 sends the texts away as the shrinking starts. The panel is hidden only
  // when the clip ends, 0.3 seconds later, and no trigger leads out of this state before then.
  def.state("Closing").clip(engine::ClipDef{}
                                .scale(body, {{0, {1, 1, 1}}, {kCardPopSeconds, {0.2f, 0.2f, 1}}})
                                .event(0, "goodbyeRewardCard"));
  def.transition("Hidden", "Shown").onTrigger("ShowGiftCard");
  def.transition("Shown", "Closing").onTrigger("byebyeGiftCard");
  def.transition("Closing", "Hidden").onClipEnd();
  return def;
}

// Plain pointers for use while building; whatever is kept afterwards is stored as a Ref. The root
// carries the animator, and the body takes the card's contents.
struct CardParts {
  engine::Object* root;
  engine::Object* body;
};

// Nests root, dim panel and body, naming the last two after the card with "Panel" and "PanelBody"
// added. The animation passed in must address exactly those names.
CardParts buildCard(engine::World& world, engine::Object& canvas, const std::string& name,
                    const engine::AnimatorDef& animation) {
  engine::Object& root = engine::createUiObject(world, name, &canvas, engine::UiRectDef::fill());
  root.addComponent<engine::Animator>(animation);
  engine::Object& panel = engine::createUiObject(world, name + "Panel", &root, engine::UiRectDef::fill());
  // Left as a raycast target, unlike the card's pictures, so it catches clicks meant for the menu
  // behind.
  panel.addComponent<engine::Image>(engine::ImageDef{.color = {0, 0, 0, kDimAlpha}});
  engine::Object& body =
      engine::createUiObject(world, name + "PanelBody", &panel, engine::UiRectDef::centered(kCardSize));
  body.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  return {&root, &body};
}

engine::Ref<engine::Text> cardText(engine::World& world, engine::Object& body, const char* name, float y, int size) {
  // Centring on half the card's width works only in a parent as wide as the card, and leaves 30
  // free on either side. The height counts from that parent's foot, which need not be the body's.
  engine::Object& object = uiObject(world, name, body, {kCardSize.x / 2, y}, {kCardSize.x - 60, 90});
  return addText(object, "", size).refAs<engine::Text>();
}

// The button, its box, countdown and alert; drawn under every card.
struct GiftButtonParts {
  // Carried over to buildGiftCard, which adds the click action to the button and takes the
  // animator from the box.
  engine::Button* button;
  engine::Object* box;
};

GiftButtonParts buildGiftButton(engine::World& world, engine::Object& canvas, game::HandleMainMenu& menu) {
  // 30 larger than the button each way, so 15 of glow shows on every side; made before the button
  // so that it lies beneath it.
  engine::Object& alert = uiObject(world, "GiftAlert", canvas, kGiftButtonCentre, kGiftButtonSize + glm::vec2(30));
  alert.addComponent<engine::Animator>(alertAnimation());
  engine::Object& glow = engine::createUiObject(world, "GiftAlertGlow", &alert, engine::UiRectDef::fill());
  glow.addComponent<engine::Image>(
      engine::ImageDef{.picture = "button", .color = palette::kAccent, .raycastTarget = false});

  engine::Object& box = uiObject(world, "GiftBox", canvas, kGiftBoxCentre, kGiftBoxSize);
  box.addComponent<engine::Image>(engine::ImageDef{.picture = "gift", .raycastTarget = false});
  box.addComponent<engine::Animator>(popOn("openGift", 0.4f));

  engine::Object& timer = uiObject(world, "ChestTimer", canvas, kGiftTimerCentre, kGiftTimerSize);
  auto& timerText = addText(timer, "", kCountdownFontSize);
  // The action is empty here because the Gift it must call sits on the card, which is built later.
  engine::Button& button =
      addMenuButton(world, canvas, "GiftButton", "Open", kGiftButtonCentre, kGiftButtonSize, [] {});
  // Despite their names, chestButton and chestTimer are the free gift's button and countdown, not
  // the paid chest's.
  menu.chestButton = button.refAs<engine::Button>();
  menu.chestTimer = timerText.refAs<engine::Text>();
  menu.BaseGiftAlert = alert.getComponent<engine::Animator>()->refAs<engine::Animator>();
  return {&button, &box};
}

void buildGiftCard(engine::World& world, engine::Object& canvas, engine::Button& button, engine::Object& box) {
  auto [card, body] = buildCard(world, canvas, "GiftCard", giftCardAnimation());
  auto& gift = card->addComponent<game::Gift>();
  auto& sounds = card->addComponent<engine::AudioSource>();
  gift.aSource_ClickEvents = sounds.refAs<engine::AudioSource>();
  gift.aClip_ShowGiftCard = "aClip_ShowGiftCard";
  gift.aClip_CloseGiftCard = "aClip_CloseGiftCard";
  gift.aClip_OpenGift = "aClip_OpenGift";
  gift.aClip_CannotOpenGift = "aClip_CannotOpenGift";
  // This animator belongs to the box out on the menu, not to anything on the card; its trigger is
  // "openGift".
  gift.anime_OpenGift = box.getComponent<engine::Animator>()->refAs<engine::Animator>();
  gift.rewardImages = kGiftPictures;

  // Both images start without a picture; the Gift holds Refs to them beside the list of reward
  // names.
  engine::Object& small = uiObject(world, "RewardImg", *body, {kCardSize.x / 2, 800}, kCardSmallPictureSize);
  gift.reward_Img = small.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false}).refAs<engine::Image>();
  engine::Object& picture = uiObject(world, "RewardCardImg", *body, {kCardSize.x / 2, 530}, kCardPictureSize);
  gift.rewardCard_Img =
      picture.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false}).refAs<engine::Image>();
  picture.addComponent<engine::Animator>(popOn("revealReward", 0.3f));

  // Full card width so that cardText centres properly inside it. The box spans 160 to 380 on the
  // body, which puts a text at 170 in here at 330 on the card.
  engine::Object& texts = uiObject(world, "GiftCardTexts", *body, {kCardSize.x / 2, 270}, {kCardSize.x, 220});
  {
    engine::AnimatorDef def;
    // Both texts are held fully transparent until the reveal. The clip names children that are
    // created only after this block, so renaming them there means renaming them here.
    def.state("Hidden").clip(engine::ClipDef{}.alpha("ItemName", {{0, 0.0f}}).alpha("ItemAmount", {{0, 0.0f}}));
    def.state("Shown").clip(engine::ClipDef{}
                                .alpha("ItemName", {{0, 0.0f}, {0.25f, 1.0f}})
                                .alpha("ItemAmount", {{0, 0.0f}, {0.25f, 1.0f}}));
    def.transition("Hidden", "Shown").onTrigger("revealRewardCard");
    def.transition("Shown", "Hidden").onTrigger("goodbyeRewardCard");
    texts.addComponent<engine::Animator>(def);
  }
  gift.itemName_text = cardText(world, texts, "ItemName", 170, 56);
  gift.itemAmount_text = cardText(world, texts, "ItemAmount", 70, 64);

  // Sits on the root beside the card's animator, whose clip raises the reveal and goodbye events,
  // and holds the animators of the picture and the texts.
  auto& reveal = card->addComponent<game::rewardCardGift>();
  reveal.anime_reward = picture.getComponent<engine::Animator>()->refAs<engine::Animator>();
  reveal.anime_rewardCard = texts.getComponent<engine::Animator>()->refAs<engine::Animator>();

  engine::Ref<game::Gift> giftRef = gift.refAs<game::Gift>();
  addMenuButton(world, *body, "CollectButton", "Collect", {kCardSize.x / 2, 110}, kCardButtonSize, [giftRef] {
    if (giftRef) giftRef->CloseGiftCard();
  });

  // Holds a Ref and tests it, so a click does nothing once the Gift is gone. One click makes both
  // calls, OpenGift first.
  button.onClick.add([giftRef] {
    if (!giftRef) return;
    giftRef->OpenGift();
    giftRef->ShowGiftCard();
  });
  gift.chestButton = button.refAs<engine::Button>();
}

engine::Object& buildChestButton(engine::World& world, engine::Object& canvas, game::HandleMainMenu& menu) {
  engine::Object& box = uiObject(world, "ChestBox", canvas, kChestBoxCentre, kChestBoxSize);
  box.addComponent<engine::Image>(engine::ImageDef{.picture = "chest", .raycastTarget = false});
  {
    engine::AnimatorDef def;
    def.state("Closed");
    // The swings shrink and end at zero, so the box is upright again when it returns to Closed.
    // The event comes with the last key, at 0.6 seconds.
    def.state("Opening").clip(
        engine::ClipDef{}
            .rotationZ({{0, 0.0f}, {0.15f, 12.0f}, {0.3f, -12.0f}, {0.45f, 8.0f}, {kChestOpenSeconds, 0.0f}})
            .event(kChestOpenSeconds, "FlyChestFly"));
    def.transition("Closed", "Opening").onTrigger("openChestMenu");
    def.transition("Opening", "Closed").onClipEnd();
    box.addComponent<engine::Animator>(def);
  }
  menu.chestAnime = box.getComponent<engine::Animator>()->refAs<engine::Animator>();
  engine::Ref<game::HandleMainMenu> menuRef = menu.refAs<game::HandleMainMenu>();
  addMenuButton(world, canvas, "ChestButton", "Chest 550", kChestButtonCentre, kChestButtonSize, [menuRef] {
    if (menuRef) menuRef->OpenChest();
  });
  // Returned because the Chest component goes onto this box once the card exists.
  return box;
}

void buildChestCard(engine::World& world, engine::Object& canvas, engine::Object& box, game::HandleMainMenu& menu) {
  // Either "goCard" or "FlyCard" shows this card, and "OffYouGo" hides it at once, without the
  // shrinking of the gift card.
  auto [card, body] =
      buildCard(world, canvas, "ChestCard", cardAnimation("ChestCardPanel", "goCard", "FlyCard", "OffYouGo"));
  // Placed on the box, the object whose Opening clip raises "FlyChestFly", not on the card it
  // refers to.
  auto& chest = box.addComponent<game::Chest>();
  menu.chest = chest.refAs<game::Chest>();
  chest.rewardCard = card->ref();
  chest.allEmeralds = kChestPictures;

  engine::Object& small = uiObject(world, "ChestReward", *body, {kCardSize.x / 2, 800}, kCardSmallPictureSize);
  small.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
  chest.reward = small.ref();
  engine::Object& picture = uiObject(world, "EmeraldCardReward", *body, {kCardSize.x / 2, 530}, kCardPictureSize);
  picture.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
  chest.emeraldCardReward = picture.ref();
  // These texts sit directly on the body, so they appear together with the card instead of fading
  // in later.
  chest.emeraldNameText = cardText(world, *body, "EmeraldNameText", 340, 56);
  chest.amountText = cardText(world, *body, "AmountText", 240, 64);

  menu.cardAnime = card->getComponent<engine::Animator>()->refAs<engine::Animator>();
  engine::Ref<game::HandleMainMenu> menuRef = menu.refAs<game::HandleMainMenu>();
  addMenuButton(world, *body, "ChestCardOkButton", "OK", {kCardSize.x / 2, 110}, kCardButtonSize, [menuRef] {
    if (menuRef) menuRef->FlyAwayCard();
    // Set outside the test, so the back sound is requested even if the menu is gone.
    game::mainMenuSoundManager::back_Click = true;
  });
}

}  // namespace

void buildMainMenuGifts(engine::World& world, engine::Object& canvas, game::HandleMainMenu& menu) {
  const GiftButtonParts gift = buildGiftButton(world, canvas, menu);
  engine::Object& chestBox = buildChestButton(world, canvas, menu);
  // Built last, the cards lie on top of every button while they show.
  buildGiftCard(world, canvas, *gift.button, *gift.box);
  // Comes after the gift card, so it would lie over that one too if both showed.
  buildChestCard(world, canvas, chestBox, menu);
}

}  // namespace scenes
