// The in-level audio director: the music by level, the start jingle, the
// sound requests with their delays, and the guards that keep a request that
// stays raised from playing again.

#include "game/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "scenes/level/level_audio.h"

namespace {

using game::audioManager;

// Length of one test frame. step() advances the world by it, and the timing checks below allow
// about one such frame of error.
constexpr float kDt = 1.0f / 60.0f;

/// The level scene's sound objects alone, under any scene name.
class Director : public ::testing::Test {
 protected:
  void SetUp() override {
    // The requests are static members of audioManager and outlast each test's world, so the shared
    // flags are reset both here and in TearDown.
    game::resetSharedRunFlags();
    // Indices run from 2 to 16 in list order and do not follow the number in the name: Level4 gets
    // 3 and Level21 gets 12. The scenes build the same objects, so a test picks its case by scene
    // name alone.
    int index = 2;
    for (const char* name : {"Level1", "Level4", "Level5", "Level9", "Level10", "Level12", "Level14", "Level15",
                             "Level19", "Level20", "Level21", "level1", "Level22", "Level0", "MainMenu"})
      scenes_.add(index++, name, [](engine::World& world) { scenes::level::buildLevelAudioWithMusic(world); });
    engine::World::Options options;
    options.echoLog = false;
    world_ = std::make_unique<engine::World>(&scenes_, options);
    // logLines() reads the captured log, so capture has to be on before a scene writes to it.
    world_->log().setCapture(true);
    engine::ClipLibrary& clips = mixer().clips();
    // At 20 seconds these outlast the three-second waits below, so a tune that has started is
    // still playing when it is checked.
    for (const char* music :
         {"_arcadeFantasy", "_puzzleDreams", "_creepingBob", "_defendingPrincess", "_steamTechMayhem", "_urbanJungle"})
      clips.add({music, "", 20.0f, true});
    for (const char* effect : {"startLevelClip", "platformArrivedClip", "queBodUp", "chestAClip", "clickOnCard",
                               "extraLife_audio", "scoreEffectClip", "clickEffect_clip", "clickSound", "LiftSoundClip"})
      clips.add({effect, "", 0.5f, false});
  }
  void TearDown() override { game::resetSharedRunFlags(); }

  // ASSERT_TRUE in a helper leaves only the helper: after a failed load the calling test still
  // runs on.
  void load(std::string_view scene) { ASSERT_TRUE(world_->loadSceneNow(scene)) << scene; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->step(kDt);
  }
  // Rounds to the nearest frame. kDt as a float is slightly more than 1/60, so 0.1 / kDt comes out
  // just under 6 and plain truncation would run 5 frames.
  void stepSeconds(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }

  engine::AudioMixer& mixer() { return engine::AudioMixer::of(*world_); }
  // Dereferenced without a check, so a scene holding the director must be loaded first. The lookup
  // is repeated on every call, as is the one in music(), because tests load several scenes into
  // one world.
  audioManager& director() { return *world_->findComponent<audioManager>(); }
  engine::AudioSource& music() { return *world_->findWithTag("BGMusic")->getComponent<engine::AudioSource>(); }
  std::size_t plays(std::string_view clip, std::string_view source = {}) { return mixer().playCount(clip, source); }
  /// The first play of the clip.
  std::optional<engine::PlayRecord> firstPlay(std::string_view clip) {
    for (const engine::PlayRecord& play : mixer().plays())
      if (play.clip == clip) return play;
    return std::nullopt;
  }
  int logLines(std::string_view line) {
    int count = 0;
    // Counts whole-line matches; the comparison adds 0 or 1.
    for (const std::string& each : world_->log().captured()) count += each == line;
    return count;
  }

  // Declared before world_, which keeps a pointer to it: members are destroyed in reverse order,
  // so the world goes first.
  engine::SceneTable scenes_;
  std::unique_ptr<engine::World> world_;
};

TEST_F(Director, PicksTheMusicByTheLevelsName) {
  struct Case {
    const char* scene;
    const char* music;  // empty: neither jingle nor music
  };
  // The cases sit on the edges where the tune changes: 4 and 5, 9 and 10, 14 and 15, 19 and 20, 20
  // and 21. Level0 and Level22 lie just outside, and level1 shows that case matters.
  for (Case c : {Case{"Level1", "_arcadeFantasy"}, Case{"Level4", "_arcadeFantasy"}, Case{"Level5", "_puzzleDreams"},
                 Case{"Level9", "_puzzleDreams"}, Case{"Level10", "_creepingBob"}, Case{"Level14", "_creepingBob"},
                 Case{"Level15", "_defendingPrincess"}, Case{"Level19", "_defendingPrincess"},
                 Case{"Level20", "_steamTechMayhem"}, Case{"Level21", "_urbanJungle"}, Case{"level1", ""},
                 Case{"Level22", ""}, Case{"Level0", ""}, Case{"MainMenu", ""}}) {
    // One world runs through all the cases, so plays from the previous scene would otherwise be
    // counted again.
    mixer().clearPlays();
    load(c.scene);
    stepSeconds(3.0);
    const std::string want = c.music;
    EXPECT_EQ(music().clip(), want) << c.scene;
    EXPECT_EQ(music().isPlaying(), !want.empty()) << c.scene;
    EXPECT_EQ(plays("startLevelClip"), want.empty() ? 0u : 1u) << c.scene;
  }
}

TEST_F(Director, PlaysTheJingleAtAThirdOfASecondAndTheMusicTwoSecondsLater) {
  load("Level12");
  EXPECT_FLOAT_EQ(music().volume(), 0.1f);
  // Stops at 135 frames, just short of the music's start at 2.3 seconds; the six frames that
  // follow reach 2.35.
  stepSeconds(2.25);
  EXPECT_EQ(logLines("Game Started!"), 1);
  EXPECT_FALSE(music().isPlaying());
  stepSeconds(0.1);
  ASSERT_TRUE(music().isPlaying());

  const auto jingle = firstPlay("startLevelClip");
  ASSERT_TRUE(jingle);
  EXPECT_NEAR(jingle->time, 0.3, kDt);
  EXPECT_EQ(jingle->source, "StartLevelSource");
  EXPECT_FLOAT_EQ(jingle->volume, 0.1f);
  const auto tune = firstPlay("_creepingBob");
  ASSERT_TRUE(tune);
  EXPECT_NEAR(tune->time, 2.3, kDt);
  EXPECT_EQ(tune->source, "BGMusic");
  EXPECT_FALSE(tune->oneShot);
  EXPECT_FLOAT_EQ(tune->volume, 0.1f);
}

// One row of the table below. The flag is reached through two functions because some requests are
// plain statics and others are elements of an array.
struct Request {
  const char* name;
  std::function<void()> raise;
  std::function<bool()> raised;
  const char* clip;
  const char* source;
  float delay;
  // Whether the director is expected to clear the flag in the frame that handles it. Only the
  // extra heart leaves its flag up.
  bool lowered;
};

TEST_F(Director, PlaysEachRequestOnItsSourceAfterItsDelay) {
  const Request requests[] = {
      {"arrival", [] { audioManager::PlatformHasArrived[0] = true; },
       [] { return audioManager::PlatformHasArrived[0]; }, "platformArrivedClip", "PlatformArrivedSource", 1.5f, true},
      {"arrival 45", [] { audioManager::PlatformHasArrived[45] = true; },
       [] { return audioManager::PlatformHasArrived[45]; }, "platformArrivedClip", "PlatformArrivedSource", 1.5f, true},
      {"multiply", [] { audioManager::multiply = true; }, [] { return audioManager::multiply; }, "queBodUp",
       "MultiplySource", 0.0f, true},
      {"chest", [] { audioManager::chestSoundPlay = true; }, [] { return audioManager::chestSoundPlay; }, "chestAClip",
       "ChestSource", 0.5f, true},
      {"card click", [] { audioManager::clickOnCardPlay = true; }, [] { return audioManager::clickOnCardPlay; },
       "clickOnCard", "ChestSource", 0.0f, true},
      {"kill points", [] { audioManager::scoreEffect = true; }, [] { return audioManager::scoreEffect; },
       "scoreEffectClip", "ScoreSource", 0.45f, true},
      {"extra heart", [] { audioManager::giveExtraLife = true; }, [] { return audioManager::giveExtraLife; },
       "extraLife_audio", "ExtraLifeSource", 0.35f, false},
      {"more lives", [] { audioManager::getMoreLives_click = true; }, [] { return audioManager::getMoreLives_click; },
       "clickEffect_clip", "CanvasSource", 0.0f, true},
  };
  for (const Request& r : requests) {
    // Needed between rows too: the extra heart's flag stays raised and would carry over into the
    // next one.
    game::resetSharedRunFlags();
    mixer().clearPlays();
    load("MainMenu");  // no jingle or music in the way
    // The scene gets its first frame before the request is raised, since most requests pending at
    // a scene start are dropped.
    step();
    r.raise();
    step();
    // Delays are measured from the frame that handled the request, not from the moment it was
    // raised.
    const double handled = world_->time().time;
    EXPECT_EQ(r.raised(), !r.lowered) << r.name;
    stepSeconds(r.delay + 0.1);
    const auto play = firstPlay(r.clip);
    ASSERT_TRUE(play) << r.name;
    EXPECT_EQ(play->source, r.source) << r.name;
    EXPECT_TRUE(play->oneShot) << r.name;
    // 0.35 seconds is 21 frames, but float rounding can move the play by one frame. The extra 1%
    // keeps a difference of exactly one frame inside the limit.
    EXPECT_NEAR(play->time - handled, r.delay, kDt * 1.01) << r.name;
    stepSeconds(2.0);
    EXPECT_EQ(plays(r.clip), 1u) << r.name << ": once per request";
  }
}

TEST_F(Director, DropsLeftOverRequestsAtSceneStartButKeepsArrivals) {
  load("Level1");
  audioManager::PlatformHasArrived[3] = true;
  // Marks floor 7 as already sounded, to show that a new scene clears these guards.
  audioManager::playOnce[7] = 1;
  audioManager::multiply = true;
  audioManager::chestSoundPlay = true;
  audioManager::clickOnCardPlay = true;
  audioManager::scoreEffect = true;
  audioManager::giveExtraLife = true;
  audioManager::getMoreLives_click = true;
  mixer().clearPlays();
  load("Level5");
  step();
  EXPECT_EQ(audioManager::playOnce[7], 0);
  EXPECT_FALSE(audioManager::PlatformHasArrived[3]) << "handled in the first frame";
  EXPECT_EQ(audioManager::playOnce[3], 1);
  // Longer than the longest delay, 1.5 seconds, so a request that had wrongly survived would have
  // played by now.
  stepSeconds(2.0);
  EXPECT_EQ(plays("platformArrivedClip"), 1u);
  for (const char* clip :
       {"queBodUp", "chestAClip", "clickOnCard", "scoreEffectClip", "extraLife_audio", "clickEffect_clip"})
    EXPECT_EQ(plays(clip), 0u) << clip;
  EXPECT_EQ(logLines("multiplied!!!"), 0);
}

TEST_F(Director, HandlesOneArrivalAFrameLowestFirstAndEachFloorOnce) {
  load("Level1");
  step();
  // Raised before 2 on purpose: the order of handling comes from the index, not from which was
  // raised first.
  audioManager::PlatformHasArrived[4] = true;
  audioManager::PlatformHasArrived[2] = true;
  step();
  EXPECT_FALSE(audioManager::PlatformHasArrived[2]);
  EXPECT_TRUE(audioManager::PlatformHasArrived[4]) << "the next frame's";
  step();
  EXPECT_FALSE(audioManager::PlatformHasArrived[4]);
  EXPECT_EQ(audioManager::playOnce[2], 1);
  EXPECT_EQ(audioManager::playOnce[4], 1);

  // the same floor asked again in this scene: silent, and the request stays
  audioManager::PlatformHasArrived[2] = true;
  step();
  EXPECT_TRUE(audioManager::PlatformHasArrived[2]);
  EXPECT_EQ(audioManager::playOnce[2], 1);
  stepSeconds(2.0);
  EXPECT_EQ(plays("platformArrivedClip"), 2u);
  const auto first = firstPlay("platformArrivedClip");
  ASSERT_TRUE(first);
  // back() is the second arrival only because 124 frames, about 2.07 seconds, have run since the
  // load. The level music would add a later record at 2.3 seconds.
  EXPECT_EQ(first->frame + 1, mixer().plays().back().frame) << "a frame apart, as handled";
}

TEST_F(Director, TheExtraHeartSoundsOnceThoughItsRequestStaysRaised) {
  load("Level1");
  step();
  audioManager::giveExtraLife = true;
  // The flag stays up for 300 frames; playSoundOnce, checked below, is the guard that stops a
  // repeat.
  stepSeconds(5.0);
  EXPECT_TRUE(audioManager::giveExtraLife);
  EXPECT_EQ(plays("extraLife_audio", "ExtraLifeSource"), 1u);
  EXPECT_FLOAT_EQ(director().playSoundOnce, 1.0f);
}

TEST_F(Director, AMilestoneLogsPlaysAndTurnsTheMusicUpForGood) {
  load("Level1");
  stepSeconds(3.0);
  audioManager::multiply = true;
  step();
  EXPECT_FALSE(audioManager::multiply);
  EXPECT_EQ(logLines("multiplied!!!"), 1);
  // The volume is checked 1.4 and then 1.6 seconds after the handling frame, so the rise has to
  // fall between the two.
  stepSeconds(1.4);
  EXPECT_FLOAT_EQ(music().volume(), 0.1f);
  stepSeconds(0.2);
  EXPECT_FLOAT_EQ(music().volume(), 0.2f);

  audioManager::multiply = true;
  stepSeconds(2.0);
  EXPECT_EQ(logLines("multiplied!!!"), 2);
  EXPECT_EQ(plays("queBodUp", "MultiplySource"), 2u);
  // Still 0.2 after the second milestone: the rise sets a level and does not add up.
  EXPECT_FLOAT_EQ(music().volume(), 0.2f);
}

TEST_F(Director, TheClickBoundToButtonsPlaysOnItsSource) {
  load("Level1");
  EXPECT_TRUE(director().onMessage("PlayAudio_click"));
  EXPECT_FALSE(director().onMessage("PlayAudio_Click"));
  // Counted without a step in between, so the click must play at once. The misspelt message above
  // adds nothing.
  EXPECT_EQ(plays("clickSound", "ClickSource"), 1u);
}

// The won screen's own music follows the fanfare and loops, once however
// long the won state (raised again every frame) lasts; the level's music
// plays on beneath it.
TEST_F(Director, TheWonScreenMusicFollowsTheFanfareOnceAndLoops) {
  mixer().clips().add({"aClip_WonMusic", "", 10.0f, true});
  load("Level1");
  stepSeconds(3.0);
  EXPECT_EQ(plays("aClip_WonMusic"), 0u) << "not before the level is won";
  // 110 frames are about 1.83 seconds and the 60 below bring it to 2.83, so the won music must
  // start between those two points.
  for (int frame = 0; frame < 110; ++frame) {
    game::MoveUpwards::levelCompleted = true;
    step();
  }
  EXPECT_EQ(plays("aClip_WonMusic"), 0u) << "the fanfare plays first";
  for (int frame = 0; frame < 60; ++frame) {
    game::MoveUpwards::levelCompleted = true;
    step();
  }
  EXPECT_EQ(plays("aClip_WonMusic", "WonMusic"), 1u);
  stepSeconds(25.0);
  EXPECT_EQ(plays("aClip_WonMusic"), 1u);
  std::size_t looping = 0;
  for (const engine::VoiceInfo& voice : mixer().activeVoices())
    looping += voice.clip == "aClip_WonMusic" && voice.loop && voice.group == engine::MixerGroup::Music;
  // Exactly one voice: none would mean the clip ended after its 10 seconds, two that it was
  // started again over itself.
  EXPECT_EQ(looping, 1u) << "still playing after twice its length";
  // The level's tune lasts 20 seconds and began about 28.5 seconds ago, so it too has gone past
  // its end.
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(Director, ADelayedSoundWhoseSourceIsGoneStaysSilent) {
  load("Level1");
  step();
  audioManager::chestSoundPlay = true;
  step();
  // The request is already handled and its sound is waiting out the half-second delay when the
  // source is destroyed.
  world_->destroyNow(*world_->find("ChestSource"));
  stepSeconds(1.0);
  EXPECT_EQ(plays("chestAClip"), 0u);
}

}  // namespace
