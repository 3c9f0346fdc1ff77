#pragma once

namespace engine {

class World;

/// An engine module (physics, animation, user interface, audio, effects)
/// that joins the frame at fixed points. The frame order lives in
/// World::step; each hook says where it is called.
class Module {
 public:
  virtual ~Module() = default;
  /// Step 1, after the input snapshot: route pointer events.
  virtual void onInput(World& /*world*/) {}
  /// Step 3: sync moved transforms, step the simulation, report triggers.
  virtual void onPhysics(World& /*world*/) {}
  /// Step 5: advance animation controllers, fire animation events.
  virtual void onAnimate(World& /*world*/) {}
  /// Step 6, after the late per-frame steps: camera shake and followers.
  virtual void onLate(World& /*world*/) {}
  /// Step 9, before the end-of-frame routines: layout groups and the like.
  virtual void onEndOfFrame(World& /*world*/) {}
  /// After the old scene's objects are gone, before the new one is built.
  virtual void onSceneUnloaded(World& /*world*/) {}
  /// After the new scene's objects were created and switched on.
  virtual void onSceneLoaded(World& /*world*/) {}
};

/// Draws a finished frame (step 8). Only window backends have one.
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  virtual void drawFrame(World& world) = 0;
};

}  // namespace engine
