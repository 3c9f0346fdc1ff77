#pragma once

#include <atomic>

#include "app/app_options.h"
#include "engine/core/world.h"

namespace app {

/// The exit code of a soak whose run went through but whose checks failed:
/// a scene never reached, memory that kept growing, a game that quit early.
inline constexpr int kExitSoakFailed = 7;

/// Plays the game at random from the intro for the run's frames, drawn into
/// memory, on a store prepared so every level can be chosen. Writes its
/// report (scenes visited, frames, memory) to options.soakReport or
/// stderr. Returns 0, kExitSoakFailed, or 1 when nothing could be drawn.
int runSoak(engine::World& world, const AppOptions& options, const std::atomic<bool>* stop);

}  // namespace app
