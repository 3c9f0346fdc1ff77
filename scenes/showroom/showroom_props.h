#pragma once

// Stage hands of the showroom: they move the props and feed the weapons the
// way play would, so every showroom component has something to act on.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/template_library.h"
#include "engine/physics/rigidbody.h"

namespace scenes::showroom {

/// Glides its object back and forth between two scene points.
class Shuttle : public engine::Component {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  /// Scene units per second.
  float speed = 1.0f;

  void onUpdate() override;

 private:
  float travelled_ = 0.0f;
};

/// Fires the hand-held gun: a bullet every `interval` seconds from the
/// muzzle while the gun may be used and the magazine of the rounds shown
/// holds any, one round less each shot.
class GunRange : public engine::Component {
 public:
  engine::Ref<engine::Object> muzzle;
  /// The object carrying the Gun.
  engine::Ref<engine::Object> gun;
  const engine::Template* decal = nullptr;
  const engine::Template* blood = nullptr;
  float interval = 0.15f;
  /// Largest tilt of a shot off the muzzle's line, degrees.
  float spread = 4.0f;

  void onUpdate() override;

 private:
  void fire();
  float clock_ = 0.0f;
};

/// Sends an enemy walking along x while its behaviour is switched on.
class Walk : public engine::Component {
 public:
  /// Scene units per second (negative: to the left).
  float velocity = -2.0f;

  void onUpdate() override;

 private:
  bool stopped_ = false;
};

/// Makes a new walking enemy every `interval` seconds at its own place.
class WalkerGate : public engine::Component {
 public:
  float interval = 3.0f;
  /// Given to each enemy's Walk.
  float velocity = -2.0f;

  void onStart() override;
  void onUpdate() override;

 private:
  void sendOne();
  float clock_ = 0.0f;
  int sent_ = 0;
};

/// The showroom's blasts take lives from a stand-in player; the hearts the
/// player had on entering are put back when the showroom closes, so a visit
/// never costs a real life.
class KeepStoredHearts : public engine::Component {
 public:
  void onCreate() override;
  void onDestroy() override;

 private:
  int hearts_ = 0;
};

}  // namespace scenes::showroom
