/*
 * Steps a world's particles and camera shakes each frame, and gathers what is visible into one
 * sorted draw list. Components put themselves into per-type lists when enabled and take themselves
 * out when disabled; onLate and drawables both work from those lists. The draw list is a member
 * that the next call clears and refills, so a caller must not hold on to its entries.
 */
#include "engine/fx/fx_system.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/shape_renderer.h"

namespace engine {

namespace {

template <typename T>
void pruneGone(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& ref) { return !ref; });
}

// Fills the fields that the sort needs, except sequence; the caller sets the one matching pointer
// and drawables numbers the entries afterwards.
template <typename T>
Drawable drawableOf(const T& item, Drawable::Kind kind) {
  Drawable drawable;
  drawable.kind = kind;
  drawable.order = item.drawOrder();
  drawable.depth = item.object().transform().position().z;
  drawable.serial = item.object().serial();
  return drawable;
}

}  // namespace

// Adds the system only when the lookup finds none, so repeated calls share one set of lists.
FxSystem& FxSystem::of(World& world) {
  if (FxSystem* existing = world.module<FxSystem>()) return *existing;
  return world.addModule(std::make_unique<FxSystem>());
}

void FxSystem::onLate(World& world) {
  // Components unregister when switched off; a reference still reads empty
  // if one went without that (the world tearing down), so skip those.
  const float dt = world.time().deltaTime;
  // Nothing called from these loops may switch an effect or shaker on or off, since that would
  // change the list being walked.
  for (const Ref<ParticleEffect>& ref : effects_)
    if (ParticleEffect* effect = ref.get()) effect->simulate(dt);
  for (const Ref<CameraShaker>& ref : shakers_)
    if (CameraShaker* shaker = ref.get()) shaker->advance(dt);
}

const std::vector<Drawable>& FxSystem::drawables() {
  pruneGone(shapes_);
  pruneGone(lines_);
  pruneGone(effects_);
  drawables_.clear();
  for (const Ref<ShapeRenderer>& ref : shapes_)
    if (const ShapeRenderer* shape = ref.get(); shape && shape->isDrawn()) {
      drawables_.push_back(drawableOf(*shape, Drawable::Kind::Shape));
      drawables_.back().shape = shape;
    }
  for (const Ref<LineRenderer>& ref : lines_)
    if (const LineRenderer* line = ref.get(); line && line->isDrawn()) {
      drawables_.push_back(drawableOf(*line, Drawable::Kind::Line));
      drawables_.back().line = line;
    }
  // Here visibility depends on having live particles, so an effect that has none takes no place in
  // the list.
  for (const Ref<ParticleEffect>& ref : effects_)
    if (const ParticleEffect* effect = ref.get(); effect && !effect->particles().empty()) {
      drawables_.push_back(drawableOf(*effect, Drawable::Kind::Particles));
      drawables_.back().particles = effect;
    }
  // A full key instead of a stable sort, which would take a buffer every frame.
  for (std::size_t i = 0; i < drawables_.size(); ++i) drawables_[i].sequence = static_cast<std::uint32_t>(i);
  // Depth is negated to put farther things first: z 5 gives -5, which sorts before -1 from z 1.
  // The sequence numbers are unique, so no two entries tie on the whole key.
  std::sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
    return std::tuple(a.order.layer, a.order.order, -a.depth, a.serial, a.sequence) <
           std::tuple(b.order.layer, b.order.order, -b.depth, b.serial, b.sequence);
  });
  return drawables_;
}

}  // namespace engine
