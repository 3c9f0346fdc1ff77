#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct FrameTime;

/// The one placement the game shows.
inline constexpr std::string_view kRewardedPlacement = "rewardedVideo";

enum class AdResult { Finished, Skipped, Failed };

/// How the stand-in behaves, chosen with `--ads ready|not-ready|fail|skip`.
enum class AdMode {
  Ready,     ///< ready; the video runs its length and finishes (or the viewer skips it)
  NotReady,  ///< never ready; a show() anyway fails
  Fail,      ///< ready, but every show() fails without showing anything
  Skip,      ///< ready; the viewer skips as soon as skipping is allowed
};
/// "ready", "not-ready", "fail" or "skip"; empty for anything else.
std::optional<AdMode> adModeFromName(std::string_view name);

struct VideoTiming {
  /// Seconds a video runs before it finishes by itself.
  float videoSeconds = 3.0f;
  /// Seconds before the viewer may skip.
  float skippableAfter = 2.0f;
};

/// The rewarded-video service: a local stand-in that plays a short in-game
/// "video card" (drawn by the window backend from showing() and elapsed())
/// that the viewer may skip once skippableAfter seconds have passed.
///
/// Video time is unscaled, since the game may freeze its time scale while a
/// video runs. Results reach the handler from update(), which the frame loop
/// calls once per frame (never from inside show() or skip()), and each show
/// gets exactly one result. A handler may show the next video.
class RewardedVideo {
 public:
  using Handler = std::function<void(AdResult)>;

  explicit RewardedVideo(const FrameTime& time, AdMode mode = AdMode::Ready, VideoTiming timing = {});

  AdMode mode() const { return mode_; }
  /// Applies from the next show(); a video already showing keeps its mode.
  void setMode(AdMode mode) { mode_ = mode; }
  const VideoTiming& timing() const { return timing_; }

  /// True for kRewardedPlacement unless the mode is NotReady.
  bool isReady(std::string_view placement) const;
  /// Starts the video. Failed (delivered in the next update) for an unknown
  /// placement, when not ready, in Fail mode, or while another video shows.
  void show(std::string_view placement, Handler handler);

  /// A video card is on screen.
  bool showing() const { return showing_.has_value(); }
  /// Unscaled seconds since the showing video started; 0 when none shows.
  float elapsed() const;
  bool canSkip() const;
  /// Closes the card with the result Skipped. Refused (false) when no video
  /// shows or before skippableAfter seconds.
  bool skip();

  /// Ends videos that have run their length and delivers due results, in
  /// the order they came about.
  void update();

  /// show() calls so far, whatever came of them.
  std::uint64_t showCount() const { return showCount_; }
  /// skip() calls that closed a video (the viewer's, not the Skip mode's).
  std::uint64_t skipCount() const { return skipCount_; }

 private:
  struct Showing {
    AdMode mode;
    double start;  // unscaled seconds
    Handler handler;
  };
  struct Due {
    AdResult result;
    Handler handler;
  };

  void close(AdResult result);

  const FrameTime& time_;
  AdMode mode_;
  VideoTiming timing_;
  std::optional<Showing> showing_;
  std::vector<Due> due_;
  std::uint64_t showCount_ = 0;
  std::uint64_t skipCount_ = 0;
};

}  // namespace engine
