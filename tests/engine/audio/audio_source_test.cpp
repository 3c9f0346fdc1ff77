/*
 * Plays sounds through audio sources in a stepped world and checks what the mixer keeps of them:
 * the record of plays, the list of active voices, the queue of events and, for missing clips, the
 * log. Most tests use the fixture's world, whose frame is a quarter second, so clip lengths become
 * whole frame counts: a 0.5 s click lasts 2 frames, the 1 s jingle 4 and the 2 s music 8. Voices
 * run out only when the world steps, so a test that plays and compares without stepping sees what
 * it just started. The two tests that vary time scale, pitch or step length build a fresh world
 * for each case.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/core/object.h"

namespace {

using audio_test::AudioFixture;
using audio_test::kFrame;
using engine::AudioEvent;
using engine::AudioSource;
using engine::MixerGroup;
using engine::PlayRecord;
using engine::VoiceInfo;

// Keeps the mixer's order and any repeats, so comparing the result checks how many voices sound
// and in which order they started, not just which clips.
std::vector<std::string> clipsOf(const std::vector<VoiceInfo>& voices) {
  std::vector<std::string> clips;
  for (const VoiceInfo& voice : voices) clips.push_back(voice.clip);
  return clips;
}

// Plays are stamped with scaled game time: two frames of 0.25 s at half speed give 0.25, while the
// frame number still counts both steps.
TEST_F(AudioFixture, EveryPlayIsRecordedWithGameTimeSourceClipAndVolume) {
  auto& speaker = makeSource("Speaker", {.clip = "jingle", .volume = 0.5f});
  world_.time().timeScale = 0.5f;
  stepFrames(2);  // game time 0.25, frame 2
  speaker.play();
  speaker.playOneShot("click", 0.5f);

  const std::vector<PlayRecord>& plays = mixer().plays();
  // Stops the test here on a wrong count, because the lines below index into the list.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_DOUBLE_EQ(plays[0].time, 0.25);
  EXPECT_EQ(plays[0].frame, 2u);
  EXPECT_EQ(plays[0].source, "Speaker");
  EXPECT_EQ(plays[0].clip, "jingle");
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FALSE(plays[0].missing);
  EXPECT_NE(plays[0].voice, 0u);

  EXPECT_EQ(plays[1].clip, "click");
  EXPECT_TRUE(plays[1].oneShot);
  // The scale passed to a one-shot multiplies the source's own volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
  // Voice ids grow with each start; 0 is kept for a request that got no voice, as the missing clip
  // test shows.
  EXPECT_GT(plays[1].voice, plays[0].voice);

  EXPECT_EQ(mixer().playCount("click"), 1u);
  // The second argument narrows the count to plays from the source of that name.
  EXPECT_EQ(mixer().playCount("click", "Speaker"), 1u);
  EXPECT_EQ(mixer().playCount("click", "Elsewhere"), 0u);
}

TEST_F(AudioFixture, OneShotsOverlapEachOtherAndLeaveTheMainVoiceAlone) {
  // The music loops so that it outlasts the clicks and stays first in the list.
  auto& speaker = makeSource("Speaker", {.clip = "music", .loop = true});
  speaker.play();
  speaker.playOneShot("click");  // 0.5 s: ends after 2 frames
  stepFrames(1);
  speaker.playOneShot("click");  // a second one does not cut the first
  EXPECT_EQ(clipsOf(mixer().activeVoices()), (std::vector<std::string>{"music", "click", "click"}));

  // The clicks started one frame apart, so they also end one frame apart: the first after step 2,
  // the second after step 3.
  stepFrames(1);
  EXPECT_EQ(clipsOf(mixer().activeVoices()), (std::vector<std::string>{"music", "click"}));
  stepFrames(1);
  EXPECT_EQ(clipsOf(mixer().activeVoices()), (std::vector<std::string>{"music"}));
  EXPECT_TRUE(speaker.isPlaying());

  // one-shots alone do not count as the source playing
  auto& other = makeSource("Other");
  other.playOneShot("jingle");
  EXPECT_FALSE(other.isPlaying());
}

// Speaker and neighbour both sound a jingle, so the clip name alone cannot tell whose is left; the
// neighbour's isPlaying() settles it.
TEST_F(AudioFixture, StopEndsTheMainVoiceAndEveryOneShotOfThatSourceOnly) {
  auto& speaker = makeSource("Speaker", {.clip = "music", .loop = true});
  auto& neighbour = makeSource("Neighbour", {.clip = "jingle"});
  speaker.play();
  speaker.playOneShot("click");
  speaker.playOneShot("jingle");
  neighbour.play();

  speaker.stop();
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_EQ(clipsOf(mixer().activeVoices()), (std::vector<std::string>{"jingle"}));
  EXPECT_TRUE(neighbour.isPlaying());

  speaker.play();  // a stopped source plays again
  EXPECT_TRUE(speaker.isPlaying());
}

// The time scale must not matter, so even a world paused at 0 lets the clip run out. Pitch divides
// the length: at 2 the 1 s clip takes 0.5 s or 2 frames, at 0.5 it takes 2 s or 8 frames.
TEST_F(AudioFixture, ANonLoopingClipEndsAfterItsLengthOfUnscaledTime) {
  struct Case {
    float timeScale;
    float pitch;
    int frames;  // frames until silent; the 1 s clip is 4 frames long at pitch 1
  };
  const Case cases[] = {{1.0f, 1.0f, 4}, {0.0f, 1.0f, 4}, {0.25f, 1.0f, 4}, {1.0f, 2.0f, 2}, {0.0f, 0.5f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << " pitch " << c.pitch);
    // A world for each case keeps the voices and the time scale of one case out of the next.
    engine::World world(nullptr, engine::World::Options{.echoLog = false});
    engine::AudioMixer::of(world).clips().add({"jingle", "jingle.wav", 1.0f, false});
    auto& source = world.createObject("Speaker").addComponent<AudioSource>(
        engine::AudioSourceDef{.clip = "jingle", .pitch = c.pitch});
    world.time().timeScale = c.timeScale;
    world.step(kFrame);
    source.play();
    int frames = 0;
    // The limit of 100 turns a voice that never ends into a failed count instead of a test that
    // hangs.
    while (source.isPlaying() && frames < 100) {
      world.step(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_TRUE(engine::AudioMixer::of(world).activeVoices().empty());
  }
}

// Expected counts are length divided by step: 0.5 s at 1/60 is 30, 0.3 s at 0.1 is 3 and 1.1 s at
// 0.02 is 55. Plain float summing that falls short would show up as one frame more.
TEST_F(AudioFixture, AClipEndsOnTheFrameItsLengthRunsOutDespiteFloatSteps) {
  struct Case {
    float step;
    float seconds;
    int frames;
  };
  // 0.1f and 0.02f sum to a little less than the clip's float length, which
  // must not cost an extra frame.
  const Case cases[] = {{1.0f / 60.0f, 0.5f, 30}, {0.1f, 0.3f, 3}, {0.02f, 1.1f, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " clip " << c.seconds);
    engine::World world(nullptr, engine::World::Options{.echoLog = false});
    engine::AudioMixer::of(world).clips().add({"clip", "clip.wav", c.seconds, false});
    auto& source = world.createObject("Speaker").addComponent<AudioSource>(engine::AudioSourceDef{.clip = "clip"});
    world.step(c.step);
    source.play();
    int frames = 0;
    while (source.isPlaying() && frames < 100) {
      world.step(c.step);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
  }
}

TEST_F(AudioFixture, ALoopPlaysOnAndSwitchingLoopOffLetsTheCurrentPassFinish) {
  auto& music = makeSource("Music", {.clip = "music", .loop = true, .group = MixerGroup::Music});
  music.play();
  stepFrames(40);  // 10 s: five passes of the 2 s clip
  EXPECT_TRUE(music.isPlaying());
  ASSERT_EQ(mixer().activeVoices().size(), 1u);
  EXPECT_TRUE(mixer().activeVoices()[0].loop);

  stepFrames(2);  // 10.5 s: a quarter into the sixth pass
  // The change reaches the voice that is already sounding. 1.5 s of its pass remain, which is 6
  // frames of 0.25 s.
  music.setLoop(false);
  EXPECT_FALSE(mixer().activeVoices().at(0).loop);
  EXPECT_EQ(framesUntilSilent(music), 6);  // the sixth pass ends at 12 s
}

// The restart comes after 3 of the jingle's 4 frames. A voice that merely went on would fall
// silent after 1 more frame, a restarted one after 4.
TEST_F(AudioFixture, PlayRestartsTheMainVoiceFromItsBeginning) {
  auto& speaker = makeSource("Speaker", {.clip = "jingle"});
  speaker.play();
  stepFrames(3);
  const engine::VoiceId first = mixer().activeVoices().at(0).id;
  speaker.play();
  const auto voices = mixer().activeVoices();
  // The old voice is gone as soon as play() returns, without a step in between.
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_NE(voices[0].id, first);
  EXPECT_EQ(framesUntilSilent(speaker), 4);
  EXPECT_EQ(mixer().playCount("jingle"), 2u);
}

// The five requests mix play() and playOneShot() and cross a frame, yet each name gives a single
// log line: the report is remembered by name, not by call or by frame.
TEST_F(AudioFixture, AMissingClipIsReportedOncePerNameAndStaysSilent) {
  auto& speaker = makeSource("Speaker", {.clip = "nope"});
  speaker.play();
  speaker.play();
  speaker.playOneShot("nope");
  speaker.playOneShot("gone");
  stepFrames(1);
  speaker.playOneShot("gone");

  EXPECT_EQ(world_.log().count("sound clip 'nope' is missing"), 1u);
  EXPECT_EQ(world_.log().count("sound clip 'gone' is missing"), 1u);
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_TRUE(mixer().activeVoices().empty());
  // the requests are still on record, marked as silent
  ASSERT_EQ(mixer().plays().size(), 5u);
  // A missing clip leaves a record with voice 0, so a count of requests still includes it.
  for (const PlayRecord& play : mixer().plays()) {
    EXPECT_TRUE(play.missing);
    EXPECT_EQ(play.voice, 0u);
  }
}

// Having no clip is not the same as naming a missing one: it leaves neither a play record nor a
// log line.
TEST_F(AudioFixture, ASourceWithoutAClipPlaysNothing) {
  auto& speaker = makeSource("Speaker");
  speaker.play();
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_TRUE(mixer().plays().empty());
  EXPECT_TRUE(world_.log().captured().empty());
}

TEST_F(AudioFixture, ChangingTheClipStopsTheMainVoiceUntilTheNextPlay) {
  auto& speaker = makeSource("Speaker", {.clip = "music", .loop = true});
  speaker.play();
  speaker.setClip("music");  // the same clip changes nothing
  EXPECT_TRUE(speaker.isPlaying());
  speaker.playOneShot("click");
  // Only the main voice depends on the clip setting; the click already under way sounds on.
  speaker.setClip("jingle");
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_EQ(clipsOf(mixer().activeVoices()), (std::vector<std::string>{"click"}));
  speaker.play();
  // The click started earlier, so it comes before the new main voice.
  EXPECT_EQ(clipsOf(mixer().activeVoices()), (std::vector<std::string>{"click", "jingle"}));
}

// While the source is off, requests are dropped before they reach the play record, unlike those
// for a missing clip.
TEST_F(AudioFixture, ASwitchedOffHiddenOrRemovedSourceFallsSilent) {
  auto& speaker = makeSource("Speaker", {.clip = "music", .loop = true});
  speaker.setEnabled(false);
  speaker.play();
  speaker.playOneShot("click");
  EXPECT_TRUE(mixer().plays().empty());

  speaker.setEnabled(true);
  speaker.play();
  speaker.playOneShot("click");
  // Switching off ends the one-shot as well as the main voice, at once and without a step.
  speaker.setEnabled(false);
  EXPECT_TRUE(mixer().activeVoices().empty());

  speaker.setEnabled(true);
  speaker.play();
  speaker.object().setActive(false);
  EXPECT_TRUE(mixer().activeVoices().empty());
  speaker.play();
  EXPECT_TRUE(mixer().activeVoices().empty());

  speaker.object().setActive(true);
  speaker.play();
  // destroy() only asks for the removal, which happens at the end of a frame, hence the step
  // before the check.
  world_.destroy(speaker.object());
  stepFrames(1);
  EXPECT_TRUE(mixer().activeVoices().empty());
}

TEST_F(AudioFixture, PlayOnAwakeStartsTheClipEachTimeTheSourceIsSwitchedOn) {
  AudioSource* source = nullptr;
  {
    // An open build scope holds back the switching on of new components, and playOnAwake acts on
    // the switch-on. The pointer is declared outside the block so that the source can be checked
    // after the scope closes.
    engine::World::BuildScope build(world_);
    source = &world_.createObject("Music").addComponent<AudioSource>(
        engine::AudioSourceDef{.clip = "jingle", .playOnAwake = true});
    EXPECT_TRUE(mixer().plays().empty());  // not before the build is over
  }
  EXPECT_TRUE(source->isPlaying());
  source->setEnabled(false);
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  // One play comes from the end of the build and one from the switch-on after it was disabled.
  EXPECT_EQ(mixer().playCount("jingle", "Music"), 2u);
}

TEST_F(AudioFixture, TheBackendDrainsStartsAndStopsInOrder) {
  auto& speaker = makeSource("Speaker", {.clip = "jingle", .volume = 0.5f});
  speaker.play();
  EXPECT_TRUE(mixer().drainEvents().empty());  // nobody listens yet

  // Events are kept from here on. The voice already sounding therefore has no Started event, but
  // its Stopped event is the first in the queue.
  mixer().keepEvents(true);
  speaker.play();                // restart: the old voice stops, a new one starts
  speaker.playOneShot("click");  // 2 frames
  speaker.playOneShot("click");
  speaker.stop();
  speaker.play();
  std::vector<AudioEvent> events = mixer().drainEvents();
  ASSERT_EQ(events.size(), 8u);
  using Kind = AudioEvent::Kind;
  // In order: the restart stops the old voice and starts the new one, two clicks start, stop()
  // ends all three voices, and the last play() starts one more, making 8.
  const Kind kinds[] = {Kind::Stopped, Kind::Started, Kind::Started, Kind::Started,
                        Kind::Stopped, Kind::Stopped, Kind::Stopped, Kind::Started};
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, kinds[i]) << i;
  EXPECT_EQ(events[1].voice.file, "/sounds/jingle.wav");
  EXPECT_FLOAT_EQ(events[1].voice.gain, 0.5f);
  EXPECT_FALSE(events[1].voice.loop);
  EXPECT_TRUE(events[2].voice.oneShot);
  EXPECT_EQ(events[4].voice.id, events[1].voice.id);  // stop() ends the main voice, then the one-shots
  const engine::VoiceId last = events[7].voice.id;
  EXPECT_TRUE(mixer().drainEvents().empty());

  // The last jingle has 4 frames to run, so three steps must leave the queue empty and the fourth
  // adds its end.
  stepFrames(3);
  EXPECT_TRUE(mixer().drainEvents().empty());
  stepFrames(1);  // the jingle runs out
  events = mixer().drainEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Stopped);
  EXPECT_EQ(events[0].voice.id, last);
  EXPECT_EQ(events[0].voice.clip, "jingle");
}

}  // namespace

namespace {

// Each voice keeps the side its source stood on when it started, so a shot
// to the left still sounds left while the next one goes right; a pan out of
// range is held to the edge, and NaN is centred.
TEST_F(AudioFixture, EachVoiceKeepsThePanItsSourceHadWhenItStarted) {
  // Holds the pan that is set and the pan that both the source and its voice must then report.
  struct Case {
    float set;
    float kept;
  };
  const Case cases[] = {{-0.6f, -0.6f}, {0.6f, 0.6f}, {0.0f, 0.0f},
                        {-3.0f, -1.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  AudioSource& gun = makeSource("Gun", {.pan = 0.25f});
  EXPECT_EQ(gun.pan(), 0.25f);
  // No frame is stepped between the shots, so all six clicks are still active when the voices are
  // compared below.
  for (const Case& c : cases) {
    gun.setPan(c.set);
    EXPECT_EQ(gun.pan(), c.kept) << c.set;
    gun.playOneShot("click");
  }
  // Moves the source once more after the last shot; a voice that followed its source would now
  // report 0.5.
  gun.setPan(0.5f);
  const std::vector<VoiceInfo> voices = mixer().activeVoices();
  ASSERT_EQ(voices.size(), std::size(cases));
  for (std::size_t i = 0; i < voices.size(); ++i) EXPECT_EQ(voices[i].pan, cases[i].kept) << i;
  EXPECT_EQ(makeSource("Wide", {.pan = -9.0f}).pan(), -1.0f) << "the definition is held to the edge too";
}

}  // namespace
