/*
 * Supplies the world's device services, starting on a fake clock, and each frame updates the video
 * before collecting links.
 */
#include "engine/services/services.h"

#include <utility>

#include "engine/core/world.h"

namespace engine {

Services& Services::of(World& world) {
  if (Services* existing = world.module<Services>()) return *existing;
  return world.addModule(std::make_unique<Services>(world));
}

Services::Services(World& world) : world_(world), links_(world.log()), video_(world.time()) {
  auto fake = std::make_unique<FakeClock>(world.time());
  fakeClock_ = fake.get();
  clock_ = std::move(fake);
}

void Services::setClock(std::unique_ptr<DeviceClock> clock) {
  if (!clock) return;
  // The cast must read the pointer before the move empties it; a clock not derived from FakeClock
  // leaves fakeClock_ null.
  fakeClock_ = dynamic_cast<FakeClock*>(clock.get());
  clock_ = std::move(clock);
}

void Services::quit() { world_.requestQuit(); }

void Services::onInput(World& /*world*/) {
  video_.update();
  links_.collect();
}

}  // namespace engine
