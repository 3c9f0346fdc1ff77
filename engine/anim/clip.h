#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// One keyframe: a value at a clip time in seconds.
template <typename V>
struct Keyframe {
  float time = 0.0f;
  V value{};
};

enum class TrackProperty {
  LocalPosition,  // xyz
  RotationZ,      // x: degrees about the z axis
  LocalScale,     // xyz
  Color,          // rgba of the target's Graphic
  Alpha,          // x: alpha of the target's Graphic
  Shown,          // x: above 0.5 shows the target, else hides it
  Fill,           // x: fill amount of the target's Graphic
  RaycastTarget,  // x: above 0.5 lets the target's UI graphic catch the pointer
};

enum class KeyInterpolation {
  Linear,
  /// Holds each key's value until the next key.
  Stepped,
};

/// Keyframes of one property of one object. Keys are kept sorted by time.
struct Track {
  TrackProperty property = TrackProperty::LocalPosition;
  /// Names from the animator's object down to the target, "Panel/Heart3";
  /// empty: the animator's own object.
  std::string path;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<float> times;
  std::vector<glm::vec4> values;  // only the components the property uses
};

/// A named operation sent to the animator's object when the clip passes `time`.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string operation;
};

/// A keyframed clip, written as designer data:
///   ClipDef{}.alpha({{0, 0.0f}, {0.5f, 1.0f}}).event(0.5f, "OnFadeComplete")
/// A track call without a path animates the animator's own object.
struct ClipDef {
  std::vector<Track> tracks;
  std::vector<AnimationEvent> events;  // sorted by time; equal times keep their order
  bool looping = false;
  /// Seconds; unset: the latest key or event time.
  std::optional<float> fixedLength;

  ClipDef& position(std::vector<Keyframe<glm::vec3>> keys) { return position({}, std::move(keys)); }
  ClipDef& position(std::string path, std::vector<Keyframe<glm::vec3>> keys);
  /// Degrees about z. The object's turn about x and y is kept.
  ClipDef& rotationZ(std::vector<Keyframe<float>> keys) { return rotationZ({}, std::move(keys)); }
  ClipDef& rotationZ(std::string path, std::vector<Keyframe<float>> keys);
  ClipDef& scale(std::vector<Keyframe<glm::vec3>> keys) { return scale({}, std::move(keys)); }
  ClipDef& scale(std::string path, std::vector<Keyframe<glm::vec3>> keys);
  ClipDef& color(std::vector<Keyframe<glm::vec4>> keys) { return color({}, std::move(keys)); }
  ClipDef& color(std::string path, std::vector<Keyframe<glm::vec4>> keys);
  ClipDef& alpha(std::vector<Keyframe<float>> keys) { return alpha({}, std::move(keys)); }
  ClipDef& alpha(std::string path, std::vector<Keyframe<float>> keys);
  /// Shows or hides the target (always stepped). Hiding the animator's own
  /// object switches the animator off with it: see Animator.
  ClipDef& shown(std::vector<Keyframe<bool>> keys) { return shown({}, std::move(keys)); }
  ClipDef& shown(std::string path, std::vector<Keyframe<bool>> keys);
  ClipDef& fill(std::vector<Keyframe<float>> keys) { return fill({}, std::move(keys)); }
  ClipDef& fill(std::string path, std::vector<Keyframe<float>> keys);
  /// Whether the target's UI graphic catches the pointer (always stepped), so
  /// a clip can block clicks while it plays. A target without one is skipped.
  ClipDef& raycastTarget(std::vector<Keyframe<bool>> keys) { return raycastTarget({}, std::move(keys)); }
  ClipDef& raycastTarget(std::string path, std::vector<Keyframe<bool>> keys);

  /// Makes the track added last hold its keys instead of blending them.
  ClipDef& stepped();
  ClipDef& loop(bool on = true) {
    looping = on;
    return *this;
  }
  ClipDef& length(float seconds) {
    fixedLength = seconds;
    return *this;
  }
  /// At `time` seconds into the clip, sends `operation` to the animator's object.
  ClipDef& event(float time, std::string operation);

  /// Seconds: the fixed length if set, else the latest key or event time.
  float length() const;

 private:
  ClipDef& addTrack(TrackProperty property, std::string path, KeyInterpolation interpolation,
                    std::vector<std::pair<float, glm::vec4>> keys);
};

}  // namespace engine
