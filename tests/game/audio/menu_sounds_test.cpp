/*
 * Drives the menu, shop, level-select and canvas sound components in a hand-built world and judges
 * them by the mixer's record of plays. Sounds are asked for in two ways: a static request flag,
 * which the component answers during a later world step, or a direct call, which plays within the
 * call. The tests raise flags or send operations, step the world where flags are used, then read
 * which clip played, on which source and in what order. The flags are shared by the whole program,
 * so each test starts by resetting them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/audio/level_audio_manager.h"
#include "game/audio/main_menu_sfx.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/audio/shop_audio_manager.h"
#include "game/state/shared_run_flags.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Menu = game::mainMenuSoundManager;
using Shop = game::ShopAudioManager;

class MenuSoundsTest : public ::testing::Test {
 protected:
  // Runs before each test on a fresh world. The request flags are static and outlive that world,
  // so without the reset a flag left raised by one test could sound in the next.
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    // Music needs a clip that exists to keep playing.
    for (const char* music : {"aClip_BGmusic", "aClip_bg"})
      engine::AudioMixer::of(world).clips().add({.name = music, .file = "", .seconds = 30.0f, .loop = true});
  }

  // The object's name is what plays() later matches as the source, so each source in a test needs
  // a name of its own.
  engine::AudioSource& source(const char* name, engine::AudioSourceDef def = {}) {
    return world.createObject(name).addComponent<engine::AudioSource>(def);
  }

  // Builds a menu with one source for music and another for clicks, so a test can tell which of
  // them a clip came from. Each clip is named after the field that holds it, which makes a
  // mixed-up field show as a wrong name in the record.
  Menu& makeMenu() {
    // The scope holds back the components' creation steps until it ends, so they find the sources
    // and clip names already filled in.
    engine::World::BuildScope scope(world);
    auto& menu = world.createObject("MenuSound").addComponent<Menu>();
    menu.aSource_BackgroundMusic = source("MenuMusic", {.loop = true}).refAs<engine::AudioSource>();
    menu.aClip_BGmusic = "aClip_BGmusic";
    menu.aSource_clickEvents = source("MenuClicks").refAs<engine::AudioSource>();
    menu.aClip_PlayButtonPress = "aClip_PlayButtonPress";
    menu.aClip_LevelsButtonPress = "aClip_LevelsButtonPress";
    menu.aClip_BackButtonPress = "aClip_BackButtonPress";
    menu.aClip_ExitButtonPress = "aClip_ExitButtonPress";
    menu.aClip_OtherStuffButtonPress = "aClip_OtherStuffButtonPress";
    menu.aClip_Chest = "aClip_Chest";
    menu.aClip_ChestDenied = "aClip_ChestDenied";
    return menu;
  }

  Shop& makeShop() {
    engine::World::BuildScope scope(world);
    auto& shop = world.createObject("ShopSound").addComponent<Shop>();
    // Left without looping, unlike the menu's music source, so that the looping test proves the
    // shop turns it on itself.
    shop.aSource_BG_Music = source("ShopMusic").refAs<engine::AudioSource>();
    shop.aClip_BG_Music = "aClip_BG_Music";
    shop.aSource_ClickEvents = source("ShopClicks").refAs<engine::AudioSource>();
    shop.aClip_ClickSound_other = "aClip_ClickSound_other";
    shop.aClip_buy_upgrade_click = "aClip_buy_upgrade_click";
    shop.aClip_deny_buy_upgrade_click = "aClip_deny_buy_upgrade_click";
    shop.aClip_Swish = "aClip_Swish";
    shop.aClip_Select = "aClip_Select";
    return shop;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  std::size_t plays(const char* clip, const char* source = "") {
    return engine::AudioMixer::of(world).playCount(clip, source);
  }
  /// Clips played since the last call, in order.
  std::vector<std::string> newPlays() {
    // Reading empties the mixer's record, which also sets the counts of plays() back to zero. The
    // names are copied into strings first, so they outlast the cleared records.
    auto& mixer = engine::AudioMixer::of(world);
    std::vector<std::string> clips;
    for (const engine::PlayRecord& play : mixer.plays()) clips.emplace_back(play.clip);
    mixer.clearPlays();
    return clips;
  }

  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
};

// Pairs a static request flag with the clip it must sound. The pointer stays good with no
// component alive, so a request can be raised before one is built.
struct Request {
  bool* flag;
  const char* clip;
};

// The order matters: it is the order in which requests raised in one frame must sound, and a test
// compares the record with this table entry by entry.
const std::vector<Request> kMenuRequests = {
    {&Menu::play_Click, "aClip_PlayButtonPress"},        {&Menu::levels_Click, "aClip_LevelsButtonPress"},
    {&Menu::back_Click, "aClip_BackButtonPress"},        {&Menu::exit_Click, "aClip_ExitButtonPress"},
    {&Menu::other_Click, "aClip_OtherStuffButtonPress"}, {&Menu::chestOpen_Click, "aClip_Chest"},
    {&Menu::chestDenied_Click, "aClip_ChestDenied"},
};

TEST_F(MenuSoundsTest, TheMenuMusicStartsAtSceneStartAndEachRequestPlaysItsClipOnceOnTheClickSource) {
  makeMenu();
  step();
  EXPECT_EQ(newPlays(), std::vector<std::string>{"aClip_BGmusic"});
  EXPECT_TRUE(world.find("MenuMusic")->getComponent<engine::AudioSource>()->isPlaying());
  for (const Request& request : kMenuRequests) {
    SCOPED_TRACE(request.clip);
    *request.flag = true;
    // Three frames rather than one: a flag left raised would sound again in the later frames and
    // push the counts below past one.
    step(3);
    EXPECT_FALSE(*request.flag) << "lowered once played";
    // Must come before newPlays(), which clears the record this count is taken from.
    EXPECT_EQ(plays(request.clip, "MenuClicks"), 1u);
    EXPECT_EQ(newPlays().size(), 1u);
  }
}

TEST_F(MenuSoundsTest, AllMenuRequestsOfOneFrameSoundInThatFrameInTableOrder) {
  makeMenu();
  step();
  newPlays();
  // Raised in the opposite order to the table, where back is third and chest open sixth. Back is
  // still expected first, so the order of raising plays no part.
  Menu::chestOpen_Click = true;
  Menu::back_Click = true;
  step();
  EXPECT_EQ(newPlays(), (std::vector<std::string>{"aClip_BackButtonPress", "aClip_Chest"}));
  for (const Request& request : kMenuRequests) *request.flag = true;
  step();
  std::vector<std::string> all;
  for (const Request& request : kMenuRequests) all.push_back(request.clip);
  EXPECT_EQ(newPlays(), all);
}

TEST_F(MenuSoundsTest, MenuRequestsRaisedBeforeTheMenuExistsAreDroppedSilently) {
  // Raised while no menu exists. The first frames must then record the music alone, and the flags
  // must end lowered rather than wait for a later frame.
  for (const Request& request : kMenuRequests) *request.flag = true;
  makeMenu();
  step(2);
  EXPECT_EQ(newPlays(), std::vector<std::string>{"aClip_BGmusic"});
  for (const Request& request : kMenuRequests) EXPECT_FALSE(*request.flag) << request.clip;
}

TEST_F(MenuSoundsTest, TheMenuSettersLowerTheirRequestWithoutASound) {
  Menu& menu = makeMenu();
  step();
  newPlays();
  // The setters run before the next step, so the menu's update finds nothing left to play. The two
  // chest requests are not covered here.
  Menu::play_Click = Menu::levels_Click = Menu::back_Click = Menu::exit_Click = Menu::other_Click = true;
  menu.setPlay_Click();
  menu.setLevels_Click();
  menu.setBack_Click();
  menu.setExit_Click();
  menu.setOther_Click();
  step();
  EXPECT_TRUE(newPlays().empty());
}

// Kept in playing order like the menu's table: select comes before deny.
const std::vector<Request> kShopRequests = {
    {&Shop::playClickSound_other, "aClip_ClickSound_other"},
    {&Shop::playBuyUpgradeClickSound, "aClip_buy_upgrade_click"},
    {&Shop::playSelectSound, "aClip_Select"},
    {&Shop::playDenyBuyUpgradeClickSound, "aClip_deny_buy_upgrade_click"},
};

TEST_F(MenuSoundsTest, ShopRequestsPlayInOrderAndAreDroppedWhenTheShopIsSwitchedOn) {
  for (const Request& request : kShopRequests) *request.flag = true;
  Shop& shop = makeShop();
  step();
  EXPECT_EQ(newPlays(), std::vector<std::string>{"aClip_BG_Music"}) << "raised with no shop open: dropped";
  for (const Request& request : kShopRequests) *request.flag = true;
  step();
  std::vector<std::string> all;
  for (const Request& request : kShopRequests) all.push_back(request.clip);
  EXPECT_EQ(newPlays(), all);
  for (const Request& request : kShopRequests) EXPECT_FALSE(*request.flag);

  // The request is raised while the component is off, so the drop has to come from switching it
  // on, not only from its creation. The empty record also shows that the music does not start a
  // second time.
  shop.setEnabled(false);
  Shop::playSelectSound = true;
  shop.setEnabled(true);
  step();
  EXPECT_TRUE(newPlays().empty()) << "switching the shop sound on again drops it too";
}

// The shop music loops like every other screen's, though its source was
// not built to loop: a shop the player browses long is never silent.
TEST_F(MenuSoundsTest, TheShopMusicLoopsOnItsSource) {
  auto& mixer = engine::AudioMixer::of(world);
  // Registered before the shop is built, so its length is known when the music starts. At 0.5 s,
  // the 120 frames below last 2 s, or four lengths; starting the clip anew each time would give
  // several plays instead of one.
  mixer.clips().add({.name = "aClip_BG_Music", .file = "aClip_BG_Music.ogg", .seconds = 0.5, .loop = true});
  makeShop();
  step(120);
  EXPECT_EQ(plays("aClip_BG_Music", "ShopMusic"), 1u) << "one voice, looping";
  ASSERT_EQ(mixer.activeVoices().size(), 1u) << "still playing four times its length later";
  EXPECT_TRUE(mixer.activeVoices()[0].loop);
}

TEST_F(MenuSoundsTest, DirectShopOperationsPlayOnTheClickSource) {
  makeShop();
  step();
  newPlays();
  struct Case {
    const char* operation;
    const char* clip;
  };
  // No step follows the call, so the sound must start within the operation itself and not wait for
  // an update as the flags do. Operations are sent by name, and a true result means the component
  // knew the name.
  for (const Case& c : std::vector<Case>{{"Denieeeed", "aClip_deny_buy_upgrade_click"},
                                         {"SWIIIIIISH", "aClip_Swish"},
                                         {"SelectSound_audio", "aClip_Select"}}) {
    EXPECT_TRUE(world.findComponent<Shop>()->onMessage(c.operation));
    EXPECT_EQ(plays(c.clip, "ShopClicks"), 1u) << c.operation;
  }
}

TEST_F(MenuSoundsTest, TheLevelSelectSoundsPlayOnTheirSourcesAndItsMusicOnItsOwn) {
  game::LevelAudioManager* level = nullptr;
  {
    engine::World::BuildScope scope(world);
    engine::Object& object = world.createObject("LevelSound");
    // Sits on the same object as the manager and is never assigned to it. The check on aSource_bg
    // below relies on the manager finding this source by itself.
    object.addComponent<engine::AudioSource>(engine::AudioSourceDef{.loop = true});
    level = &object.addComponent<game::LevelAudioManager>();
    level->aClip_bg = "aClip_bg";
    level->aSource_clicks = source("Clicks").refAs<engine::AudioSource>();
    level->aSource_Challanges = source("Board").refAs<engine::AudioSource>();
    level->aClip_SelectLevel = "aClip_SelectLevel";
    level->aClip_other = "aClip_other";
    level->aClip_BackExit = "aClip_BackExit";
    level->aClip_GET_REWARD_SOUND = "aClip_GET_REWARD_SOUND";
    level->aClip_CloseOpenUI_SOUND = "aClip_CloseOpenUI_SOUND";
    level->aClip_CollectAll_SOUND = "aClip_CollectAll_SOUND";
    level->aClip_GetCoins_SOUND = "aClip_GetCoins_SOUND";
  }
  step();
  EXPECT_EQ(plays("aClip_bg", "LevelSound"), 1u);
  EXPECT_TRUE(level->aSource_bg->isPlaying());
  struct Case {
    const char* operation;
    const char* clip;
    const char* source;
  };
  // The first three operations belong to the click source and the other four to the board's.
  // Counting by clip and source together catches a sound sent to the wrong one.
  for (const Case& c : std::vector<Case>{{"PLAY_SOUND_SelectLevel", "aClip_SelectLevel", "Clicks"},
                                         {"PLAY_SOUND_Other", "aClip_other", "Clicks"},
                                         {"PLAY_SOUND_BackExit", "aClip_BackExit", "Clicks"},
                                         {"CHALLANGES_SOUNDS_GetReward", "aClip_GET_REWARD_SOUND", "Board"},
                                         {"CHALLANGES_SOUNDS_CloseOpenUI", "aClip_CloseOpenUI_SOUND", "Board"},
                                         {"CHALLANGES_SOUNDS_CollectAll", "aClip_CollectAll_SOUND", "Board"},
                                         {"CHALLANGES_SOUNDS_GetCoins", "aClip_GetCoins_SOUND", "Board"}}) {
    EXPECT_TRUE(level->onMessage(c.operation));
    EXPECT_EQ(plays(c.clip, c.source), 1u) << c.operation;
  }
}

TEST_F(MenuSoundsTest, TheCanvasEffectPlaysItsOwnClipOrRaisesAMenuRequest) {
  game::mainMenuSFX* sfx = nullptr;
  {
    engine::World::BuildScope scope(world);
    engine::Object& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::AudioSource>();
    sfx = &canvas.addComponent<game::mainMenuSFX>();
    sfx->aClip_SFX = "aClip_SFX";
  }
  step();
  sfx->PlaySFX();
  EXPECT_EQ(plays("aClip_SFX", "Canvas"), 1u);
  // No menu exists in this world, so nothing lowers the flag and it can be read straight after the
  // call. The back request is checked as still low before AdSFX raises it, which shows that the
  // two calls raise different requests.
  sfx->ShopSFX();
  EXPECT_TRUE(Menu::play_Click);
  EXPECT_FALSE(Menu::back_Click);
  sfx->AdSFX();
  EXPECT_TRUE(Menu::back_Click);
}

}  // namespace
