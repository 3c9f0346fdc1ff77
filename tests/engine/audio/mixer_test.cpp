/*
 * Checks how loud a voice ends up, from decibels through group and master levels to the gain of a
 * playing voice. A voice's gain is its source's volume times the one-shot scale, times its group's
 * gain, which itself includes the master gain; mute makes it 0. Levels are set by parameter name
 * in decibels, while the master gain is a plain factor from 0 to 1. Changes are read back without
 * stepping the world, so they must show at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio_fixture.h"

namespace {

using audio_test::AudioFixture;
using engine::AudioMixer;
using engine::MixerGroup;

// The gain is 10 to the power of decibels over 20, so -20 gives 0.1 and -40 gives 0.01. From -80
// down it is exactly silent, above 0 it stays at 1, and NaN counts as silence.
TEST(DecibelsTest, GainFollowsTwentyLogTenAndStaysWithinSilenceAndFull) {
  struct Case {
    float decibels;
    float gain;
  };
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {-inf, 0.0f},
      {-120.0f, 0.0f},
      {-80.0f, 0.0f},
      {-79.0f, 1.122e-4f},
      {-40.0f, 0.01f},
      {-20.0f, 0.1f},
      {-6.0f, 0.501187f},
      {0.0f, 1.0f},
      {6.0f, 1.0f},
      {inf, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decibels);
    // The tolerance is a thousandth of the gain plus a small floor for the zeros. At -80 the bare
    // formula would give 1e-4, far outside the 1e-7 allowed, so the cut to silence is really
    // tested.
    EXPECT_NEAR(engine::decibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-7f);
  }
}

TEST_F(AudioFixture, ExposedParametersReadBackAsSetAndDriveTheirGroup) {
  AudioMixer& m = mixer();
  // A start value that no level here uses shows that the 0 below was written by getFloat().
  float value = 123.0f;
  ASSERT_TRUE(m.getFloat("MusicVolume", value));
  EXPECT_EQ(value, 0.0f);  // full volume until the menu sets a level

  EXPECT_TRUE(m.setFloat("MusicVolume", -80.0f));
  EXPECT_TRUE(m.setFloat("SFXVolume", -6.0f));
  ASSERT_TRUE(m.getFloat("MusicVolume", value));
  // The decibels are kept as given rather than worked back from the gain, which is 0 here and
  // could not yield -80 again.
  EXPECT_EQ(value, -80.0f);
  ASSERT_TRUE(m.getFloat("SFXVolume", value));
  EXPECT_EQ(value, -6.0f);
  EXPECT_EQ(m.groupGain(MixerGroup::Music), 0.0f);
  EXPECT_NEAR(m.groupGain(MixerGroup::Sfx), 0.501187f, 1e-5f);
  EXPECT_EQ(m.groupGain(MixerGroup::Master), 1.0f);

  // a boost is kept as given but never plays louder than full
  EXPECT_TRUE(m.setFloat("MusicVolume", 10.0f));
  ASSERT_TRUE(m.getFloat("MusicVolume", value));
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(m.groupGain(MixerGroup::Music), 1.0f);
}

TEST_F(AudioFixture, UnknownParameterNamesAndNaNAreRefusedWithoutChangingAnything) {
  AudioMixer& m = mixer();
  ASSERT_TRUE(m.setFloat("SFXVolume", -20.0f));
  // Names must match exactly: other case, bare group names and a trailing space all fail, and the
  // master level has no parameter of its own.
  for (const char* name : {"musicvolume", "Music", "SFX", "Master", "MasterVolume", "", "SFXVolume "}) {
    SCOPED_TRACE(name);
    float out = 42.0f;
    EXPECT_FALSE(m.setFloat(name, -3.0f));
    EXPECT_FALSE(m.getFloat(name, out));
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(out, 42.0f);
  }
  EXPECT_FALSE(m.setFloat("SFXVolume", std::numeric_limits<float>::quiet_NaN()));
  float value = 0.0f;
  ASSERT_TRUE(m.getFloat("SFXVolume", value));
  EXPECT_EQ(value, -20.0f);
}

TEST_F(AudioFixture, VoiceGainIsSourceVolumeTimesOneShotScaleTimesGroupGain) {
  struct Case {
    float volume;
    float scale;
    MixerGroup group;
    float musicDb;
    float sfxDb;
    bool mute;
    float gain;
  };
  // For example, -20 dB is a gain of 0.1, so a volume of 0.8 becomes 0.08; -6 dB turns 0.1 into
  // 0.0501187. The master group follows neither of the two levels.
  const Case cases[] = {
      {1.0f, 1.0f, MixerGroup::Sfx, 0.0f, 0.0f, false, 1.0f},
      {0.5f, 0.5f, MixerGroup::Sfx, 0.0f, 0.0f, false, 0.25f},
      {0.8f, 1.0f, MixerGroup::Sfx, 0.0f, -20.0f, false, 0.08f},
      {0.8f, 1.0f, MixerGroup::Music, 0.0f, -20.0f, false, 0.8f},  // SFX level leaves music alone
      {0.1f, 1.0f, MixerGroup::Music, -6.0f, 0.0f, false, 0.0501187f},
      {1.0f, 1.0f, MixerGroup::Music, -80.0f, 0.0f, false, 0.0f},
      {1.0f, 1.0f, MixerGroup::Master, -80.0f, -80.0f, false, 1.0f},
      {1.0f, 1.0f, MixerGroup::Sfx, 0.0f, 0.0f, true, 0.0f},
      {1.0f, 7.0f, MixerGroup::Sfx, 0.0f, 0.0f, false, 1.0f},  // the scale stays within 0 to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " scale " << c.scale << " group "
                                    << engine::mixerGroupName(c.group) << " mute " << c.mute);
    // A new world for each case starts with full levels and no voices, so exactly one voice is
    // expected below.
    engine::World world(nullptr, engine::World::Options{.echoLog = false});
    AudioMixer& m = AudioMixer::of(world);
    m.clips().add({"click", "click.wav", 0.5f, false});
    m.setFloat("MusicVolume", c.musicDb);
    m.setFloat("SFXVolume", c.sfxDb);
    auto& source = world.createObject("Speaker").addComponent<engine::AudioSource>(
        engine::AudioSourceDef{.volume = c.volume, .group = c.group, .mute = c.mute});
    source.playOneShot("click", c.scale);
    const auto voices = m.activeVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].gain, c.gain, 1e-5f);
  }
}

TEST_F(AudioFixture, TheMasterGainScalesEveryGroupAndStaysWithinZeroToOne) {
  AudioMixer& m = mixer();
  m.setFloat("SFXVolume", -6.0f);
  auto& gun = makeSource("Gun", {.clip = "click", .volume = 0.8f});
  // The world is never stepped in this test, so the half-second click stays active through all the
  // cases.
  gun.play();
  struct Case {
    float set;
    float master;
  };
  // Values are held within 0 to 1 and NaN becomes 0. The last case shows that the level comes back
  // after silence, as the master gain is applied afresh and not multiplied into the one before.
  for (Case c : {Case{0.5f, 0.5f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{0.25f, 0.25f}}) {
    SCOPED_TRACE(c.set);
    m.setMasterGain(c.set);
    // The master gain reads back as limited, unlike the decibel parameters, which return what was
    // set.
    EXPECT_EQ(m.masterGain(), c.master);
    EXPECT_EQ(m.groupGain(MixerGroup::Master), c.master);
    EXPECT_NEAR(m.groupGain(MixerGroup::Music), c.master, 1e-6f);
    EXPECT_NEAR(m.groupGain(MixerGroup::Sfx), c.master * 0.501187f, 1e-5f);
    // With the master at 0.5 this is 0.8 * 0.5 * 0.501187, about 0.2.
    EXPECT_NEAR(m.activeVoices().at(0).gain, 0.8f * c.master * 0.501187f, 1e-5f) << "voices that play follow";
  }
}

TEST_F(AudioFixture, GainChangesReachVoicesThatAlreadyPlay) {
  auto& music = makeSource("Music", {.clip = "music", .volume = 0.1f, .loop = true, .group = MixerGroup::Music});
  music.play();
  ASSERT_NEAR(mixer().activeVoices().at(0).gain, 0.1f, 1e-6f);

  music.setVolume(0.2f);
  EXPECT_NEAR(mixer().activeVoices().at(0).gain, 0.2f, 1e-6f);
  mixer().setFloat("MusicVolume", -80.0f);
  EXPECT_EQ(mixer().activeVoices().at(0).gain, 0.0f);
  // The group goes back to full first, so the silence checked next can come only from the mute.
  mixer().setFloat("MusicVolume", 0.0f);
  music.setMute(true);
  EXPECT_EQ(mixer().activeVoices().at(0).gain, 0.0f);
  EXPECT_TRUE(music.isPlaying());  // muted sound plays on, unheard
  music.setMute(false);
  // The volume of 0.2 outlasts both the silent group and the mute.
  EXPECT_NEAR(mixer().activeVoices().at(0).gain, 0.2f, 1e-6f);
}

}  // namespace
