/*
 * Does the time arithmetic of clip playback from elapsed seconds alone and keeps no state. A
 * ClipSpan taken from the clip turns elapsed time into passes and a position, sampleTrack reads a
 * track at that position, and collectDueEvents lists what lies between two elapsed times. All of
 * them use the same slack, so that values, wraps and events agree on when a moment is reached.
 */
#include "engine/anim/internal/clip_playback.h"

#include <algorithm>
#include <cmath>

namespace engine::anim_internal {

ClipSpan ClipSpan::of(const ClipDef& clip) {
  ClipSpan span;
  span.length = clip.length();
  // The passes of a loop are found by dividing by its length, so a length within the slack must
  // not count as looping.
  span.looping = clip.looping && span.length > kTimeSlack;
  return span;
}

double ClipSpan::clampElapsed(double elapsed) const { return looping ? elapsed : std::min(elapsed, length); }

std::int64_t ClipSpan::passes(double elapsed) const {
  if (!looping) return ended(elapsed) ? 1 : 0;
  // With a length of 0.5, an elapsed time of 0.4999999 already counts as one finished pass.
  return static_cast<std::int64_t>(std::floor((elapsed + kTimeSlack) / length));
}

double ClipSpan::position(double elapsed) const {
  if (!looping) return std::min(elapsed, length);
  // wrap where passes() wraps, so a finished pass reads as the next one's start
  return std::max(elapsed - static_cast<double>(passes(elapsed)) * length, 0.0);
}

void collectDueEvents(const ClipDef& clip, const ClipSpan& span, double after, double upTo,
                      std::vector<std::size_t>& due) {
  // Both ends shift by the same slack, so windows that follow on from each other report a moment
  // once. An `after` of -1 makes events at time 0 due as well.
  const auto happens = [&](double moment) { return moment > after + kTimeSlack && moment <= upTo + kTimeSlack; };
  const std::size_t count = clip.events.size();
  if (!span.looping) {
    for (std::size_t i = 0; i < count; ++i) {
      const double time = clip.events[i].time;
      if (time <= span.length + kTimeSlack && happens(time)) due.push_back(i);
    }
    return;
  }
  // pass k holds the moments k × length + event time; the pass before the
  // one `after` lies in may still end inside the window
  const auto firstPass = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(after / span.length)) - 1);
  const auto lastPass = static_cast<std::int64_t>(std::floor((upTo + kTimeSlack) / span.length));
  // Going pass by pass keeps the order: in a 1 s loop, the event at 1 s of pass 0 comes before the
  // event at 0 s of pass 1, though both fall on elapsed time 1.
  for (std::int64_t pass = firstPass; pass <= lastPass; ++pass) {
    const double start = static_cast<double>(pass) * span.length;
    for (std::size_t i = 0; i < count; ++i) {
      const double time = clip.events[i].time;
      if (time <= span.length + kTimeSlack && happens(start + time)) due.push_back(i);
    }
  }
}

glm::vec4 sampleTrack(const Track& track, double t) {
  const std::vector<float>& times = track.times;
  const double at = t + kTimeSlack;
  // first key later than t
  const auto next = std::upper_bound(times.begin(), times.end(), at, [](double v, float key) { return v < key; });
  if (next == times.begin()) return track.values.front();
  if (next == times.end()) return track.values.back();
  const auto i = static_cast<std::size_t>(next - times.begin());
  const glm::vec4& before = track.values[i - 1];
  if (track.interpolation == KeyInterpolation::Stepped) return before;
  const double span = static_cast<double>(times[i]) - times[i - 1];
  // The slack can pick a key slightly later than t, which would make the fraction negative; the
  // clamp holds it at 0. Halfway between keys at 0 and 0.5 s, t = 0.25 gives 0.5.
  const float f = span > 0.0 ? static_cast<float>(std::clamp((t - times[i - 1]) / span, 0.0, 1.0)) : 1.0f;
  return glm::mix(before, track.values[i], f);
}

}  // namespace engine::anim_internal
