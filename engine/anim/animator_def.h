#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

enum class ParameterKind { Trigger, Bool, Float };

struct ParameterDef {
  std::string name;
  ParameterKind kind = ParameterKind::Trigger;
  bool initialBool = false;
  float initialFloat = 0.0f;
};

struct StateDef {
  std::string name;
  ClipDef clipDef;

  StateDef& clip(ClipDef clip) {
    clipDef = std::move(clip);
    return *this;
  }
};

/// A change of state. Every condition it lists must hold; its trigger is
/// consumed when it is taken. A transition without any condition is taken
/// at the first check after its source state began (the next frame).
struct TransitionDef {
  struct FlagCondition {
    std::string name;
    bool value = true;
  };
  struct FloatCondition {
    std::string name;
    bool greater = true;  // else less; both strict
    float threshold = 0.0f;
  };

  std::string from;  // empty: from any state
  std::string to;
  std::string trigger;  // empty: none
  std::vector<FlagCondition> flags;
  std::vector<FloatCondition> floats;
  bool atClipEnd = false;

  TransitionDef& onTrigger(std::string name) {
    trigger = std::move(name);
    return *this;
  }
  TransitionDef& onFlag(std::string name, bool value) {
    flags.push_back({std::move(name), value});
    return *this;
  }
  TransitionDef& whenGreater(std::string name, float threshold) {
    floats.push_back({std::move(name), true, threshold});
    return *this;
  }
  TransitionDef& whenLess(std::string name, float threshold) {
    floats.push_back({std::move(name), false, threshold});
    return *this;
  }
  /// A one-shot clip has reached its end; a looping clip has finished a pass in this frame.
  TransitionDef& onClipEnd() {
    atClipEnd = true;
    return *this;
  }
};

/// The states, clips, transitions and parameters of an animation controller:
///   AnimatorDef fade;
///   fade.state("Idle").clip(ClipDef{}.alpha({{0, 0.0f}}));
///   fade.state("FadeOut").clip(ClipDef{}.alpha({{0, 0.0f}, {0.5f, 1.0f}}).event(0.5f, "OnFadeComplete"));
///   fade.transition("Idle", "FadeOut").onTrigger("FadeOut");
/// Names used by transitions become parameters on their own (flags start
/// false, floats 0); declare them to give another initial value.
/// References returned by state() and transition() stay valid as more are added.
struct AnimatorDef {
  std::deque<StateDef> states;
  std::deque<TransitionDef> transitions;  // checked in this order; the first that holds is taken
  std::vector<ParameterDef> parameters;
  std::string startState;  // empty: the first state
  bool unscaledTime = false;
  bool keepState = false;

  /// The state with this name, added if new.
  StateDef& state(const std::string& name);
  TransitionDef& transition(std::string from, std::string to);
  /// Taken whatever state plays. It leads back into the state that plays
  /// only when it consumes a trigger, so a held flag does not restart a state every frame.
  TransitionDef& transitionFromAny(std::string to);

  AnimatorDef& triggerParam(std::string name);
  AnimatorDef& boolParam(std::string name, bool initial = false);
  AnimatorDef& floatParam(std::string name, float initial = 0.0f);

  AnimatorDef& startIn(std::string stateName) {
    startState = std::move(stateName);
    return *this;
  }
  /// Plays on unscaled time: for menus shown while the game is frozen.
  AnimatorDef& useUnscaledTime(bool on = true) {
    unscaledTime = on;
    return *this;
  }
  /// By default an animator starts over in its first state when its object
  /// is shown again; with this it carries on where it stopped.
  AnimatorDef& keepStateWhileHidden(bool on = true) {
    keepState = on;
    return *this;
  }
};

}  // namespace engine
