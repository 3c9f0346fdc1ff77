#include "engine/services/rewarded_video.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace {

using engine::AdMode;
using engine::AdResult;
using engine::kRewardedPlacement;
using engine::RewardedVideo;

// A quarter second is exact in binary, so times add up without error: 8 frames are exactly 2 s and
// 12 frames exactly 3 s.
constexpr float kFrame = 0.25f;

struct Delivery {
  AdResult result;
  std::uint64_t frame;
  int depth;  // handlers running when this one was called, itself included
};

// A world whose frame loop delivers the video's results (the services
// module), and a handler that notes each result with its frame.
class RewardedVideoTest : public ::testing::Test {
 protected:
  RewardedVideoTest() : world(nullptr, engine::World::Options{.echoLog = false}) {}

  // Looks the video up through the world, so the tests use the same object that the world's frame
  // loop drives.
  RewardedVideo& video() { return engine::Services::of(world).rewardedVideo(); }

  RewardedVideo::Handler recorder() {
    return [this](AdResult result) {
      ++depth;
      deliveries.push_back({result, world.time().frameCount, depth});
      // The follow-up is moved out and cleared before it runs, so it runs once even if it leads to
      // another handler call. The result is noted first, which keeps the list in the order of the
      // calls.
      if (then) {
        auto next = std::move(then);
        then = nullptr;
        next();
      }
      --depth;
    };
  }

  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  engine::World world;
  std::vector<Delivery> deliveries;
  // Empty means no follow-up; recorder clears it after one use.
  std::function<void()> then;  // runs inside the next handler call
  int depth = 0;
};

// Each case gets its own world, so its frame count starts at 0. A video shown before the first
// step ends after 12 steps when it plays for 3 s; a failure arrives with the first step.
TEST_F(RewardedVideoTest, EachModeGivesItsResultOnceAtItsFrame) {
  struct Case {
    AdMode mode;
    bool ready;
    AdResult result;
    std::uint64_t frame;  // shown between frames 0 and 1
    bool cardShown;
  };
  const Case cases[] = {
      {AdMode::Ready, true, AdResult::Finished, 12, true},  // 3 s
      {AdMode::Skip, true, AdResult::Skipped, 8, true},     // 2 s
      {AdMode::Fail, true, AdResult::Failed, 1, false},
      {AdMode::NotReady, false, AdResult::Failed, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine::World own(nullptr, engine::World::Options{.echoLog = false});
    RewardedVideo& ads = engine::Services::of(own).rewardedVideo();
    ads.setMode(c.mode);
    EXPECT_EQ(ads.isReady(kRewardedPlacement), c.ready);

    std::vector<std::pair<AdResult, std::uint64_t>> got;
    ads.show(kRewardedPlacement, [&](AdResult result) { got.emplace_back(result, own.time().frameCount); });
    EXPECT_TRUE(got.empty());  // never from inside show()
    EXPECT_EQ(ads.showing(), c.cardShown);
    // Twenty frames go well past the latest expected result at frame 12, so a second call of the
    // handler would be seen.
    for (int frame = 0; frame < 20; ++frame) own.step(kFrame);

    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, c.result);
    EXPECT_EQ(got[0].second, c.frame);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.showCount(), 1u);
  }
}

// After 4 frames 1 s has passed. After 11 frames, at 2.75 s, the card is still up; the twelfth
// ends it and sets the elapsed time back to 0.
TEST_F(RewardedVideoTest, TheCardShowsItsElapsedTimeAndFinishesByItself) {
  video().show(kRewardedPlacement, recorder());
  EXPECT_FLOAT_EQ(video().elapsed(), 0.0f);
  stepFrames(4);
  EXPECT_TRUE(video().showing());
  EXPECT_FLOAT_EQ(video().elapsed(), 1.0f);
  stepFrames(7);
  EXPECT_TRUE(video().showing());
  EXPECT_TRUE(deliveries.empty());
  stepFrames(1);
  EXPECT_FALSE(video().showing());
  EXPECT_FLOAT_EQ(video().elapsed(), 0.0f);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].result, AdResult::Finished);
}

TEST_F(RewardedVideoTest, SkippingIsRefusedBeforeTwoSecondsAndTakenFrom) {
  EXPECT_FALSE(video().skip());  // nothing showing
  video().show(kRewardedPlacement, recorder());
  stepFrames(7);  // 1.75 s
  EXPECT_FALSE(video().canSkip());
  EXPECT_FALSE(video().skip());
  EXPECT_TRUE(video().showing());

  stepFrames(1);  // 2 s
  EXPECT_TRUE(video().canSkip());
  // skip takes the card away at once at frame 8, but the result waits for the next frame and so
  // carries number 9.
  EXPECT_TRUE(video().skip());
  EXPECT_FALSE(video().showing());
  EXPECT_FALSE(video().skip());     // once only
  EXPECT_TRUE(deliveries.empty());  // not from inside skip()

  stepFrames(10);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].result, AdResult::Skipped);
  EXPECT_EQ(deliveries[0].frame, 9u);
}

// The scale of 0 stops game time, yet the video still needs 12 frames, so it must count unscaled
// time.
TEST_F(RewardedVideoTest, TheVideoRunsOnWhileGameTimeIsFrozen) {
  world.time().timeScale = 0.0f;
  video().show(kRewardedPlacement, recorder());
  stepFrames(12);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].result, AdResult::Finished);
  EXPECT_EQ(deliveries[0].frame, 12u);
}

// The unknown placement fails at frame 1. The show made at frame 1 while a card is up fails at
// frame 2. The accepted video still finishes at frame 12, counted from its own start.
TEST_F(RewardedVideoTest, UnknownPlacementsAndASecondShowFailWithoutDisturbingTheFirst) {
  EXPECT_FALSE(video().isReady("interstitial"));
  EXPECT_FALSE(video().isReady(""));
  video().show("interstitial", recorder());
  EXPECT_FALSE(video().showing());

  video().show(kRewardedPlacement, recorder());
  stepFrames(1);
  video().show(kRewardedPlacement, recorder());  // one card at a time
  EXPECT_TRUE(video().showing());
  stepFrames(12);

  ASSERT_EQ(deliveries.size(), 3u);
  EXPECT_EQ(deliveries[0].result, AdResult::Failed);
  EXPECT_EQ(deliveries[0].frame, 1u);
  EXPECT_EQ(deliveries[1].result, AdResult::Failed);
  EXPECT_EQ(deliveries[1].frame, 2u);
  EXPECT_EQ(deliveries[2].result, AdResult::Finished);
  EXPECT_EQ(deliveries[2].frame, 12u);
}

// The mode is read when show is called. The first video plays to frame 12 although the mode has
// changed; the second starts there and is skipped after 8 more frames, at frame 20.
TEST_F(RewardedVideoTest, ANewModeAppliesFromTheNextShow) {
  video().show(kRewardedPlacement, recorder());
  video().setMode(AdMode::Skip);
  stepFrames(12);
  video().show(kRewardedPlacement, recorder());
  stepFrames(8);
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[0].result, AdResult::Finished);
  EXPECT_EQ(deliveries[1].result, AdResult::Skipped);
  EXPECT_EQ(deliveries[1].frame, 20u);
}

TEST_F(RewardedVideoTest, AHandlerMayShowTheNextVideo) {
  then = [this] { video().show(kRewardedPlacement, recorder()); };
  video().show(kRewardedPlacement, recorder());
  stepFrames(12);
  // The first video must be cleared away before its handler is called; otherwise the show made
  // from inside it would be refused as a second card.
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_TRUE(video().showing());  // the second one began inside the first handler
  stepFrames(12);
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[1].result, AdResult::Finished);
  EXPECT_EQ(deliveries[1].frame, 24u);
  EXPECT_EQ(deliveries[1].depth, 1);

  // a show that fails from inside a handler is delivered in the next frame, not nested
  video().setMode(AdMode::Fail);
  then = [this] { video().show(kRewardedPlacement, recorder()); };
  // Shown at frame 24, this fails at frame 25. Its handler shows again, and that failure comes at
  // frame 26 with depth 1. The third step would reveal any extra call.
  video().show(kRewardedPlacement, recorder());
  stepFrames(3);
  ASSERT_EQ(deliveries.size(), 4u);
  EXPECT_EQ(deliveries[2].frame, 25u);
  EXPECT_EQ(deliveries[3].frame, 26u);
  EXPECT_EQ(deliveries[3].depth, 1);
}

// Names match exactly, letter case included; an unknown name gives an empty optional, not a
// default mode.
TEST(AdModeTest, CommandLineNamesMapToModes) {
  EXPECT_EQ(engine::adModeFromName("ready"), AdMode::Ready);
  EXPECT_EQ(engine::adModeFromName("not-ready"), AdMode::NotReady);
  EXPECT_EQ(engine::adModeFromName("fail"), AdMode::Fail);
  EXPECT_EQ(engine::adModeFromName("skip"), AdMode::Skip);
  EXPECT_EQ(engine::adModeFromName("Ready"), std::nullopt);
  EXPECT_EQ(engine::adModeFromName(""), std::nullopt);
}

}  // namespace
