// The level's sound as the audio model records it, on real level scenes
// played by the bot through the game's own buttons.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/level_bot.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(LevelSound, Level2RightAfterLevel1PlaysTheLiftOnceAFrameForLevel1sFourClimbs) {
  engine::SavedState::OpenInMemory();
  game::resetSharedRunFlags();
  engine::SceneTable scenes = scenes::makeSceneTable();
  engine::World::Options options;
  options.echoLog = false;
  engine::World world(&scenes, options);
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  ASSERT_TRUE(mixer.loadClips(std::filesystem::path(LIFTSIEGE_SOURCE_DIR) / "assets" / "sounds"));
  ASSERT_TRUE(world.loadSceneNow("Level1"));

  app::LevelBot bot(app::BotOrder::Any, /*chained=*/true);
  auto frame = [&] {
    bot.beforeFrame(world);
    world.step(kDt);
  };
  // the bot wins Level1 and leaves the won screen by its button
  for (int guard = 0; guard < 60 * 240 && world.sceneName() != "Level2"; ++guard) frame();
  ASSERT_EQ(world.sceneName(), "Level2");
  EXPECT_EQ(mixer.playCount("LiftSoundClip", "LiftSound"), 4u) << "Level1's four climbs";
  const std::uint64_t lastOfLevel1 = world.time().frameCount;

  for (int i = 0; i < 10; ++i) frame();
  std::vector<std::uint64_t> liftFrames;
  for (const engine::PlayRecord& play : mixer.plays())
    if (play.clip == "LiftSoundClip" && play.frame > lastOfLevel1) liftFrames.push_back(play.frame - lastOfLevel1);
  EXPECT_EQ(liftFrames, (std::vector<std::uint64_t>{1, 2, 3, 4})) << "one a frame from Level2's first";

  // and the arrival cues Level1 left: one a frame too, 1.5 s later
  for (int i = 0; i < 90; ++i) frame();
  std::vector<std::uint64_t> arrivalFrames;
  for (const engine::PlayRecord& play : mixer.plays())
    if (play.clip == "platformArrivedClip" && play.frame > lastOfLevel1) arrivalFrames.push_back(play.frame);
  ASSERT_EQ(arrivalFrames.size(), 4u);
  for (std::size_t i = 1; i < arrivalFrames.size(); ++i) EXPECT_EQ(arrivalFrames[i], arrivalFrames[i - 1] + 1);
  engine::SavedState::Close();
  game::resetSharedRunFlags();
}

}  // namespace
