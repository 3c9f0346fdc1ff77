#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/core/world.h"
#include "platform/headless/input_script.h"

namespace engine {

struct HeadlessRunOptions {
  /// Fixed frame step in seconds (before time scale).
  double step = 1.0 / 60.0;
  /// Frames to run.
  std::uint64_t frames = 600;
  /// The step of each frame (1 is the first) in place of the fixed one: a
  /// replay of a window's run takes the steps it measured. May be empty.
  std::function<double(std::uint64_t frame)> stepOf;
};

/// Runs a world without a window: fixed steps, scripted input, nothing
/// from the wall clock, so the same seed and script give the same run.
class HeadlessRunner {
 public:
  /// Called before each frame is stepped, after the script's input of that
  /// frame (the bot plays through it).
  using BeforeFrame = std::function<void(World&, std::uint64_t frame)>;

  /// Returns the number of frames run. Ends early when the script or the
  /// game asks to quit, or when stop becomes true (a signal).
  static std::uint64_t run(World& world, const InputScript& script, const HeadlessRunOptions& options,
                           const std::atomic<bool>* stop = nullptr, const BeforeFrame& beforeFrame = {},
                           FrameDrawer* drawer = nullptr);
};

}  // namespace engine
