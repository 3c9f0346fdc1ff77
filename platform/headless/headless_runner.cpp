/*
 * Steps the world frame by frame, feeding the scripted input and calling the hook before each step
 * so that both act on that same frame.
 */
#include "platform/headless/headless_runner.h"

namespace engine {

std::uint64_t HeadlessRunner::run(World& world, const InputScript& script, const HeadlessRunOptions& options,
                                  const std::atomic<bool>* stop, const BeforeFrame& beforeFrame, FrameDrawer* drawer) {
  ScriptPlayer player(script, options.step);
  std::uint64_t ran = 0;
  for (std::uint64_t frame = 1; frame <= options.frames; ++frame) {
    if (stop && stop->load()) break;
    const double step = options.stepOf ? options.stepOf(frame) : options.step;
    if (!player.feed(frame, step, world.input())) break;
    if (beforeFrame) beforeFrame(world, frame);
    world.step(static_cast<float>(step), drawer);
    ++ran;
    // Checked after counting: a frame in which the game quits is included, one stopped by the
    // script is not.
    if (world.quitRequested()) break;
  }
  return ran;
}

}  // namespace engine
