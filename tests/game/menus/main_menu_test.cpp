#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/services/device_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/menus/before_intro_script.h"
#include "game/menus/gift_clock.h"
#include "game/menus/handle_main_menu.h"
#include "menu_world.h"

namespace {

using engine::SavedState;
using game::HandleMainMenu;
using game::mainMenuSoundManager;
using menus_test::MenuWorld;

constexpr std::uint64_t kTicksPerMs = 10'000;
constexpr std::uint64_t kOpening = engine::FakeClock::kDefaultStart;

// ----- the readiness rule on its own -----

TEST(GiftClock, ReadyOnlyOnceMoreThanTheWaitHasPassed) {
  struct Case {
    const char* what;
    std::int64_t msSinceOpening;  // negative: the clock reads earlier than the opening
    bool ready;
  };
  const Case cases[] = {
      {"4.9 s of 5", 4900, false},
      {"exactly the wait", 5000, false},
      {"one millisecond more", 5001, true},
      {"a day later", 86'400'000, true},
      {"clock set back an hour", -3'600'000, false},
      {"clock set back to year 1", -static_cast<std::int64_t>(kOpening / kTicksPerMs), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t now = kOpening + static_cast<std::uint64_t>(c.msSinceOpening * 10'000);
    EXPECT_EQ(game::giftSecondsLeft(now, kOpening, 5000) < 0.0f, c.ready);
  }
}

TEST(GiftClock, AClockSetBackCountsAsTheOpeningMoment) {
  EXPECT_EQ(game::giftElapsedMs(kOpening - 1, kOpening), 0u);
  EXPECT_FLOAT_EQ(game::giftSecondsLeft(kOpening - 3'600'000 * kTicksPerMs, kOpening, 5000), 5.0f);
}

TEST(GiftClock, CountdownText) {
  struct Case {
    float secondsLeft;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, "0h 00m 00s"},  {245.0f, "0h 04m 05s"}, {3661.0f, "1h 01m 01s"},
      {59.4f, "0h 00m 59s"}, {4.6f, "0h 00m 05s"},   {36000.0f, "10h 00m 00s"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::giftCountdownText(c.secondsLeft), c.text) << c.secondsLeft;
}

// ----- the menu scene -----

class MainMenu : public MenuWorld {
 protected:
  HandleMainMenu& menu() { return the<HandleMainMenu>(); }
  engine::Button& giftButton() { return *object("GiftButton").getComponent<engine::Button>(); }
  std::string giftLabel() { return object("GiftButtonLabel").getComponent<engine::Text>()->text(); }
  engine::Text& timer() { return *object("GiftTimer").getComponent<engine::Text>(); }

  // The store says the gift was opened this long before the clock's start.
  void openedAgo(double seconds) {
    SavedState::SetString("LastChestOpen",
                          std::to_string(kOpening - static_cast<std::uint64_t>(seconds * engine::kTicksPerSecond)));
  }
};

TEST_F(MainMenu, AGiftOpenedJustBeforeWaitsItsLastMomentThenTurnsReady) {
  // the fade-in takes a second of the clock, so the opening is 0.9 s before the wait runs out
  SavedState::SetString("LastChestOpen", std::to_string(kOpening - 3'100 * kTicksPerMs));
  start(1);
  EXPECT_FALSE(giftButton().interactable());
  EXPECT_EQ(giftLabel(), "Not Ready");
  EXPECT_EQ(timer().text(), "0h 00m 01s");
  EXPECT_EQ(timer().fontSize(), 61);
  seconds(0.8f);
  EXPECT_EQ(timer().text(), "0h 00m 00s");
  EXPECT_FALSE(giftButton().interactable());
  seconds(0.2f);
  EXPECT_TRUE(giftButton().interactable());
  EXPECT_EQ(giftLabel(), "Open");
  EXPECT_EQ(timer().text(), "Collect your reward!");
  EXPECT_EQ(timer().fontSize(), 37);
  EXPECT_TRUE(menu().alertStatus);
  EXPECT_GT(menu().BaseGiftAlert->triggerSetCount("rewardReady"), 0);
}

TEST_F(MainMenu, WhatTheStoredOpeningMakesOfTheGiftAtStart) {
  struct Case {
    const char* what;
    std::string stored;
    bool ready;
    const char* timerText;
  };
  const Case cases[] = {
      {"never opened", "", true, "Collect your reward!"},
      {"unreadable", "soon", true, "Collect your reward!"},
      {"negative", "-5", true, "Collect your reward!"},
      {"long ago", std::to_string(kOpening - 3600 * engine::kTicksPerSecond), true, "Collect your reward!"},
      // the device's clock was set back an hour after the opening: the full wait shows
      {"clock set back", std::to_string(kOpening + 3600 * engine::kTicksPerSecond), false, "0h 00m 05s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    if (!c.stored.empty()) SavedState::SetString("LastChestOpen", c.stored);
    start(1);
    EXPECT_EQ(giftButton().interactable(), c.ready);
    EXPECT_EQ(giftLabel(), c.ready ? "Open" : "Not Ready");
    EXPECT_EQ(timer().text(), c.timerText);
  }
}

TEST_F(MainMenu, AGiftOpenedWhileTheMenuRunsCountsDownEvenWhenTheClockIsSetBack) {
  start(1);
  ASSERT_TRUE(giftButton().interactable());
  // what the free gift does when it is opened
  HandleMainMenu::lastChestOpen = clock().ticks();
  giftButton().setInteractable(false);
  seconds(2.0f);
  EXPECT_EQ(timer().text(), "0h 00m 03s");
  clock().advanceSeconds(-3600.0);
  frames(1);
  EXPECT_FALSE(giftButton().interactable());
  EXPECT_EQ(timer().text(), "0h 00m 05s");
  clock().advanceSeconds(3600.0 + 6.0);
  frames(1);
  EXPECT_TRUE(giftButton().interactable());
  EXPECT_EQ(giftLabel(), "Open");
}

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

TEST_F(MainMenu, TheChestCostsItsPriceAndAShortPurseBuysNothing) {
  struct Case {
    int coins;
    int left;
    bool opens;
  };
  for (const Case& c : {Case{549, 549, false}, Case{550, 0, true}, Case{2000, 1450, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.coins);
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    SavedState::SetInt("coins", c.coins);
    start(1);
    click("ChestButton");
    EXPECT_EQ(SavedState::GetInt("coins", -1), c.left);
    EXPECT_EQ(menu().chestAnime->triggerSetCount("openChestMenu"), c.opens ? 1 : 0);
    EXPECT_EQ(mainMenuSoundManager::chestOpen_Click, c.opens);
    EXPECT_EQ(mainMenuSoundManager::chestDenied_Click, !c.opens);
  }
}

TEST_F(MainMenu, TheBoughtChestCardFliesAwayOnCollect) {
  SavedState::SetInt("coins", 600);
  start(1);
  click("ChestButton");
  seconds(0.5f);
  EXPECT_TRUE(object("ChestMenuPanel").activeSelf());
  click("CollectButton");
  frames(2);
  EXPECT_EQ(menu().cardAnime->triggerSetCount("OffYouGo"), 1);
  EXPECT_FALSE(object("ChestMenuPanel").activeSelf());
}

TEST_F(MainMenu, BackClosesTheTopPanelFirstThenLeavesForTheIntro) {
  start(1);
  click("SettingsButton");
  object("SecondBaseShop").setActive(true);  // both shown at once
  menu().GoBack();
  EXPECT_FALSE(object("SecondBaseShop").activeSelf());
  EXPECT_TRUE(object("Settings").activeSelf());
  EXPECT_TRUE(mainMenuSoundManager::back_Click);
  EXPECT_EQ(menu().anime->triggerSetCount("closeShopAddOn"), 1);

  mainMenuSoundManager::back_Click = false;
  menu().GoBack();
  EXPECT_FALSE(object("Settings").activeSelf());
  EXPECT_TRUE(mainMenuSoundManager::back_Click);
  EXPECT_FALSE(mainMenuSoundManager::other_Click);

  mainMenuSoundManager::back_Click = false;
  menu().GoBack();
  EXPECT_FALSE(mainMenuSoundManager::back_Click);
  EXPECT_TRUE(mainMenuSoundManager::other_Click);
  seconds(1.5f);
  EXPECT_EQ(world.sceneName(), "BeforeIntro");
}

TEST_F(MainMenu, TheShopCategoriesOpenAndBackClosesThem) {
  start(1);
  click("ShopButton");
  frames(1);
  EXPECT_TRUE(object("SecondBaseShop").activeSelf());
  EXPECT_TRUE(menu().open_state);
  EXPECT_TRUE(mainMenuSoundManager::other_Click);
  click("CloseShopButton");
  frames(1);
  EXPECT_FALSE(object("SecondBaseShop").activeSelf());
  EXPECT_FALSE(menu().open_state);
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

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

  click("ExitButton");
  frames(1);
  EXPECT_TRUE(menu().exit_window_open);
  EXPECT_TRUE(mainMenuSoundManager::exit_Click);
  EXPECT_TRUE(object("ExitPanel").activeSelf());
  click("ExitNoButton");
  frames(1);
  EXPECT_FALSE(menu().exit_window_open);
  EXPECT_TRUE(mainMenuSoundManager::other_Click);
  EXPECT_FALSE(object("ExitPanel").activeSelf());
  EXPECT_FALSE(world.quitRequested());

  click("ExitButton");
  frames(1);
  click("ExitYesButton");
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(MainMenu, EscapeOpensTheExitDialogAndClosesItAgain) {
  start(1);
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

TEST_F(MainMenu, MuteSwitchesSetTheMixerAndTheIconAndAreSaved) {
  start(1);
  HandleMainMenu& m = menu();
  engine::Image& icon = object("GiftAlert").addComponent<engine::Image>();
  m.music_btn = icon.refAs<engine::Image>();
  m.musicON = "music_on";
  m.musicOFF = "music_off";
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  float db = 1.0f;

  m.toggleBGmusic_clickEvent();
  EXPECT_EQ(SavedState::GetInt("MutedBG", -1), 1);
  ASSERT_TRUE(mixer.getFloat("MusicVolume", db));
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(icon.picture(), "music_off");

  m.SetSFXvolume(-12.0f);
  m.toggleSFX_clickEvent();
  EXPECT_EQ(SavedState::GetInt("MutedSFX", -1), 1);
  m.toggleSFX_clickEvent();  // unmuting restores full volume, not the slider's level
  ASSERT_TRUE(mixer.getFloat("SFXVolume", db));
  EXPECT_EQ(db, 0.0f);
  m.SetSFXvolume(-12.0f);

  // leaving the menu writes the mixer's levels
  world.loadSceneNow(0);
  frames(1);
  EXPECT_EQ(SavedState::GetFloat("MusicVolume", 0.0f), -80.0f);
  EXPECT_EQ(SavedState::GetFloat("SFXVolume", 0.0f), -12.0f);
}

TEST_F(MainMenu, AStoredMuteIsAppliedWhenTheMenuStarts) {
  SavedState::SetInt("MutedBG", 1);
  start(1);
  float db = 0.0f;
  ASSERT_TRUE(engine::AudioMixer::of(world).getFloat("MusicVolume", db));
  EXPECT_EQ(db, -80.0f);
  ASSERT_TRUE(engine::AudioMixer::of(world).getFloat("SFXVolume", db));
  EXPECT_EQ(db, 0.0f);
}

TEST_F(MainMenu, TheExtraLifeVideo) {
  struct Case {
    const char* what;
    engine::AdMode mode;
    int storedHealth;  // -1: nothing stored
    int healthAfter;   // -1: still nothing stored
    bool skippedLine;
  };
  const Case cases[] = {
      {"finished, nothing stored", engine::AdMode::Ready, -1, 1, false},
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
    const std::size_t linesBefore = world.log().captured().size();
    const auto shownBefore = engine::Services::of(world).rewardedVideo().showCount();
    click("ExtraLifeButton");
    seconds(4.0f);
    EXPECT_EQ(engine::Services::of(world).rewardedVideo().showCount() - shownBefore,
              c.mode == engine::AdMode::NotReady ? 0u : 1u);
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
  EXPECT_EQ(links[0].rfind("https://", 0), 0u);
}

TEST_F(MainMenu, TheSoundButtonOpensTheMixerPanelWhenThereIsOneAndBackClosesIt) {
  start(1);
  click("SettingsButton");
  click("SoundButton");  // no mixer panel in this scene: nothing happens
  EXPECT_TRUE(object("Settings").activeSelf());
  EXPECT_FALSE(menu().SoundMixer);

  engine::Object& panel = world.createObject("SoundPanel", world.find("MenuCanvas"));
  panel.setActive(false);
  click("SoundButton");
  EXPECT_TRUE(panel.activeSelf());
  menu().GoBack();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(object("Settings").activeSelf());
}

TEST_F(MainMenu, TheShowroomButtonIsThereOnlyWhenTheShowroomIs) {
  start(1);
  EXPECT_EQ(world.findIncludingInactive("ShowroomButton"), nullptr);
  table.add(29, "Showroom", [](engine::World& w) { w.createObject("ShowroomFloor"); });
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
  click("InfoButton");
  EXPECT_FALSE(intro.InfoIsOpen);
  seconds(0.6f);
  EXPECT_FALSE(object("InfoPanel").activeSelf());

  click("PlayButton");
  seconds(1.5f);
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

}  // namespace
