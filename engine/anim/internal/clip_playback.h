#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/clip.h"

// Clip arithmetic behind the Animator: where the playhead stands, which
// events it passed, what a track holds at a time. No objects involved.
namespace engine::anim_internal {

/// Times within this of each other count as the same moment, so that summed
/// frame steps (30 × 1/60) land on a key or an event instead of just short of it.
inline constexpr double kTimeSlack = 1e-6;

/// A clip as the playhead sees it: a loop of zero length cannot wrap and plays once.
struct ClipSpan {
  double length = 0.0;
  bool looping = false;

  static ClipSpan of(const ClipDef& clip);
  /// Seconds of clip time since the state began, as far as the clip lets it run.
  double clampElapsed(double elapsed) const;
  /// Position within the clip after `elapsed` seconds: wrapped for loops.
  double position(double elapsed) const;
  /// Passes finished after `elapsed` seconds (a one-shot clip has at most one).
  std::int64_t passes(double elapsed) const;
  bool ended(double elapsed) const { return !looping && elapsed + kTimeSlack >= length; }
};

/// Appends to `due` the indices of the clip's events whose moments lie in
/// (after, upTo] of elapsed time, in the order they happen; a loop repeats
/// its events once per pass. Events later than the clip's length never happen.
void collectDueEvents(const ClipDef& clip, const ClipSpan& span, double after, double upTo,
                      std::vector<std::size_t>& due);

/// The track's value at clip position `t`: the first key before it, the last after it.
/// The track must have at least one key.
glm::vec4 sampleTrack(const Track& track, double t);

}  // namespace engine::anim_internal
