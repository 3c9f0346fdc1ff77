#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace engine {

struct CameraShakerDef {
  /// Largest swing on each axis per unit of magnitude, scene units. z stays
  /// 0 by default: depth only orders the drawing of a flat scene.
  glm::vec3 positionInfluence{0.15f, 0.15f, 0.0f};
  /// Largest turn about the view axis per unit of magnitude, degrees.
  float rotationInfluence = 0.3f;
  /// Noise features per second per unit of roughness.
  float noiseRate = 4.0f;
  /// 0: derived from the object's creation order, so runs still repeat.
  std::uint64_t seed = 0;
};

/// The camera-shake facility: sits on the camera object and keeps it at its
/// rest position plus the sum of the running shakes. With no shake running
/// the object's local position is the rest position exactly, and its
/// rotation the rest rotation. Positions are in the parent's space (the
/// scene position for a top-level camera).
///
/// The effects system applies it after the late steps of every frame, on
/// scaled time: a frozen game freezes the shake where it is. A move of the
/// object by anything else (a script, a clip) moves the rest position with it.
/// Switching the shaker off drops its shakes and puts the camera at rest.
class CameraShaker : public Component {
 public:
  /// More at once and the oldest is dropped.
  static constexpr std::size_t kMaxShakes = 64;

  explicit CameraShaker(CameraShakerDef def = {});

  /// One shake: strength rises from 0 to 1 over fadeInTime seconds, then
  /// falls to 0 over fadeOutTime and the shake ends. Roughness is how fast
  /// it jitters. Does nothing with magnitude 0 or less, or while the
  /// shaker is switched off.
  void shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

  const glm::vec3& restPosition() const { return restPosition_; }
  /// Moves the camera at once (with the running shakes' offset on top).
  void setRestPosition(const glm::vec3& position);
  const glm::quat& restRotation() const { return restRotation_; }

  std::size_t shakeCount() const { return count_; }
  /// Sum of the running shakes' offsets as last applied.
  const glm::vec3& positionOffset() const { return positionOffset_; }
  /// Degrees about the view axis, as last applied.
  float rotationOffset() const { return rotationOffset_; }

  /// One step of dt seconds; the effects system calls it.
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  struct Shake {
    float magnitude = 0.0f;
    float roughness = 0.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    double elapsed = 0.0;   // seconds, double so long runs still end on the right frame
    float tick = 0.0f;      // place along the noise
    glm::vec4 lanes{0.0f};  // noise rows for x, y, z and the turn
  };

  void adoptOutsideMoves();
  void apply();

  CameraShakerDef def_;
  std::array<Shake, kMaxShakes> shakes_{};
  std::size_t count_ = 0;
  Random random_;
  bool seeded_ = false;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 positionOffset_{0.0f};
  float rotationOffset_ = 0.0f;
  bool offsetApplied_ = false;  // the object stands off its rest place
  glm::vec3 writtenPosition_{0.0f};
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
