// The level select and shop scenes as the game builds them: their music
// and the sounds their buttons ask for.

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/audio/shop_audio_manager.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SceneSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }
  // The click is only queued by the first call; the step is what delivers it to the scene.
  void click(const char* name) {
    world.input().click(name);
    world.step(kDt);
  }
  std::size_t plays(const char* clip, const char* source = "") {
    return engine::AudioMixer::of(world).playCount(clip, source);
  }

  // Has to be declared before world, which is given its address while being constructed and must
  // be destroyed first.
  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

TEST_F(SceneSoundsTest, TheLevelSelectPlaysItsMusicAndItsButtonSounds) {
  world.loadSceneNow("LevelSelect");
  run(60);
  EXPECT_EQ(plays("aClip_bg", "LevelSelectSound"), 1u);
  click("ResetButton");
  EXPECT_EQ(plays("aClip_other", "LevelSelectClicks"), 1u);
  run(30);
  click("NoButton");
  EXPECT_EQ(plays("aClip_BackExit", "LevelSelectClicks"), 1u);
  run(30);
  click("Level1Button");
  EXPECT_EQ(plays("aClip_SelectLevel", "LevelSelectClicks"), 1u);
}

TEST_F(SceneSoundsTest, EveryShopScenePlaysItsMusicAndDropsRequestsRaisedBeforeIt) {
  // "MainShop" is the main menu with its shop panel open, and plays the menu's music
  for (const char* shop : {"LaserShop", "WeaponShop", "CharacterShop", "Items"}) {
    SCOPED_TRACE(shop);
    engine::AudioMixer::of(world).clearPlays();
    game::ShopAudioManager::playBuyUpgradeClickSound = true;
    world.loadSceneNow(shop);
    run(600);
    EXPECT_EQ(plays("aClip_BG_Music", "ShopMusic"), 1u);
    EXPECT_EQ(plays("aClip_buy_upgrade_click"), 0u);
    click("BackButton");
    run(1);
    EXPECT_EQ(plays("aClip_ClickSound_other", "ShopClicks"), 1u);
  }
}

// Every screen outside the levels has music of its own that loops (the
// clips' index says how long each is, so a voice that ran out would be gone
// after its length): the title and the showroom too.
TEST_F(SceneSoundsTest, EveryScreenPlaysItsOwnMusicOnALoop) {
  ASSERT_TRUE(engine::AudioMixer::of(world).loadClips(LIFTSIEGE_SOURCE_DIR "/assets/sounds"));
  struct Case {
    const char* scene;
    const char* clip;
  };
  for (const Case& c : {Case{"BeforeIntro", "aClip_IntroMusic"}, Case{"MainMenu", "aClip_BGmusic"},
                        Case{"LevelSelect", "aClip_bg"}, Case{"LaserShop", "aClip_BG_Music"},
                        Case{"Items", "aClip_BG_Music"}, Case{"Showroom", "aClip_ShowroomMusic"}}) {
    SCOPED_TRACE(c.scene);
    world.loadSceneNow(c.scene);
    run(1);
    std::size_t playing = 0;
    for (const engine::VoiceInfo& voice : engine::AudioMixer::of(world).activeVoices())
      playing += voice.clip == c.clip && voice.loop && voice.group == engine::MixerGroup::Music && voice.gain > 0.0f;
    EXPECT_EQ(playing, 1u);
  }
}

}  // namespace
