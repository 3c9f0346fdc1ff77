/*
 * Builds an animator's definition piece by piece: every call appends to the lists or finds an
 * existing state, then returns a reference for chaining.
 */
#include "engine/anim/animator_def.h"

#include <algorithm>

namespace engine {

// Names are unique here: a second call for "Idle" returns the state already held, so a clip set
// through it replaces the earlier one.
StateDef& AnimatorDef::state(const std::string& name) {
  auto found = std::find_if(states.begin(), states.end(), [&](const StateDef& s) { return s.name == name; });
  if (found != states.end()) return *found;
  StateDef& added = states.emplace_back();
  added.name = name;
  return added;
}

TransitionDef& AnimatorDef::transition(std::string from, std::string to) {
  TransitionDef& added = transitions.emplace_back();
  added.from = std::move(from);
  added.to = std::move(to);
  return added;
}

// The empty source name is what marks a transition as leaving from any state.
TransitionDef& AnimatorDef::transitionFromAny(std::string to) { return transition({}, std::move(to)); }

AnimatorDef& AnimatorDef::triggerParam(std::string name) {
  parameters.push_back({std::move(name), ParameterKind::Trigger});
  return *this;
}

AnimatorDef& AnimatorDef::boolParam(std::string name, bool initial) {
  parameters.push_back({std::move(name), ParameterKind::Bool, initial});
  return *this;
}

AnimatorDef& AnimatorDef::floatParam(std::string name, float initial) {
  parameters.push_back({std::move(name), ParameterKind::Float, false, initial});
  return *this;
}

}  // namespace engine
