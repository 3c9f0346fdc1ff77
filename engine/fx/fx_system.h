#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/life.h"
#include "engine/core/module.h"
#include "engine/fx/draw_order.h"

namespace engine {

class Camera;
class CameraShaker;
class LineRenderer;
class ParticleEffect;
class ShapeRenderer;
class World;

/// One thing the backend draws. Exactly one of the pointers is set; they are
/// valid until the next frame step.
struct Drawable {
  enum class Kind { Shape, Line, Particles };
  Kind kind = Kind::Shape;
  const ShapeRenderer* shape = nullptr;
  const LineRenderer* line = nullptr;
  const ParticleEffect* particles = nullptr;
  DrawOrder order;
  /// The object's scene z.
  float depth = 0.0f;
  /// The object's creation order.
  std::uint64_t serial = 0;
  /// Last tie-break: shapes, then lines, then particles, each in the order
  /// they were switched on.
  std::uint32_t sequence = 0;
};

/// The effects of a world: after the late steps of every frame (step 6) it
/// moves the particles of every playing effect, then applies the camera
/// shakes, both on the frame's scaled step. It also keeps the cameras and
/// everything a backend draws.
///
/// Drawing order: by layer, then order, then farther first (larger z: the
/// camera looks along +z), then older objects first; on one object shapes,
/// then lines, then particles.
class FxSystem : public Module {
 public:
  /// The world's effects system, added on first use.
  static FxSystem& of(World& world);

  void onLate(World& world) override;

  /// Everything visible now, in drawing order. Rebuilt by each call (no
  /// allocation once it has grown to the scene's size).
  const std::vector<Drawable>& drawables();

  /// Cameras switched on, in the order they were switched on.
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }

 private:
  friend class Camera;
  friend class CameraShaker;
  friend class LineRenderer;
  friend class ParticleEffect;
  friend class ShapeRenderer;

  template <typename T>
  static void add(std::vector<Ref<T>>& list, T& item) {
    // emptied entries (removeDrawn) go before the list grows, so a run that
    // never draws, switching things on and off, keeps it at its live size
    if (list.size() == list.capacity()) std::erase_if(list, [](const Ref<T>& ref) { return !ref; });
    list.push_back(item.template refAs<T>());
  }
  template <typename T>
  static void remove(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&item](const Ref<T>& ref) { return ref.rawTarget() == &item || !ref; });
  }
  /// For the lists drawables() prunes: the entry is emptied where it is, and
  /// goes with the gone ones at the next prune. A scene's teardown switches
  /// off every renderer in turn, and erasing each would move the rest of the
  /// list every time.
  template <typename T>
  static void removeDrawn(std::vector<Ref<T>>& list, const T& item) {
    for (Ref<T>& ref : list)
      if (ref.rawTarget() == &item) {
        ref = nullptr;
        return;
      }
  }

  std::vector<Ref<ParticleEffect>> effects_;
  std::vector<Ref<LineRenderer>> lines_;
  std::vector<Ref<ShapeRenderer>> shapes_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<CameraShaker>> shakers_;
  std::vector<Drawable> drawables_;
};

/// Calls visit(const Drawable&) for everything visible, in drawing order.
template <typename Visit>
void forEachDrawable(World& world, Visit&& visit) {
  for (const Drawable& drawable : FxSystem::of(world).drawables()) visit(drawable);
}

}  // namespace engine
