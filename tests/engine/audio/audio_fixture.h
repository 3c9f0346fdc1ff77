#pragma once

// A world with a small clip library and a fixed frame step of a quarter
// second, so clip lengths fall on whole frames.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace audio_test {

inline constexpr float kFrame = 0.25f;

class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() : world_(nullptr, engine::World::Options{.echoLog = false}) {
    world_.log().setCapture(true);
    engine::ClipLibrary& clips = mixer().clips();
    clips.add({"jingle", "/sounds/jingle.wav", 1.0f, false});
    clips.add({"music", "/sounds/music.ogg", 2.0f, true});
    clips.add({"click", "/sounds/click.wav", 0.5f, false});
  }

  engine::AudioMixer& mixer() { return engine::AudioMixer::of(world_); }

  engine::AudioSource& makeSource(std::string name, engine::AudioSourceDef def = {}) {
    return world_.createObject(std::move(name)).addComponent<engine::AudioSource>(std::move(def));
  }

  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world_.step(kFrame);
  }

  /// Frames stepped until the source's main voice stops; -1 when it still plays after `limit`.
  int framesUntilSilent(const engine::AudioSource& source, int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      world_.step(kFrame);
      if (!source.isPlaying()) return frame;
    }
    return -1;
  }

  engine::World world_;
};

}  // namespace audio_test
