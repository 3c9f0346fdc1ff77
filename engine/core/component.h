#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/life.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Transform;
class World;
class Input;
class Log;
class Random;
struct FrameTime;

enum class PointerButton { Primary, Secondary };

/// Base of every game and engine component. The world calls the lifecycle
/// steps in this order: onCreate (once, when its object is first active),
/// onEnable, onStart (once, before the first onUpdate), then every frame
/// onUpdate and onLateUpdate; onDisable and onDestroy at the end.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  /// Switching a component off stops its per-frame steps, not its routines.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && created_ && life_.alive() && *objectActive_; }
  bool alive() const { return life_.alive(); }
  /// Creation order among all components of the world.
  std::uint64_t serial() const { return serial_; }

  Ref<Component> ref() { return Ref<Component>(this, life_.block()); }
  template <typename T>
  Ref<T> refAs();

  /// Runs the routine at once up to its first wait; it then belongs to this
  /// component's object. Returns 0 when the object is switched off.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Shortcuts to the world's services.
  const FrameTime& time() const;
  Input& input() const;
  Log& log() const;
  Random& random() const;

  /// Lifecycle steps, called by the world only. The per-frame steps of this
  /// base tell the world that the component has none of its own, so that it
  /// is not called again every frame.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() { hasUpdate_ = false; }
  virtual void onLateUpdate() { hasLateUpdate_ = false; }
  virtual void onTriggerEnter(Object& /*other*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  /// Pointer events, delivered by the user interface to the topmost element
  /// under the pointer.
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onPointerClick(PointerButton /*button*/) {}

  /// Named operations (animation events, messages). Return true when the
  /// name is one of this component's operations.
  virtual bool onMessage(std::string_view /*operation*/) { return false; }

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  // the object's own "active in hierarchy" flag, read every frame without a call
  const bool* objectActive_ = nullptr;
  Life life_;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledNotified_ = false;  // onEnable ran without a matching onDisable
  bool started_ = false;
  // Hiding the object must then look for routines to end.
  bool startedRoutines_ = false;
  // Until the base's step runs, a component may have a per-frame step of its own.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  // in the world's lists of per-frame (late) steps, which leave out those switched off
  bool inUpdating_ = false;
  bool inLateUpdating_ = false;
  std::uint64_t serial_ = 0;  // creation order among all components
};

}  // namespace engine
