// What a player hears, measured on SDL's disk audio driver: the mix of the
// busiest stretch of the last level never reaches full scale, and the
// music is heard when nothing else plays.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/app_options.h"
#include "app/game_session.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/audio/audio_manager.h"
#include "game/results/manager.h"
#include "game/run/testing.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "run_binary.h"

namespace {

// The disk driver writes signed 16-bit stereo at the rate the device opened.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFullScale = 32767;

struct Render {
  std::vector<std::int16_t> samples;  // interleaved
  double seconds() const { return static_cast<double>(samples.size()) / (kRate * kChannels); }
  /// Samples at full scale (either sign) between two times.
  std::size_t atFullScale(double from = 0.0, double to = 1e9) const {
    std::size_t count = 0;
    forEach(from, to, [&](std::int16_t s) { count += s >= kFullScale || s <= -kFullScale; });
    return count;
  }
  int peak(double from = 0.0, double to = 1e9) const {
    int top = 0;
    forEach(from, to, [&](std::int16_t s) { top = std::max(top, std::abs(static_cast<int>(s))); });
    return top;
  }
  double rms(double from, double to) const {
    double sum = 0.0;
    std::size_t n = 0;
    forEach(from, to, [&](std::int16_t s) {
      sum += static_cast<double>(s) * s;
      ++n;
    });
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
  }
  /// How far left and right differ: the level of left minus right against
  /// that of left plus right (0 for a mono mix, 1 for one side alone).
  double sideDifference(double from, double to) const {
    double difference = 0.0, sum = 0.0;
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * kRate) * kChannels;
    const std::size_t last = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to) * kRate) * kChannels);
    for (std::size_t i = first; i + 1 < last; i += kChannels) {
      const double left = samples[i], right = samples[i + 1];
      difference += (left - right) * (left - right);
      sum += (left + right) * (left + right);
    }
    return sum > 0.0 ? std::sqrt(difference / sum) : 0.0;
  }
  /// When the first sample louder than `floor` is heard (the end when none is).
  double firstSound(int floor) const {
    for (std::size_t i = 0; i < samples.size(); ++i)
      if (std::abs(static_cast<int>(samples[i])) > floor) return static_cast<double>(i / kChannels) / kRate;
    return seconds();
  }
  /// The longest stretch between two times in which no 50 ms window rises above `floor`.
  double longestSilence(double from, double to, double floor) const {
    constexpr double kWindow = 0.05;
    double longest = 0.0, run = 0.0;
    for (double t = from; t + kWindow <= std::min(to, seconds()); t += kWindow) {
      run = rms(t, t + kWindow) < floor ? run + kWindow : 0.0;
      longest = std::max(longest, run);
    }
    return longest;
  }
  /// When the first sound starts, in seconds.
  double firstSound(double floor) const {
    for (double t = 0.0; t + 0.05 <= seconds(); t += 0.05)
      if (rms(t, t + 0.05) >= floor) return t;
    return seconds();
  }
  template <typename F>
  void forEach(double from, double to, F f) const {
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * kRate) * kChannels;
    const std::size_t last = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to) * kRate) * kChannels);
    for (std::size_t i = first; i < last; ++i) f(samples[i]);
  }
};

/// Ends the run once the game has played its seconds. A loaded machine (the
/// sanitizer build on two cores) runs the game behind the wall clock, whose
/// pace the disk driver keeps, so the run goes on until the game's own time
/// has come round.
class QuitAtGameTime : public engine::Component {
 public:
  explicit QuitAtGameTime(double seconds) : seconds_(seconds) {}
  void onUpdate() override {
    if (world().time().time >= seconds_) world().requestQuit();
  }

 private:
  double seconds_;
};

/// Plays the level in a window (the dummy video driver) for at least the
/// seconds of wall-clock time and of game time, as a player would, with the
/// disk driver as sound card. `beforeStart` sets up what the run before it
/// left behind.
Render renderLevel(const char* scene, bool bot, double seconds, void (*beforeStart)()) {
  e2e::TempDir dir;
  const auto output = dir / "mix.raw";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  engine::SavedState::OpenInMemory();
  game::resetSharedRunFlags();
  if (beforeStart) beforeStart();
  {
    app::AppOptions options;
    options.scene = scene;
    options.bot = bot;
    options.quiet = true;
    app::GameSession session(options);
    std::string whyNot;
    EXPECT_TRUE(session.start(whyNot)) << whyNot;
    session.world().createObject("QuitAtGameTime").addComponent<QuitAtGameTime>(seconds);
    session.run(nullptr);
  }
  engine::SavedState::Close();
  game::resetSharedRunFlags();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  Render render;
  std::ifstream in(output, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  render.samples.resize(bytes.size() / sizeof(std::int16_t));
  std::memcpy(render.samples.data(), bytes.data(), render.samples.size() * sizeof(std::int16_t));
  return render;
}

/// Level21 right after Level20 in one run: Level20 climbed 45 steps, and
/// their lift and arrival requests wait for Level21, which plays them one a
/// frame from its first frame on, under its jingle and the bot's first shots.
void leftByLevel20() {
  for (int k = 1; k <= 45; ++k) {
    game::Testing::playSoundAttempt[static_cast<std::size_t>(k)] = true;
    game::audioManager::PlatformHasArrived[static_cast<std::size_t>(k - 1)] = true;
  }
}

TEST(Mix, TheBusiestTenSecondsOfTheLastLevelStayBelowFullScale) {
  const Render render = renderLevel("Level21", true, 10.0, leftByLevel20);
  ASSERT_GT(render.seconds(), 9.0) << "the disk driver wrote too little";
  // the pile-up of the first seconds really sounded: a silent render would pass for clean. They are
  // counted from the first sound: the device plays silence in real time while a slow machine builds the level.
  const double onset = render.firstSound(kFullScale / 100);
  EXPECT_LT(onset, 3.0) << "nothing was heard for three seconds";
  EXPECT_GT(render.rms(onset, onset + 3.0), 1000.0) << "from " << onset << " s";
  EXPECT_EQ(render.atFullScale(), 0u) << "peak " << render.peak();
  // the shots, hits and enemies are heard on their sides: a mono mix reads 0
  const double sides = render.sideDifference(0.0, render.seconds());
  EXPECT_GT(sides, 0.1);
  std::printf("busiest ten seconds of Level21: peak %d of %d, rms %.0f, left-right difference %.2f\n", render.peak(),
              kFullScale, render.rms(0.0, render.seconds()), sides);
}

// The music plays at a tenth of its source volume under the master gain;
// 100 (about -50 dB below full scale) is the level below which it would be
// lost under the room noise of a phone held at arm's length. The idle
// stretch starts after the jingle and the music's start at 2.3 s.
constexpr double kMusicRmsFloor = 100.0;
// About -64 dBFS: below anything the music or the jingle play, above the
// encoder's noise in a silence.
constexpr double kSilenceFloor = 20.0;
// The level's music starts this long after its jingle.
constexpr double kJingleToMusic = 2.0;

TEST(Mix, TheMusicIsHeardWhenNothingElsePlays) {
  const Render render = renderLevel("Level21", false, 8.0, nullptr);
  ASSERT_GT(render.seconds(), 7.0) << "the disk driver wrote too little";
  EXPECT_LT(render.rms(0.0, 0.25), 1.0) << "nothing plays before the jingle";
  // the last four seconds: by then the game has played at least 4 s, past
  // the music's start however far it fell behind the wall clock
  const double music = render.rms(render.seconds() - 4.0, render.seconds());
  EXPECT_GT(music, kMusicRmsFloor);
  // the jingle is held until the music starts 2 s later: from its first
  // sound into the music's first bar nothing falls silent (a tenth of a
  // second at most, between two notes)
  const double start = render.firstSound(kSilenceFloor);
  EXPECT_LT(start, 2.0) << "the jingle plays a third of a second in";
  EXPECT_LE(render.longestSilence(start, start + kJingleToMusic + 0.5, kSilenceFloor), 0.1);
  EXPECT_LT(render.sideDifference(0.0, render.seconds()), 0.01) << "the jingle and the music are centred";
  std::printf("idle Level21, music alone: rms %.0f, peak %d\n", music,
              render.peak(render.seconds() - 4.0, render.seconds()));
}

}  // namespace
