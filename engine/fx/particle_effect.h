#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/fx/draw_order.h"

namespace engine {

/// One emitter. Particles move in the scene's x-y plane at the emitter's
/// depth; once emitted they no longer follow the emitter.
struct ParticleEffectDef {
  /// Seconds of one emission cycle.
  float duration = 1.0f;
  /// Starts a new cycle (with a new burst) when one ends, until stopped.
  bool looping = false;
  bool playOnAwake = true;
  glm::vec4 startColor{1.0f};
  /// Diameter in scene units.
  float startSize = 0.2f;
  /// Scene units per second.
  float startSpeed = 2.0f;
  /// Seconds each particle lives.
  float lifetime = 1.0f;
  /// Particles per second during a cycle.
  float emissionRate = 0.0f;
  /// Particles emitted at once when a cycle begins.
  int burstCount = 20;
  /// Degrees of the fan around the emit direction: 0 a single line, 360 all
  /// around. The emit direction is the object's forward axis laid into the
  /// x-y plane (its up axis when forward points into the depth).
  float spreadAngle = 360.0f;
  /// Downward acceleration, scene units per second squared.
  float gravity = 0.0f;
  /// Alpha falls from the start colour's to 0 over each particle's life.
  bool fadeOut = true;
  /// Size at the end of a particle's life, as a multiple of startSize.
  float endSizeScale = 1.0f;
  /// Most particles alive at once; room for them is reserved at creation
  /// and emission beyond it is dropped.
  int maxParticles = 128;
  /// 0: derived from the object's creation order, so runs still repeat.
  std::uint64_t seed = 0;
  DrawOrder drawOrder;
};

struct Particle {
  glm::vec3 position{0.0f};
  /// Scene units per second.
  glm::vec3 velocity{0.0f};
  /// Current colour (alpha already faded).
  glm::vec4 color{1.0f};
  /// Current diameter, scene units.
  float size = 0.0f;
  /// Seconds since emission (double, so lives end on the frame they should).
  double age = 0.0;
  /// Seconds it lives in all.
  float lifetime = 0.0f;
  // as emitted, for the fades
  float startAlpha = 1.0f;
  float startSize = 0.0f;
};

/// A particle effect: emits by bursts and by rate, simulated by the effects
/// system after the late steps of each frame on scaled time (a frozen game
/// freezes its particles). The same seed gives the same particles.
class ParticleEffect : public Component {
 public:
  explicit ParticleEffect(ParticleEffectDef def = {});

  /// Begins a cycle (burst at once) unless already emitting.
  void play();
  /// Stops emitting; live particles play out their lives and fade.
  void stop();
  /// Removes every live particle; emission goes on if it was on.
  void clear();
  /// Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }

  /// Colour of particles emitted from now on; live ones keep theirs.
  void setStartColor(const glm::vec4& color) { def_.startColor = color; }
  const glm::vec4& startColor() const { return def_.startColor; }
  const ParticleEffectDef& def() const { return def_; }
  const DrawOrder& drawOrder() const { return def_.drawOrder; }
  void setDrawOrder(const DrawOrder& order) { def_.drawOrder = order; }

  /// The live particles, valid until the next simulation step.
  std::span<const Particle> particles() const { return particles_; }

  /// One simulation step of dt seconds; the effects system calls it.
  void simulate(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  void emit(int count);
  glm::vec2 emitDirection() const;

  ParticleEffectDef def_;
  std::vector<Particle> particles_;  // capacity fixed at maxParticles
  Random random_;
  double cycleTime_ = 0.0;  // seconds into the current cycle
  float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
  bool emitting_ = false;
  bool seeded_ = false;
};

}  // namespace engine
