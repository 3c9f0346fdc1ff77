/*
 * Builds clips from designer data. Each track call widens its typed keys to vec4 and hands them to
 * addTrack, which sorts them by time and splits them into parallel lists of times and values.
 * Events are likewise inserted in time order. length() depends on both orders, since it looks only
 * at the last entry of each list.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Brings keys of any value type to one vec4 form, so that tracks of all properties share the same
// storage; `toVec4` decides which components carry the value.
template <typename V, typename Widen>
std::vector<std::pair<float, glm::vec4>> widen(const std::vector<Keyframe<V>>& keys, Widen toVec4) {
  std::vector<std::pair<float, glm::vec4>> wide;
  wide.reserve(keys.size());
  for (const Keyframe<V>& key : keys) wide.emplace_back(key.time, toVec4(key.value));
  return wide;
}

glm::vec4 fromVec3(const glm::vec3& v) { return {v, 0.0f}; }
glm::vec4 fromFloat(float v) { return {v, 0.0f, 0.0f, 0.0f}; }

}  // namespace

ClipDef& ClipDef::addTrack(TrackProperty property, std::string path, KeyInterpolation interpolation,
                           std::vector<std::pair<float, glm::vec4>> keys) {
  // designers may list keys in any order; sampling needs them by time
  // (most are in order already, and a stable sort takes a buffer even then)
  auto byTime = [](const auto& a, const auto& b) { return a.first < b.first; };
  // The sort has to be stable: two keys at the same time, say 0 and then 1 at 0.5 s, express a
  // jump, and swapping them would reverse it.
  if (!std::is_sorted(keys.begin(), keys.end(), byTime)) std::stable_sort(keys.begin(), keys.end(), byTime);
  Track track;
  track.property = property;
  track.path = std::move(path);
  track.interpolation = interpolation;
  track.times.reserve(keys.size());
  track.values.reserve(keys.size());
  // Filled together so that `times[i]` belongs to `values[i]`; code that changes one list must
  // change the other.
  for (const auto& [time, value] : keys) {
    track.times.push_back(time);
    track.values.push_back(value);
  }
  tracks.push_back(std::move(track));
  return *this;
}

ClipDef& ClipDef::position(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
  return addTrack(TrackProperty::LocalPosition, std::move(path), KeyInterpolation::Linear, widen(keys, fromVec3));
}

ClipDef& ClipDef::rotationZ(std::string path, std::vector<Keyframe<float>> keys) {
  return addTrack(TrackProperty::RotationZ, std::move(path), KeyInterpolation::Linear, widen(keys, fromFloat));
}

ClipDef& ClipDef::scale(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
  return addTrack(TrackProperty::LocalScale, std::move(path), KeyInterpolation::Linear, widen(keys, fromVec3));
}

ClipDef& ClipDef::color(std::string path, std::vector<Keyframe<glm::vec4>> keys) {
  return addTrack(TrackProperty::Color, std::move(path), KeyInterpolation::Linear,
                  widen(keys, [](const glm::vec4& v) { return v; }));
}

ClipDef& ClipDef::alpha(std::string path, std::vector<Keyframe<float>> keys) {
  return addTrack(TrackProperty::Alpha, std::move(path), KeyInterpolation::Linear, widen(keys, fromFloat));
}

// The flag is stored as 1 or 0, on either side of the 0.5 threshold, and stepped. Blended from 0
// at 0 s to 1 at 1 s, it would pass the threshold at 0.5 s instead of switching on its key.
ClipDef& ClipDef::shown(std::string path, std::vector<Keyframe<bool>> keys) {
  return addTrack(TrackProperty::Shown, std::move(path), KeyInterpolation::Stepped,
                  widen(keys, [](bool v) { return fromFloat(v ? 1.0f : 0.0f); }));
}

ClipDef& ClipDef::raycastTarget(std::string path, std::vector<Keyframe<bool>> keys) {
  return addTrack(TrackProperty::RaycastTarget, std::move(path), KeyInterpolation::Stepped,
                  widen(keys, [](bool v) { return fromFloat(v ? 1.0f : 0.0f); }));
}

ClipDef& ClipDef::fill(std::string path, std::vector<Keyframe<float>> keys) {
  return addTrack(TrackProperty::Fill, std::move(path), KeyInterpolation::Linear, widen(keys, fromFloat));
}

// Affects only the latest track, so it must directly follow the call that added it; on a clip
// without tracks it does nothing.
ClipDef& ClipDef::stepped() {
  if (!tracks.empty()) tracks.back().interpolation = KeyInterpolation::Stepped;
  return *this;
}

ClipDef& ClipDef::event(float time, std::string operation) {
  AnimationEvent added{time, std::move(operation)};
  // upper_bound finds the place after events of equal time, so they keep the order they were added
  // in: A at 0.5, B at 0.2, then C at 0.5 gives B, A, C.
  auto at = std::upper_bound(events.begin(), events.end(), added.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, std::move(added));
  return *this;
}

// A fixed length wins even over later keys, and a negative one counts as 0. Otherwise, keys ending
// at 0.5 with an event at 0.8 give 0.8, and a clip with neither keys nor events gives 0.
float ClipDef::length() const {
  if (fixedLength) return std::max(*fixedLength, 0.0f);
  float latest = 0.0f;
  for (const Track& track : tracks)
    if (!track.times.empty()) latest = std::max(latest, track.times.back());
  if (!events.empty()) latest = std::max(latest, events.back().time);
  return latest;
}

}  // namespace engine
