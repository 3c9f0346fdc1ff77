/*
 * Drives the main menu, its shop twin and the intro as real scenes in a headless world. A test
 * seeds the in-memory store where needed, loads a scene by build index, lets a second of frames
 * pass, then clicks objects by name or calls a handler on the menu component. Results are read
 * back from the store, the static sound flags, object visibility, the mixer and the scene name.
 * Values the menu picks up at start must be stored before the scene is loaded. Sound flags must be
 * read straight after a direct handler call, because the next frame may lower them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/services/device_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/menus/before_intro_script.h"
#include "game/menus/handle_main_menu.h"
#include "menu_world.h"

namespace {

using engine::SavedState;
using game::HandleMainMenu;
using game::mainMenuSoundManager;
using menus_test::MenuWorld;

// ----- the menu scene -----

class MainMenu : public MenuWorld {
 protected:
  // Looks the component up again on each call, so it follows a scene change. A reference kept from
  // it belongs to the scene loaded at that moment.
  HandleMainMenu& menu() { return the<HandleMainMenu>(); }
};

// The price is 550 and an exact purse is enough: 550 leaves 0, 2000 leaves 1450, while 549 is
// refused and stays whole. Exactly one of the two chest sounds is asked for in each case.
TEST_F(MainMenu, TheChestCostsItsPriceAndAShortPurseBuysNothing) {
  struct Case {
    int coins;
    int left;
    bool opens;
  };
  for (const Case& c : {Case{549, 549, false}, Case{550, 0, true}, Case{2000, 1450, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.coins);
    // SetUp runs once for the whole test, so each pass resets the static flags itself.
    game::resetSharedRunFlags();
    SavedState::SetInt("coins", c.coins);
    start(1);
    // Called directly instead of clicked: no frame runs before the checks, so the sound flags
    // still stand as the handler left them.
    menu().OpenChest();
    EXPECT_EQ(SavedState::GetInt("coins", -1), c.left);
    EXPECT_EQ(mainMenuSoundManager::chestOpen_Click, c.opens);
    EXPECT_EQ(mainMenuSoundManager::chestDenied_Click, !c.opens);
  }
}

// The wait must be strictly longer than five seconds: 5000 ms is still too early and 5001 ms is
// ready. An opening that lies in the future counts as not ready.
TEST_F(MainMenu, TheGiftIsNotReadyWhileTheClockReadsEarlierThanItsOpening) {
  start(1);
  HandleMainMenu& m = menu();
  struct Case {
    const char* what;
    std::int64_t openedMsAgo;  // negative: the clock was set back past the opening
    bool ready;
  };
  const Case cases[] = {{"4.9 s ago", 4900, false},
                        {"5 s ago", 5000, false},
                        {"5.001 s ago", 5001, true},
                        {"clock set back an hour", -3'600'000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A millisecond is 10,000 ticks, so 5001 ms is 50,010,000 ticks back. A negative age wraps in
    // the unsigned cast, and the subtraction wraps it back to a time 36,000,000,000 ticks ahead of
    // now. A plain unsigned "now minus opening" would then come out huge and look ready, which the
    // last case catches.
    HandleMainMenu::lastChestOpen = clock().ticks() - static_cast<std::uint64_t>(c.openedMsAgo * 10'000);
    EXPECT_EQ(m.IsChestReady(), c.ready);
  }
}

// With nothing stored the menu shows 0 coins and 4 lives. The second half changes the store under
// a running menu, so the texts must be refreshed by its frames and not just filled at start.
TEST_F(MainMenu, ShowsTheStoredCoinsAndLives) {
  start(1);
  auto shown = [&](const char* name) { return object(name).getComponent<engine::Text>()->text(); };
  EXPECT_EQ(shown("CoinNumText"), "0");
  EXPECT_EQ(shown("NumOfLivesText"), "4");
  SavedState::SetInt("coins", 1234);
  SavedState::SetInt("playerHealth", 2);
  frames(1);
  EXPECT_EQ(shown("CoinNumText"), "1234");
  EXPECT_EQ(shown("NumOfLivesText"), "2");
}

// Each call to GoBack undoes one layer: first the shop, then the settings, and with nothing left
// open it leaves the scene.
TEST_F(MainMenu, BackClosesTheTopPanelFirstThenLeavesForTheIntro) {
  start(1);
  click("SettingsButton");
  object("SecondBaseShop").setActive(true);  // both shown at once
  menu().GoBack();
  EXPECT_FALSE(object("SecondBaseShop").activeSelf());
  EXPECT_TRUE(object("Settings").activeSelf());
  EXPECT_TRUE(mainMenuSoundManager::back_Click);
  EXPECT_EQ(menu().anime->triggerSetCount("closeShopAddOn"), 1);

  // No frame runs between the two calls, so the flag is lowered by hand; otherwise the first press
  // would satisfy the check for the second.
  mainMenuSoundManager::back_Click = false;
  menu().GoBack();
  EXPECT_FALSE(object("Settings").activeSelf());
  EXPECT_TRUE(mainMenuSoundManager::back_Click);
  EXPECT_FALSE(mainMenuSoundManager::other_Click);

  mainMenuSoundManager::back_Click = false;
  // With no panel open the same call asks for the ordinary click sound instead of the back sound.
  // The scene change takes time, hence the 1.5 seconds before the name is checked.
  menu().GoBack();
  EXPECT_FALSE(mainMenuSoundManager::back_Click);
  EXPECT_TRUE(mainMenuSoundManager::other_Click);
  seconds(1.5f);
  EXPECT_EQ(world.sceneName(), "BeforeIntro");
}

TEST_F(MainMenu, TheShopCategoriesOpenAndBackClosesThem) {
  start(1);
  menu().ShopCategories();
  EXPECT_TRUE(mainMenuSoundManager::other_Click);
  // The sound flag is checked before this frame and the panel after it.
  frames(1);
  EXPECT_TRUE(object("SecondBaseShop").activeSelf());
  EXPECT_TRUE(menu().open_state);
  click("CloseShopButton");
  frames(1);
  EXPECT_FALSE(object("SecondBaseShop").activeSelf());
  EXPECT_FALSE(menu().open_state);
  // Closing the shop must stay in the menu scene and not fall through to the step that leaves for
  // the intro.
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

// Build index 28 is a separate scene with the same menu component. The shop must be visible
// through all its parents without a click, and its buttons must lead on from there.
TEST_F(MainMenu, TheShopTwinOpensWithItsShopCategoriesShowing) {
  start(28);
  EXPECT_EQ(world.sceneName(), "MainShop");
  EXPECT_TRUE(object("SecondBaseShop").activeInHierarchy());
  click("LaserShopButton");
  seconds(1.5f);
  EXPECT_EQ(world.sceneName(), "LaserShop");
}

TEST_F(MainMenu, TheExitDialogOpensClosesAndQuits) {
  start(1);
  menu().option_No();  // closed: nothing, not even a sound
  EXPECT_FALSE(mainMenuSoundManager::other_Click);
  EXPECT_EQ(menu().anime_Exit->triggerSetCount("closeDarkenExit"), 0);

  // the flags are read before the menu's sound component plays and lowers them
  menu().show_Exit_UI();
  EXPECT_TRUE(mainMenuSoundManager::exit_Click);
  frames(1);
  EXPECT_TRUE(menu().exit_window_open);
  EXPECT_TRUE(object("ExitPanel").activeSelf());
  menu().option_No();
  EXPECT_TRUE(mainMenuSoundManager::other_Click);
  frames(1);
  EXPECT_FALSE(menu().exit_window_open);
  EXPECT_FALSE(object("ExitPanel").activeSelf());
  EXPECT_FALSE(world.quitRequested());

  // The second round goes through the buttons, so their wiring is covered as well as the handlers
  // called above. Only Yes may raise the quit request.
  click("ExitButton");
  frames(1);
  click("ExitYesButton");
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(MainMenu, EscapeOpensTheExitDialogAndClosesItAgain) {
  start(1);
  // One frame down and one frame up, so that the second tap counts as a new press and not as a key
  // still held.
  auto tapEscape = [&] {
    world.input().pressKey(engine::Key::Escape);
    frames(1);
    world.input().releaseKey(engine::Key::Escape);
    frames(1);
  };
  tapEscape();
  EXPECT_TRUE(menu().exit_window_open);
  tapEscape();
  EXPECT_FALSE(menu().exit_window_open);
  EXPECT_FALSE(world.quitRequested());
}

// The keys reach the exit dialog on No, however the focus stood before and
// whichever answer it rested on last time: Escape then Enter never quits.
TEST_F(MainMenu, TheExitDialogOpensWithTheFocusOnNo) {
  // The scene is loaded once for all three cases, so the focus carries over from one to the next.
  // Each case must therefore end with the dialog closed.
  start(1);
  auto tap = [&](engine::Key key) {
    world.input().pressKey(key);
    frames(1);
    world.input().releaseKey(key);
    seconds(0.5f);
  };
  auto focused = [&] {
    const engine::Object* on = engine::UiSystem::of(world).focus().focused();
    return on ? on->name() : std::string("nothing");
  };
  struct Case {
    const char* what;
    std::vector<engine::Key> before;
  };
  // In the last case Escape opens the dialog and Left moves from No to Yes, which sets up the
  // remembered answer that must not survive.
  const Case cases[] = {{"the focus hidden", {}},
                        {"the focus shown on the menu", {engine::Key::Down}},
                        {"the focus moved to Yes the last time", {engine::Key::Escape, engine::Key::Left}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (engine::Key key : c.before) tap(key);
    // True just for the case that opened the dialog itself. Yes is confirmed as focused first,
    // then Escape closes the dialog without answering.
    if (menu().exit_window_open) {
      ASSERT_EQ(focused(), "ExitYesButton");
      tap(engine::Key::Escape);
    }
    ASSERT_FALSE(menu().exit_window_open);
    tap(engine::Key::Escape);
    ASSERT_TRUE(menu().exit_window_open);
    tap(engine::Key::Return);  // shows the focus, or presses what it rests on
    // Still open means the first Enter merely revealed the focus, so it must rest on No and a
    // second Enter presses it. If the dialog is already closed, the missing quit request below
    // shows that Yes was not pressed.
    if (menu().exit_window_open) {
      EXPECT_EQ(focused(), "ExitNoButton");
      tap(engine::Key::Return);
    }
    EXPECT_FALSE(menu().exit_window_open);
    EXPECT_FALSE(world.quitRequested());
  }
}

TEST_F(MainMenu, MuteSwitchesSetTheMixerAndTheIconAndAreSaved) {
  start(1);
  HandleMainMenu& m = menu();
  engine::Image& icon = *object("MusicButton").getComponent<engine::Image>();
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  // Starts at a level that no check expects, so a read that left it untouched would fail.
  float db = 1.0f;

  m.toggleBGmusic_clickEvent();
  EXPECT_EQ(SavedState::GetInt("MutedBG", -1), 1);
  ASSERT_TRUE(mixer.getFloat("MusicVolume", db));
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(icon.picture(), "music_off");

  // Lowers the effects to -12 before muting, so that the 0 dB found after unmuting can be told
  // from the slider's old level.
  m.SetSFXvolume(-12.0f);
  m.toggleSFX_clickEvent();
  EXPECT_EQ(SavedState::GetInt("MutedSFX", -1), 1);
  m.toggleSFX_clickEvent();  // unmuting restores full volume, not the slider's level
  ASSERT_TRUE(mixer.getFloat("SFXVolume", db));
  EXPECT_EQ(db, 0.0f);
  // Gives the effects a level other than 0, the fallback used when reading the store below, so
  // finding -12 proves that leaving wrote it. The music is still muted and is saved as -80.
  m.SetSFXvolume(-12.0f);

  // leaving the menu writes the mixer's levels
  world.loadSceneNow(0);
  frames(1);
  EXPECT_EQ(SavedState::GetFloat("MusicVolume", 0.0f), -80.0f);
  EXPECT_EQ(SavedState::GetFloat("SFXVolume", 0.0f), -12.0f);
}

TEST_F(MainMenu, AMenuWithNoMixerLeavesTheStoredLevelsAsTheyAre) {
  SavedState::SetFloat("MusicVolume", -30.0f);
  SavedState::SetFloat("SFXVolume", -10.0f);
  start(1);
  // Taken away after the start, so it is the leaving code that meets the null mixer. It must skip
  // the save and not overwrite -30 and -10.
  menu().audioMixer = nullptr;
  world.loadSceneNow(0);
  frames(1);
  EXPECT_EQ(SavedState::GetFloat("MusicVolume", 0.0f), -30.0f);
  EXPECT_EQ(SavedState::GetFloat("SFXVolume", 0.0f), -10.0f);
}

// The gift button, its countdown and alert, the chest and the mixer panel's
// switches must reach the menu in both scenes, or nothing drives them.
TEST_F(MainMenu, BothMenuScenesHandTheGiftTheChestAndTheSoundPanelToTheMenu) {
  for (int scene : {1, 28}) {
    SCOPED_TRACE(scene);
    start(scene);
    HandleMainMenu& m = menu();
    // Turns an empty reference into a readable name, so a missing link fails the comparison
    // instead of being dereferenced.
    auto on = [](const auto& ref) { return ref ? ref->object().name() : std::string("(empty)"); };
    EXPECT_EQ(on(m.chestButton), "GiftButton");
    EXPECT_EQ(on(m.chestTimer), "ChestTimer");
    EXPECT_EQ(on(m.BaseGiftAlert), "GiftAlert");
    EXPECT_EQ(on(m.chestAnime), "ChestBox");
    EXPECT_EQ(on(m.cardAnime), "ChestCard");
    EXPECT_EQ(on(m.music_btn), "MusicButton");
    EXPECT_EQ(on(m.sound_btn), "SFXButton");
    EXPECT_EQ(on(m.musicSlider), "MusicSlider");
    EXPECT_EQ(on(m.sfxSlider), "SFXSlider");
    EXPECT_EQ(m.chestText ? m.chestText->object().name() : "(empty)", "GiftButtonLabel");
    // Compares addresses: the menu must hold this world's own mixer, or its switches would change
    // levels that nothing else here reads.
    EXPECT_EQ(m.audioMixer, &engine::AudioMixer::of(world));
  }
}

// The purse holds exactly the chest's price. The card needs time to appear, and the test stops if
// it has not, since the OK click depends on it.
TEST_F(MainMenu, TheChestCardFliesAwayThroughTheMenu) {
  SavedState::SetInt("coins", 550);
  start(1);
  click("ChestButton");
  seconds(1.5f);
  ASSERT_TRUE(object("ChestCardPanel").activeSelf());
  click("ChestCardOkButton");
  EXPECT_EQ(menu().cardAnime->triggerSetCount("OffYouGo"), 1);
}

TEST_F(MainMenu, AStoredMuteIsAppliedWhenTheMenuStarts) {
  SavedState::SetInt("MutedBG", 1);
  start(1);
  float db = 0.0f;
  ASSERT_TRUE(engine::AudioMixer::of(world).getFloat("MusicVolume", db));
  EXPECT_EQ(db, -80.0f);
  // The variable still holds -80 from the music, so the 0 expected here has to come from the
  // mixer. Muting the music must leave the effects alone.
  ASSERT_TRUE(engine::AudioMixer::of(world).getFloat("SFXVolume", db));
  EXPECT_EQ(db, 0.0f);
}

// Only a finished video adds a heart. A skipped one leaves the count and logs a line, a failed one
// leaves it silently, and one that is not ready is never shown.
TEST_F(MainMenu, TheExtraLifeVideo) {
  struct Case {
    const char* what;
    engine::AdMode mode;
    int storedHealth;  // -1: nothing stored
    int healthAfter;   // -1: still nothing stored
    bool skippedLine;
  };
  const Case cases[] = {
      // a new game has four hearts (the menu shows them): the video adds a fifth
      {"finished, nothing stored", engine::AdMode::Ready, -1, 5, false},
      {"finished", engine::AdMode::Ready, 3, 4, false},
      {"skipped", engine::AdMode::Skip, 3, 3, true},
      {"failed", engine::AdMode::Fail, 3, 3, false},
      {"not ready", engine::AdMode::NotReady, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    if (c.storedHealth >= 0) SavedState::SetInt("playerHealth", c.storedHealth);
    engine::Services::of(world).rewardedVideo().setMode(c.mode);
    start(1);
    world.log().setCapture(true);
    // The log and the show count are compared with their values before the click, so anything left
    // from earlier cases is not counted again.
    const std::size_t linesBefore = world.log().captured().size();
    const auto shownBefore = engine::Services::of(world).rewardedVideo().showCount();
    click("ExtraLifeButton");
    seconds(4.0f);
    EXPECT_EQ(engine::Services::of(world).rewardedVideo().showCount() - shownBefore,
              c.mode == engine::AdMode::NotReady ? 0u : 1u);
    // Checks for the key first: a video that is not ready must leave the store without a heart
    // count, not write the default of four.
    EXPECT_EQ(SavedState::HasKey("playerHealth") ? SavedState::GetInt("playerHealth") : -1, c.healthAfter);
    const auto& lines = world.log().captured();
    const bool logged = std::find(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                                  "Ad was skipped") != lines.end();
    EXPECT_EQ(logged, c.skippedLine);
  }
}

TEST_F(MainMenu, TheWebsiteButtonHandsItsLinkToTheOpener) {
  start(1);
  click("SettingsButton");
  click("WebsiteButton");
  const auto& links = engine::Services::of(world).links().requested();
  ASSERT_EQ(links.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(links[0].rfind("https://", 0), 0u);
}

// Back must close just the mixer panel and leave the settings open. Both ways of closing it have
// to bring back the settings frame that was hidden to make room.
TEST_F(MainMenu, TheSoundButtonOpensTheMixerPanelAndBackClosesItFirst) {
  start(1);
  click("SettingsButton");
  engine::Object& panel = object("SoundPanel");
  engine::Object& settingsFrame = object("SettingsFrame");
  EXPECT_FALSE(panel.activeSelf());
  click("SoundButton");
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(settingsFrame.activeSelf()) << "the mixer takes the settings' place, not a place over them";
  menu().GoBack();
  frames(1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(object("Settings").activeSelf());
  EXPECT_TRUE(settingsFrame.activeSelf()) << "the settings come back once the mixer closes";
  // the mixer's own Back brings them back too
  click("SoundButton");
  EXPECT_FALSE(settingsFrame.activeSelf());
  click("SoundPanelBack");
  frames(1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(settingsFrame.activeSelf());
}

TEST_F(MainMenu, TheShowroomButtonLeadsToTheShowroom) {
  start(1);
  click("SettingsButton");
  click("ShowroomButton");
  seconds(1.5f);
  EXPECT_EQ(world.sceneName(), "Showroom");
}

TEST_F(MainMenu, TheIntroSpinsTheMissileLetsTheFightersFightAndFliesTheInformationIn) {
  start(0);
  auto& intro = the<game::BeforeIntroScript>();
  EXPECT_TRUE(object("IntroMissile").getComponent<engine::Animator>()->getBool("RotateMissile"));
  EXPECT_TRUE(intro.A1->getBool("Fight"));
  EXPECT_TRUE(intro.A2->getBool("Fight"));

  click("InfoButton");
  EXPECT_FALSE(intro.InfoIsOpen) << "open only once the fly-in has ended";
  seconds(0.6f);
  EXPECT_TRUE(intro.InfoIsOpen);
  EXPECT_TRUE(object("InfoPanel").activeSelf());
  // the open panel leaves Play free, and its own Close puts it away
  const engine::RectF info = object("InfoPanel").getComponent<engine::UiRect>()->referenceRect();
  const engine::RectF play = object("PlayButton").getComponent<engine::UiRect>()->referenceRect();
  // When the panel's lowest y lies beyond the highest y of Play, the two cannot overlap, whatever
  // their widths.
  EXPECT_GT(info.min().y, play.max().y) << "the information panel covers Play";
  click("InfoCloseButton");
  // Closing is not the mirror of opening: the flag drops within the click's own frame, while the
  // panel object is given 0.6 seconds to fly out before it must be hidden.
  EXPECT_FALSE(intro.InfoIsOpen);
  seconds(0.6f);
  EXPECT_FALSE(object("InfoPanel").activeSelf());
  click("InfoButton");
  seconds(0.6f);
  click("InfoButton");
  seconds(0.6f);
  EXPECT_FALSE(object("InfoPanel").activeSelf()) << "Info again closes it as well";

  click("PlayButton");
  seconds(1.5f);
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

}  // namespace
