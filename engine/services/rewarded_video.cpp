#include "engine/services/rewarded_video.h"

#include <utility>

#include "engine/core/time.h"

namespace engine {

namespace {
// As the frame clock's other deadlines: a length that ends exactly on a frame ends in that frame.
constexpr double kDueSlack = 1e-6;
}  // namespace

std::optional<AdMode> adModeFromName(std::string_view name) {
  if (name == "ready") return AdMode::Ready;
  if (name == "not-ready") return AdMode::NotReady;
  if (name == "fail") return AdMode::Fail;
  if (name == "skip") return AdMode::Skip;
  return std::nullopt;
}

RewardedVideo::RewardedVideo(const FrameTime& time, AdMode mode, VideoTiming timing)
    : time_(time), mode_(mode), timing_(timing) {}

bool RewardedVideo::isReady(std::string_view placement) const {
  return placement == kRewardedPlacement && mode_ != AdMode::NotReady;
}

void RewardedVideo::show(std::string_view placement, Handler handler) {
  ++showCount_;
  if (!isReady(placement) || mode_ == AdMode::Fail || showing_) {
    due_.push_back({AdResult::Failed, std::move(handler)});
    return;
  }
  showing_ = Showing{mode_, time_.unscaledTime, std::move(handler)};
}

float RewardedVideo::elapsed() const {
  return showing_ ? static_cast<float>(time_.unscaledTime - showing_->start) : 0.0f;
}

bool RewardedVideo::canSkip() const {
  return showing_ && time_.unscaledTime - showing_->start + kDueSlack >= static_cast<double>(timing_.skippableAfter);
}

bool RewardedVideo::skip() {
  if (!canSkip()) return false;
  ++skipCount_;
  close(AdResult::Skipped);
  return true;
}

void RewardedVideo::close(AdResult result) {
  due_.push_back({result, std::move(showing_->handler)});
  showing_.reset();
}

void RewardedVideo::update() {
  if (showing_) {
    const double ran = time_.unscaledTime - showing_->start + kDueSlack;
    if (showing_->mode == AdMode::Skip && canSkip())
      close(AdResult::Skipped);
    else if (ran >= static_cast<double>(timing_.videoSeconds))
      close(AdResult::Finished);
  }
  // Results a handler brings about (its own next show failing, say) wait for
  // the next update, so a handler is never called from inside another.
  std::vector<Due> delivering = std::exchange(due_, {});
  for (Due& due : delivering)
    if (due.handler) due.handler(due.result);
}

}  // namespace engine
