#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_def.h"
#include "engine/anim/animator_plan.h"
#include "engine/anim/clip.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace engine {

namespace anim_internal {
struct ClipSpan;
}

class Graphic;
class Object;
struct FrameTime;

/// The animation controller on an object: plays the clip of one state at a
/// time and changes state by its transitions. The animation system advances
/// it in the animate step of every frame while it is enabled on an active
/// object, in this order: the clip moves on by the frame step × speed, the
/// clip's values are written, events passed on the way are sent as messages
/// to this object, then the first transition that holds is taken (at most
/// one per frame) and the new state's clip is written at its start.
///
/// Hiding its own object (from code or from one of its own shown tracks)
/// stops the animator with the object. When the object is shown again the
/// animator starts over in its start state, unless its def keeps the state;
/// parameters, pending triggers and trigger counts stay as they were.
///
/// Names it does not know are harmless: setting one has no effect (an unknown
/// trigger is still counted), reading one gives false or 0.
class Animator : public Component {
 public:
  explicit Animator(AnimatorDef def);
  /// For many animators of one def: they share its plan (see AnimatorPlan).
  explicit Animator(std::shared_ptr<const AnimatorPlan> plan);

  /// Pending until a transition of the playing state takes it; setting a
  /// pending trigger again changes nothing but its count.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isPending(std::string_view trigger) const;
  /// Times the trigger was set since the scene began (known or not).
  int triggerSetCount(std::string_view name) const;
  void resetTriggerCounts();

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;

  /// Playback speed multiplier: 1 normal, 0 holds the clip where it is
  /// (transitions are still taken); negative values count as 0.
  void setSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
  float speed() const { return speed_; }
  void setUseUnscaledTime(bool on) { unscaledTime_ = on; }
  bool usesUnscaledTime() const { return unscaledTime_; }

  /// Starts the named state's clip from its beginning, written at once;
  /// its events at time 0 are sent in the next animate step. Unknown: no effect.
  void play(std::string_view stateName);
  /// Name of the playing state; empty when the def has none.
  std::string_view currentState() const;
  bool hasState(std::string_view stateName) const { return stateIndex(stateName) >= 0; }
  /// Seconds into the playing clip: wraps for a loop, stops at the end of a one-shot clip.
  float stateTime() const;
  /// Clip lengths played since the state began: 2.25 in the third pass of a
  /// loop; a one-shot clip stops at 1 (and reads 1 when its length is 0).
  float normalizedTime() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AnimationSystem;

  using Transition = AnimatorPlan::Transition;
  using Condition = AnimatorPlan::Condition;
  /// A parameter's value in this animator; its name and kind are in the plan.
  struct ParameterValue {
    bool flag = false;  // a flag's value, or whether a trigger is pending
    float number = 0.0f;
    int triggerSets = 0;  // a trigger's count (see triggerSetCount)
  };
  /// Where a track writes, found by its path on first use and again after its target is gone.
  /// The track's property and whether it has keys sit here too, so that a
  /// frame's walk over the targets reads the track itself only to sample it.
  struct TrackTarget {
    Ref<Object> object;
    Ref<Graphic> graphic;
    TrackProperty property = TrackProperty::LocalPosition;
    bool keyed = false;
    // the track's value at the last clip position it was sampled at: a
    // one-shot clip that has ended is written at its end every frame
    double sampledAt = -1.0;
    glm::vec4 sampled{0.0f};
  };

  /// The playing state's clip as the playhead sees it (state_ must be one).
  anim_internal::ClipSpan currentSpan() const;
  /// The animate step of one frame.
  void step(const FrameTime& time);
  /// Its step would change nothing until a parameter or its state changes:
  /// the animation system leaves it out of its walk until then.
  bool dormant() const;
  /// Back into the animation system's walk, if it was left out.
  void wake();
  void enterState(int index);
  /// Writes the clip at the playhead. False when showing or hiding a target
  /// removed this animator or changed its state.
  bool writeValues();
  /// Writes one track but a shown one (which only finds and samples its
  /// target); returns the target, or nullptr when it has no keys or is missing.
  Object* writeTrack(const std::vector<Track>& tracks, std::size_t i, TrackTarget& target, double at);
  /// Sends the events passed since the last call. False when a handler
  /// stopped this animator's frame (see stillPlaying).
  bool sendDueEvents();
  bool stillPlaying(const Ref<Component>& self, std::uint64_t entry) const;
  /// Index into the plan's transitions of the first one that holds, or -1.
  int findTransition() const;
  bool holds(const Transition& transition) const;
  Object* resolve(const std::string& path);
  int stateIndex(std::string_view name) const { return plan_->stateIndex(name); }
  int parameterIndex(std::string_view name, ParameterKind kind) const { return plan_->parameterIndex(name, kind); }

  std::shared_ptr<const AnimatorPlan> plan_;
  std::vector<ParameterValue> parameters_;  // beside the plan's parameters
  std::vector<TrackTarget> targets_;        // every state's tracks, at the state's firstTarget
  /// The playing state's clip figures, copied here where every step reads them.
  AnimatorPlan::ClipFigures current_;
  void noteState();
  // times each trigger the plan does not know was set, by name
  std::map<std::string, int, std::less<>> unknownTriggerCounts_;
  std::vector<std::size_t> dueScratch_;  // sendDueEvents' list, kept for its storage

  int state_ = -1;
  double elapsed_ = 0.0;        // clip seconds since the state began, clamped at a one-shot's end
  double eventsUpTo_ = -1.0;    // elapsed time whose events were sent; below 0: the start's too are due
  bool passEnded_ = false;      // a loop finished a pass in this frame's step
  bool exitsUnchecked_ = true;  // a parameter or the state changed since the ways out last all failed
  std::uint64_t entries_ = 0;   // counts state entries, so a handler's play() is noticed
  float speed_ = 1.0f;
  bool unscaledTime_ = false;
  bool everEnabled_ = false;
  bool leftOut_ = false;  // of the animation system's walk, while dormant
};

}  // namespace engine
