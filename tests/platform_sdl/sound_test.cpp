/*
 * Plays short clips through the game's audio model and checks what reaches an SDL sound device. A
 * call on a source changes the model alone; the playback's afterFrame then brings the device's
 * channels in line with the mixer's voices, so checks on channels come after it. The driver is
 * named by an environment variable that must be set before the device is built: a dummy, a disk
 * driver whose raw output is read back and measured, or a name no driver has. Some tests wait in
 * real time, because the device plays at its own pace while the model moves only when the world
 * steps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sound_device.h"
#include "platform/sdl/sound_playback.h"
#include "sdl_test_env.h"

namespace {

using engine::SoundDevice;

std::string soundFile(const char* name) { return std::string(LIFTSIEGE_SOURCE_DIR) + "/assets/sounds/" + name; }

// Samples in the disk driver's output that are not silence.
std::size_t loudBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this line from being parsed as the declaration of a function. A
  // file that cannot be opened gives an empty vector, and so a count of 0.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t loud = 0;
  // Counts bytes, so one 16-bit sample adds up to two. That is enough for a rough threshold, not
  // for measuring loudness.
  for (char b : bytes) loud += b != 0;
  return loud;
}

// Gives a test a temporary folder and default drivers. The defaults give way to drivers already
// named in the environment, so a test that needs a certain one overrides it with a ScopedEnv in
// its body, after SetUp has run.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdl_test::chooseDrivers();
    folder_ = sdl_test::tempFolder("sound");
  }
  // Runs after the test body, also when a failed ASSERT left it early, so the next test starts
  // without this one's files.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(SoundTest, NoDeviceMeansSilentPlayWithOneLine) {
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::World world;
  world.log().setEchoToStderr(false);
  world.log().setCapture(true);
  engine::Object& speaker = world.createObject("Speaker");
  engine::AudioMixer::of(world).clips().add({"laser", soundFile("laserSound.ogg"), 0.22f, false});
  auto& source = speaker.addComponent<engine::AudioSource>(engine::AudioSourceDef{"laser", 1.0f, true});

  engine::WindowOptions options;
  // Thirty steps of 1/60 s make 0.5 s, longer than the clip's 0.22 s, so the source can still be
  // playing at the end only because it loops.
  options.frames = 30;
  options.fixedStep = 1.0 / 60.0;
  engine::SdlPlatform platform(options);
  ASSERT_TRUE(platform.ready()) << platform.error();
  EXPECT_TRUE(platform.sound().silent());
  EXPECT_EQ(platform.sound().play(soundFile("laserSound.ogg"), 1.0f, false), -1);
  source.play();
  EXPECT_EQ(platform.run(world), 0);
  EXPECT_EQ(world.time().frameCount, 30u) << "the game ran on";
  EXPECT_TRUE(source.isPlaying()) << "the model plays on, unheard";
  std::size_t lines = 0;
  // Both the direct play above and the source's play met the silent device, yet the log may hold
  // one line about it, not one per attempt.
  for (const std::string& line : world.log().captured()) lines += line.find("no sound") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

TEST_F(SoundTest, VoicesPlayOnChannelsAtTheirGainUntilStopped) {
  const auto output = folder_ / "mix.raw";
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  // SDL reads both variables when the audio device is opened, so they have to be in place before
  // the SoundDevice below is built.
  sdl_test::ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
  {
    engine::World world;
    world.log().setEchoToStderr(false);
    world.log().setCapture(true);
    engine::AudioMixer& mixer = engine::AudioMixer::of(world);
    mixer.keepEvents(true);
    mixer.clips().add({"music", soundFile("_arcadeFantasy.ogg"), 30.0f, true});
    mixer.clips().add({"laser", soundFile("laserSound.ogg"), 0.22f, false});
    // The index knows this clip but its file does not exist: the model gives it voices, and the
    // device has nothing to play for them.
    mixer.clips().add({"gone", (folder_ / "absent.ogg").string(), 0.5f, false});
    engine::Object& speaker = world.createObject("Speaker");
    engine::AudioSourceDef def;
    def.clip = "music";
    def.loop = true;
    def.volume = 0.5f;
    def.group = engine::MixerGroup::Music;
    auto& music = speaker.addComponent<engine::AudioSource>(def);
    auto& gun = world.createObject("Gun").addComponent<engine::AudioSource>();

    SoundDevice device;
    ASSERT_FALSE(device.silent()) << device.whySilent();
    device.setLog(&world.log());
    engine::SoundPlayback playback(device);

    // The order of these calls fixes the indices used below: voice 0 is the music, 1 and 2 the
    // lasers, 3 and 4 the absent file.
    music.play();
    gun.playOneShot("laser");
    gun.playOneShot("laser");
    gun.playOneShot("gone");
    gun.playOneShot("gone");
    playback.afterFrame(mixer);
    EXPECT_EQ(device.loadedFiles(), 3u) << "each file once, the absent one included";
    std::size_t reports = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this counts
    // lines beginning with the message.
    for (const std::string& line : world.log().captured())
      reports += line.rfind("cannot load the sound file " + (folder_ / "absent.ogg").string(), 0) == 0;
    EXPECT_EQ(reports, 1u);

    std::vector<int> channels;
    for (const engine::VoiceInfo& voice : mixer.activeVoices()) channels.push_back(playback.channelOf(voice.id));
    // Copied now, because the voice is gone from the active list once the music stops, and its id
    // is still needed then.
    const engine::VoiceId musicVoice = mixer.activeVoices().at(0).id;
    ASSERT_EQ(channels.size(), 5u);
    EXPECT_GE(channels[0], 0);
    EXPECT_GE(channels[1], 0);
    EXPECT_GE(channels[2], 0);
    EXPECT_EQ(channels[3], -1) << "nothing to play for the absent file";
    EXPECT_EQ(channels[4], -1);
    EXPECT_NE(channels[1], channels[2]) << "one-shots overlap";
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_EQ(playback.voicesPlaying(), 3u);
    EXPECT_NEAR(device.volume(channels[0]), 0.5f, 0.01f);

    // the mixer's decibels reach the playing channel
    ASSERT_TRUE(mixer.setFloat("MusicVolume", -6.0f));
    playback.afterFrame(mixer);
    // At 20 dB for a factor of ten, -6 dB is a gain of about 0.501, so the source's 0.5 becomes
    // about 0.25.
    EXPECT_NEAR(device.volume(channels[0]), 0.5f * engine::decibelsToGain(-6.0f), 0.01f);
    EXPECT_NEAR(device.volume(channels[1]), 1.0f, 0.01f) << "the effects group is untouched";

    SDL_Delay(150);  // let the disk driver mix some of it out
    music.stop();
    playback.afterFrame(mixer);
    EXPECT_FALSE(device.playing(channels[0]));
    EXPECT_EQ(playback.channelOf(musicVoice), -1);
    // The world is not stepped in this test, so the lasers do not run out in the model during the
    // delay, though it lasts most of their 0.22 s.
    EXPECT_EQ(playback.voicesPlaying(), 2u) << "the gun's lasers are another source's";
    gun.stop();
    playback.afterFrame(mixer);
    EXPECT_EQ(playback.voicesPlaying(), 0u);
    EXPECT_FALSE(device.playing(channels[1]));
  }
  // Read after the block, when the device and the playback have been destroyed.
  EXPECT_GT(loudBytes(output), 1000u) << "the music was mixed to the device";
}

// The mixer decodes a whole file into memory: a file far larger than a
// sound of ours, or one that is no plain file, is never handed to it.
TEST_F(SoundTest, AFileTooLargeForASoundOrNotAFileIsNotLoaded) {
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SoundDevice device;
  ASSERT_FALSE(device.silent()) << device.whySilent();
  engine::Log log;
  log.setEchoToStderr(false);
  log.setCapture(true);
  device.setLog(&log);
  const std::filesystem::path huge = folder_ / "huge.ogg";
  // Starting from a real sound leaves the size as the reason to refuse the file, rather than a
  // broken header.
  std::filesystem::copy_file(soundFile("clickSound.ogg"), huge);
  // 8u << 20 is 8,388,608 bytes, exactly 8 MiB; the one byte more puts the file just over the
  // limit.
  std::filesystem::resize_file(huge, (8u << 20) + 1);
  EXPECT_EQ(device.play(huge.string(), 1.0f, false), -1);
  // This device yields bytes without end, so reading it whole would not finish; it has to be
  // refused by its kind before it is read.
  EXPECT_EQ(device.play("/dev/zero", 1.0f, false), -1);
  EXPECT_EQ(device.play(huge.string(), 1.0f, false), -1) << "refused once, not tried again";
  ASSERT_EQ(log.captured().size(), 2u);
  EXPECT_EQ(log.captured()[0], "cannot load the sound file " + huge.string() + ": larger than 8 MiB");
  EXPECT_EQ(log.captured()[1], "cannot load the sound file /dev/zero: not a plain file");
  EXPECT_GE(device.play(soundFile("clickSound.ogg"), 1.0f, false), 0) << "a sound of ours still plays";
}

// Energy of the left and right channels of the disk driver's output.
std::pair<double, double> sideEnergy(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Takes the output as 16-bit samples, left and right in turn. The division drops an odd byte at
  // the end.
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  double left = 0.0, right = 0.0;
  // Steps by pairs and leaves out a last sample without a partner. Samples 3, 4, 1, 2 give left 9
  // + 1 = 10 and right 16 + 4 = 20.
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    left += static_cast<double>(samples[i]) * samples[i];
    right += static_cast<double>(samples[i + 1]) * samples[i + 1];
  }
  return {left, right};
}

// A voice is heard on the side its source stood on when it started; the far
// ear hears it turned down by the pan, the near one at its full gain.
TEST_F(SoundTest, AVoiceIsHeardOnItsSourcesSide) {
  struct Case {
    float pan;
    double rightOverLeft;  // energy ratio, the square of the far ear's gain
  };
  // At pan -0.6 the right ear's gain is 1 - 0.6 = 0.4, and its square is 0.16. Hard right leaves
  // nothing on the left, so right over left has no finite value; the -1 marks that case for the
  // other branch below.
  for (const Case& c : {Case{0.0f, 1.0}, Case{-0.6f, 0.16}, Case{1.0f, -1.0}}) {
    SCOPED_TRACE(c.pan);
    const auto output = folder_ / "pan.raw";
    sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    sdl_test::ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
    {
      engine::World world;
      world.log().setEchoToStderr(false);
      engine::AudioMixer& mixer = engine::AudioMixer::of(world);
      mixer.keepEvents(true);
      mixer.clips().add({"hit", soundFile("hitSoundEnemy.ogg"), 0.7f, false});
      auto& gun = world.createObject("Gun").addComponent<engine::AudioSource>(engine::AudioSourceDef{.pan = c.pan});
      SoundDevice device;
      ASSERT_FALSE(device.silent()) << device.whySilent();
      engine::SoundPlayback playback(device);
      gun.playOneShot("hit");
      // It comes before afterFrame, so the test fails if the playback takes the source's present
      // pan instead of the one the voice started with.
      gun.setPan(0.0f);  // too late for the voice under way
      playback.afterFrame(mixer);
      SDL_Delay(300);
    }
    const auto [left, right] = sideEnergy(output);
    const double louder = std::max(left, right);
    // Also keeps the ratios below meaningful: the side divided by is the louder one, or its equal
    // at pan 0, and so far from zero.
    ASSERT_GT(louder, 1e9) << "the hit was mixed to the device";
    if (c.rightOverLeft < 0.0) {
      EXPECT_LT(left / right, 1e-4) << "a voice hard right is not heard on the left";
    } else {
      // The margin grows with the ratio: 0.07 around 1.0, but 0.028 around 0.16.
      EXPECT_NEAR(right / left, c.rightOverLeft, 0.02 + 0.05 * c.rightOverLeft);
    }
    std::filesystem::remove(output);
  }
}

TEST_F(SoundTest, AOneShotShorterThanAFrameStillSounds) {
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::World world;
  world.log().setEchoToStderr(false);
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  mixer.keepEvents(true);
  // One millisecond in the model, against a step of about 16.7, while the real file sounds longer.
  // The voice is gone before afterFrame runs, so the playback cannot find it among the active
  // voices.
  mixer.clips().add({"tick", soundFile("clickSound.ogg"), 0.001f, false});
  auto& source = world.createObject("Speaker").addComponent<engine::AudioSource>();
  SoundDevice device;
  ASSERT_FALSE(device.silent()) << device.whySilent();
  engine::SoundPlayback playback(device);
  source.playOneShot("tick");
  world.step(1.0f / 60.0f);  // the model ends it within the frame
  ASSERT_TRUE(mixer.activeVoices().empty());
  playback.afterFrame(mixer);
  // With no active voice left there is no id to ask channelOf about, so the channels themselves
  // are counted.
  int sounding = 0;
  for (int channel = 0; channel < SoundDevice::kChannels; ++channel) sounding += device.playing(channel);
  EXPECT_EQ(sounding, 1);
  EXPECT_EQ(playback.voicesPlaying(), 0u) << "it ends by itself";
}

TEST_F(SoundTest, AChannelHandedOnIsNotStoppedByItsFormerVoice) {
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::World world;
  world.log().setEchoToStderr(false);
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  mixer.keepEvents(true);
  // the index says 5 s, the file runs out after a tenth: the model still
  // holds the voice when the device has already freed its channel
  mixer.clips().add({"click", soundFile("clickSound.ogg"), 5.0f, false});
  mixer.clips().add({"music", soundFile("_arcadeFantasy.ogg"), 30.0f, true});
  auto& button = world.createObject("Button").addComponent<engine::AudioSource>(engine::AudioSourceDef{"click"});
  auto& radio = world.createObject("Radio").addComponent<engine::AudioSource>(engine::AudioSourceDef{"music"});
  SoundDevice device;
  ASSERT_FALSE(device.silent()) << device.whySilent();
  engine::SoundPlayback playback(device);

  button.play();
  playback.afterFrame(mixer);
  const int clickChannel = playback.channelOf(mixer.activeVoices().at(0).id);
  ASSERT_GE(clickChannel, 0);
  // Polls in real time until the short file has run out, and gives up after about 2 s so that a
  // stuck channel fails the test instead of hanging it.
  for (int waited = 0; device.playing(clickChannel) && waited < 2000; waited += 10) SDL_Delay(10);
  ASSERT_FALSE(device.playing(clickChannel));

  radio.play();
  playback.afterFrame(mixer);
  // The click is still the model's first voice, since its 5 s have not passed there, so the music
  // is the second.
  const int musicChannel = playback.channelOf(mixer.activeVoices().at(1).id);
  ASSERT_EQ(musicChannel, clickChannel) << "the free channel is taken again";
  // Ends a voice whose old channel now carries the music; stopping by the remembered channel
  // number alone would silence the wrong sound.
  button.stop();
  playback.afterFrame(mixer);
  EXPECT_TRUE(device.playing(musicChannel));
}

TEST_F(SoundTest, ASoundAskedForOverAndOverIsHeardAtMostThreeTimesOver) {
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::World world;
  world.log().setEchoToStderr(false);
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  mixer.keepEvents(true);
  mixer.clips().add({"lift", soundFile("LiftSoundClip.ogg"), 1.6f, false});
  mixer.clips().add({"laser", soundFile("laserSound.ogg"), 0.22f, false});
  auto& source = world.createObject("Lift").addComponent<engine::AudioSource>();
  SoundDevice device;
  ASSERT_FALSE(device.silent()) << device.whySilent();
  engine::SoundPlayback playback(device);

  // Six voices in the model, but at a limit of three for one file the device gets three lifts and
  // the laser, four in all.
  for (int i = 0; i < 5; ++i) source.playOneShot("lift");
  source.playOneShot("laser");
  playback.afterFrame(mixer);
  EXPECT_EQ(mixer.activeVoices().size(), 6u) << "the model keeps every play";
  EXPECT_EQ(playback.voicesPlaying(), engine::SoundPlayback::kMaxSoundingPerFile + 1u)
      << "another file is not held back";
  // Plays spread over later frames must meet the same limit as plays asked for together.
  for (int frame = 0; frame < 3; ++frame) {
    source.playOneShot("lift");
    playback.afterFrame(mixer);
  }
  EXPECT_EQ(playback.voicesPlaying(), engine::SoundPlayback::kMaxSoundingPerFile + 1u);
}

TEST_F(SoundTest, MusicStartedWhileEveryChannelIsBusyGetsTheNextFreeOne) {
  sdl_test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::World world;
  world.log().setEchoToStderr(false);
  engine::AudioMixer& mixer = engine::AudioMixer::of(world);
  mixer.keepEvents(true);
  mixer.clips().add({"music", soundFile("_urbanJungle.ogg"), 30.0f, true});
  // sixteen files of a second or more, each twice, fill the 32 channels
  const char* longSounds[] = {"startLevelClip",      "platformArrivedClip",    "queBodUp",
                              "chestAClip",          "LiftSoundClip",          "movingPlatformClip",
                              "deepHIT_SuperSonic",  "spellSound_Purple",      "bosslaser",
                              "aClip_gameOverSound", "winLevelSound",          "fireworks",
                              "aClip_Chest",         "aClip_GET_REWARD_SOUND", "aClip_CollectAll_SOUND",
                              "aClip_OpenGift"};
  // Two plays of each file stay under the limit for one file, which 32 plays of a single sound
  // would run into. The 30 s keep the voices alive in the model whatever the files' real lengths.
  for (const char* name : longSounds)
    mixer.clips().add({name, soundFile((std::string(name) + ".ogg").c_str()), 30.0f, false});
  auto& effects = world.createObject("Effects").addComponent<engine::AudioSource>();
  auto& radio = world.createObject("Radio").addComponent<engine::AudioSource>(
      engine::AudioSourceDef{.clip = "music", .loop = true, .group = engine::MixerGroup::Music});
  SoundDevice device;
  ASSERT_FALSE(device.silent()) << device.whySilent();
  engine::SoundPlayback playback(device);

  for (const char* name : longSounds) {
    effects.playOneShot(name);
    effects.playOneShot(name);
  }
  playback.afterFrame(mixer);
  ASSERT_EQ(playback.voicesPlaying(), static_cast<std::size_t>(SoundDevice::kChannels));
  radio.play();
  playback.afterFrame(mixer);
  const engine::VoiceId music = mixer.activeVoices().back().id;
  EXPECT_EQ(playback.channelOf(music), -1) << "no channel free yet";
  // The playback looks for a free channel in afterFrame, so the loop calls it again after each
  // short wait, until one of the effects has run out or about 3 s have passed.
  for (int waited = 0; playback.channelOf(music) < 0 && waited < 3000; waited += 10) {
    SDL_Delay(10);
    playback.afterFrame(mixer);
  }
  ASSERT_GE(playback.channelOf(music), 0);
  EXPECT_TRUE(device.playing(playback.channelOf(music)));
}

}  // namespace
