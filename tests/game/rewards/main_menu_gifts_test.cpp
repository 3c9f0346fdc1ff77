// The main menu's reward corner and sound panel as the game builds them,
// driven by clicks on object names.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/handle_main_menu.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

using engine::SavedState;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kMainMenu = 1;
// The tests use this scene just as a place to go when leaving the menu.
constexpr int kLevelSelect = 23;

// Runs the menu from the real scene table, so a click passes through the same objects and wiring
// as in the game. The world is new for each test, with a fixed seed that makes the rolls
// repeatable.
class MainMenuGiftsTest : public ::testing::Test {
 protected:
  // Shared flags and the store live outside the world, so a new world alone would not clear what
  // an earlier test left in them.
  void SetUp() override {
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    world.log().setCapture(true);
  }

  // Can be called again within a test to come back to the menu. What then survives is what the
  // store, the static values and the world itself kept.
  void open() {
    world.loadSceneNow(kMainMenu);
    seconds(1.0f);  // past the fade-in
  }
  void seconds(float s) {
    // Adding a half rounds to the nearest frame count. Plain truncation could lose a frame when
    // the quotient lands just under a whole number; 0.1 s gives 6 frames.
    for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) world.step(kDt);
  }
  // The click takes effect in the following frame, so one is run here and callers can check the
  // result at once.
  void click(const char* name) {
    world.input().click(name);
    world.step(kDt);
  }
  // Searches inactive objects too, because closed panels are checked as well. A wrong name throws
  // with that name in the message instead of ending in a null access.
  engine::Object& object(std::string_view name) {
    engine::Object* found = world.findIncludingInactive(name);
    if (!found) throw std::runtime_error("no object " + std::string(name));
    return *found;
  }
  const std::string& text(std::string_view name) { return object(name).getComponent<engine::Text>()->text(); }
  bool giftButtonLive() { return object("GiftButton").getComponent<engine::Button>()->interactable(); }
  engine::FakeClock& clock() { return *engine::Services::of(world).fakeClock(); }
  std::size_t plays(const char* clip) { return engine::AudioMixer::of(world).playCount(clip); }

  // Declared before the world, which receives its address: members are built in this order and
  // destroyed in reverse, so the table outlives the world.
  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.seed = 5, .echoLog = false}};
};

// The fake clock moves along with the frames, so the wait runs down while the test steps. The
// reward itself is random, so only the form of its texts is checked, not which one it is.
TEST_F(MainMenuGiftsTest, TheFreeGiftOpensShowsItsCardWaitsAndOpensAgainOnceTheClockHasMoved) {
  open();
  EXPECT_TRUE(giftButtonLive()) << "a fresh store has never opened the gift";
  EXPECT_EQ(text("GiftButtonLabel"), "Open");
  EXPECT_EQ(text("ChestTimer"), "Collect your reward!");

  click("GiftButton");
  seconds(1.0f);
  EXPECT_TRUE(object("GiftCardPanel").activeSelf());
  EXPECT_FALSE(giftButtonLive());
  EXPECT_EQ(text("GiftButtonLabel"), "Not Ready");
  // The click and the second after it make 61 frames, about 1.02 s. That leaves about 3.98 of the
  // 5 seconds, which rounds to 04.
  EXPECT_EQ(text("ChestTimer"), "0h 00m 04s");
  EXPECT_FALSE(text("ItemName").empty()) << "the card names its reward";
  EXPECT_EQ(object("ItemName").getComponent<engine::Text>()->color().a, 1.0f) << "its texts have faded in";
  // A search limited to position 0 returns 0 just when the text begins with "x ".
  EXPECT_EQ(text("ItemAmount").rfind("x ", 0), 0u);
  const std::string firstOpening = SavedState::GetString("LastChestOpen");
  EXPECT_EQ(std::to_string(game::HandleMainMenu::lastChestOpen), firstOpening);
  EXPECT_EQ(plays("aClip_OpenGift"), 1u);

  click("CollectButton");
  seconds(0.5f);
  EXPECT_FALSE(object("GiftCardPanel").activeSelf());
  // About one and a half seconds have passed since the opening, so the button is still locked and
  // the stored time must not move.
  click("GiftButton");
  EXPECT_EQ(SavedState::GetString("LastChestOpen"), firstOpening) << "a button that is not ready does nothing";

  // Ten seconds exceed what is left of the wait. The frame after it lets the menu notice the new
  // time.
  clock().advanceSeconds(10.0);
  world.step(kDt);
  EXPECT_TRUE(giftButtonLive());
  EXPECT_EQ(text("GiftButtonLabel"), "Open");
  click("GiftButton");
  seconds(0.1f);
  EXPECT_NE(SavedState::GetString("LastChestOpen"), firstOpening);
  EXPECT_EQ(plays("aClip_OpenGift"), 2u);
}

TEST_F(MainMenuGiftsTest, AClockSetBackBeforeTheStoredOpeningKeepsTheGiftWaitingItsFullTime) {
  // Stored before the menu opens, so that the menu starts with an opening that lies one hour ahead
  // of the clock.
  SavedState::SetString("LastChestOpen", std::to_string(clock().ticks() + 3600ULL * engine::kTicksPerSecond));
  open();
  EXPECT_FALSE(giftButtonLive());
  EXPECT_EQ(text("GiftButtonLabel"), "Not Ready");
  EXPECT_EQ(text("ChestTimer"), "0h 00m 05s");
  seconds(3.0f);
  EXPECT_FALSE(giftButtonLive()) << "still before the opening: the full wait shows";
  EXPECT_EQ(text("ChestTimer"), "0h 00m 05s");
}

// The price is 550 coins and an exact amount is enough: 550 leaves 0, 1000 leaves 450, and 549 is
// refused with nothing taken.
TEST_F(MainMenuGiftsTest, TheChestTakesItsPriceAndFliesInItsCardOrIsRefusedBelowIt) {
  const struct {
    int coins;
    bool bought;
    int left;
  } cases[] = {{549, false, 549}, {550, true, 0}, {1000, true, 450}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // The rows share one world, so flags and store are renewed here, and the sound counts are
    // cleared once the menu is open. Emeralds or plays from the row before would otherwise be
    // counted again.
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
    SavedState::SetInt("coins", c.coins);
    open();
    engine::AudioMixer::of(world).clearPlays();
    click("ChestButton");
    seconds(1.5f);
    EXPECT_EQ(SavedState::GetInt("coins"), c.left);
    EXPECT_EQ(object("ChestCardPanel").activeSelf(), c.bought);
    EXPECT_EQ(plays("aClip_Chest"), c.bought ? 1u : 0u);
    EXPECT_EQ(plays("aClip_ChestDenied"), c.bought ? 0u : 1u);
    // One purchase pays a single colour into an empty store, so the sum of the five keys equals
    // the amount on the card without knowing which colour was rolled.
    const int emeralds = SavedState::GetInt("EmeraldGold") + SavedState::GetInt("EmeraldRed") +
                         SavedState::GetInt("EmeraldPurple") + SavedState::GetInt("EmeraldGreen") +
                         SavedState::GetInt("EmeraldBlue");
    EXPECT_EQ(emeralds > 0, c.bought);
    if (c.bought) {
      EXPECT_EQ(text("AmountText"), "x " + std::to_string(emeralds));
      click("ChestCardOkButton");
      seconds(0.5f);
      EXPECT_FALSE(object("ChestCardPanel").activeSelf());
    }
  }
}

TEST_F(MainMenuGiftsTest, MuteAndVolumeAreAppliedAtStartAndSavedOnLeaving) {
  open();
  EXPECT_FALSE(object("SoundPanel").activeSelf()) << "hidden until opened";
  click("SettingsButton");  // the sound panel opens from the settings
  click("SoundButton");
  click("MusicButton");
  auto& mixer = engine::AudioMixer::of(world);
  float music = 0, sfx = 0;
  mixer.getFloat("MusicVolume", music);
  EXPECT_EQ(music, -80.0f);
  EXPECT_EQ(object("MusicButton").getComponent<engine::Image>()->picture(), "music_off");
  EXPECT_EQ(SavedState::GetInt("MutedBG"), 1);
  object("SFXSlider").getComponent<engine::Slider>()->setValue(-20.0f);
  mixer.getFloat("SFXVolume", sfx);
  EXPECT_EQ(sfx, -20.0f);
  EXPECT_FALSE(SavedState::HasKey("MusicVolume")) << "saved when the menu closes, not before";

  // This load waits for the next frame, unlike the immediate one in open(). Leaving the menu is
  // what writes the volumes.
  world.loadScene(kLevelSelect);
  world.step(kDt);
  // The fallback of 1 differs from both expected levels, so a missing key cannot pass for a saved
  // one.
  EXPECT_EQ(SavedState::GetFloat("MusicVolume", 1.0f), -80.0f);
  EXPECT_EQ(SavedState::GetFloat("SFXVolume", 1.0f), -20.0f);

  open();
  EXPECT_EQ(object("MusicButton").getComponent<engine::Image>()->picture(), "music_off");
  EXPECT_EQ(object("MusicSlider").getComponent<engine::Slider>()->value(), -80.0f) << "its lowest position";
  EXPECT_EQ(object("SFXSlider").getComponent<engine::Slider>()->value(), -20.0f);
  mixer.getFloat("SFXVolume", sfx);
  EXPECT_EQ(sfx, -20.0f);
  // Taken as decibels, -80 would still be a gain of 0.0001. The much smaller limit demands that
  // the lowest position really means silence.
  EXPECT_LT(mixer.groupGain(engine::MixerGroup::Music), 1e-6f) << "the music is really silent";

  // The reload closed the panels again, so the way to the mute button has to be repeated.
  click("SettingsButton");  // the sound panel opens from the settings
  click("SoundButton");
  click("MusicButton");
  mixer.getFloat("MusicVolume", music);
  EXPECT_EQ(music, 0.0f) << "unmuting gives full volume back, not the slider's level";
  EXPECT_EQ(SavedState::GetInt("MutedBG"), 0);
  // The mixer's counts survive the scene change: one play comes from muting the music before
  // leaving, the other from unmuting it just now.
  EXPECT_EQ(plays("aClip_SFX"), 2u) << "each mute button clicks";
  click("SFXButton");
  EXPECT_LT(mixer.groupGain(engine::MixerGroup::Sfx), 1e-6f) << "muted effects are really silent";
  EXPECT_EQ(object("SFXButton").getComponent<engine::Image>()->picture(), "sound_off");
  EXPECT_EQ(SavedState::GetInt("MutedSFX"), 1);
  click("SoundPanelBack");
  EXPECT_FALSE(object("SoundPanel").activeSelf());
  EXPECT_EQ(plays("aClip_BackButtonPress"), 1u);
}

}  // namespace
