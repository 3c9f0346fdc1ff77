/*
 * Compiles an AnimatorDef into a shared plan in which names have become indexes. The passes build
 * on each other: declared parameters go first so their kinds and initial values stand before
 * transitions mention them, then transitions, then states, whose exit lists hold positions in the
 * finished transition list. A transition that cannot be resolved is dropped and described in
 * `problems`, so the rest of the def still yields a plan.
 */
#include "engine/anim/animator_plan.h"

#include <algorithm>
#include <utility>

namespace engine {

std::shared_ptr<const AnimatorPlan> AnimatorPlan::make(AnimatorDef def) {
  auto plan = std::make_shared<AnimatorPlan>();
  // The def must be in the plan before anything is looked up, because stateIndex searches
  // `plan->def`. The argument is moved from here, so everything below reads `source`.
  plan->def = std::move(def);
  const AnimatorDef& source = plan->def;

  for (const ParameterDef& declared : source.parameters) {
    // Repeating a name with the same kind returns the existing index, so the last initial value
    // given wins; only a different kind is a problem.
    const int index = plan->declareParameter(declared.name, declared.kind);
    if (index < 0) {
      plan->problems.push_back("parameter '" + declared.name + "' declared twice with different kinds");
      continue;
    }
    ParameterDef& parameter = plan->parameters[static_cast<std::size_t>(index)];
    if (declared.kind == ParameterKind::Bool) parameter.initialBool = declared.initialBool;
    if (declared.kind == ParameterKind::Float) parameter.initialFloat = declared.initialFloat;
  }

  for (const TransitionDef& written : source.transitions) {
    // spelled out only for a problem: most animators of a scene pass here
    auto label = [&written] { return "transition '" + written.from + "' -> '" + written.to + "'"; };
    Transition compiled;
    compiled.from = written.from.empty() ? -1 : plan->stateIndex(written.from);
    compiled.to = plan->stateIndex(written.to);
    // An unknown source name also yields -1, the value for "any state". Testing the written name
    // keeps a misspelt source from turning into a transition that leaves every state.
    if ((!written.from.empty() && compiled.from < 0) || compiled.to < 0) {
      plan->problems.push_back(label() + " names an unknown state");
      continue;
    }
    bool usable = true;
    if (!written.trigger.empty()) {
      compiled.trigger = plan->declareParameter(written.trigger, ParameterKind::Trigger);
      usable = compiled.trigger >= 0;
    }
    for (const auto& flag : written.flags) {
      // A kind clash may push a condition with index -1, which never reaches the plan: `usable`
      // stays false and the whole transition is dropped below. Parameters it added before that
      // remain in the plan.
      const int index = plan->declareParameter(flag.name, ParameterKind::Bool);
      usable = usable && index >= 0;
      compiled.flags.push_back({index, flag.value});
    }
    for (const auto& number : written.floats) {
      const int index = plan->declareParameter(number.name, ParameterKind::Float);
      usable = usable && index >= 0;
      compiled.floats.push_back({index, true, number.greater, number.threshold});
    }
    if (!usable) {
      plan->problems.push_back(label() + " uses a parameter as another kind");
      continue;
    }
    compiled.atClipEnd = written.atClipEnd;
    plan->transitions.push_back(std::move(compiled));
  }

  // a clip's length is the latest of its keys and events: found once here
  plan->states.reserve(source.states.size());
  for (const StateDef& state : source.states) {
    StateClip clip;
    clip.length = state.clipDef.length();
    clip.loops = state.clipDef.looping;
    clip.still = state.clipDef.tracks.empty() && state.clipDef.events.empty();
    clip.hasEvents = !state.clipDef.events.empty();
    clip.showsObjects = std::any_of(state.clipDef.tracks.begin(), state.clipDef.tracks.end(),
                                    [](const Track& track) { return track.property == TrackProperty::Shown; });
    const int index = static_cast<int>(plan->states.size());
    for (std::size_t i = 0; i < plan->transitions.size(); ++i) {
      const Transition& transition = plan->transitions[i];
      if (transition.from >= 0 && transition.from != index) continue;
      // A transition from any state back into this one counts as an exit only if it consumes a
      // trigger; otherwise a held flag would restart the state again and again.
      if (transition.from < 0 && transition.to == index && transition.trigger < 0) continue;
      // `i` is a position in the plan's list, not the def's: once a transition has been dropped,
      // the two differ.
      clip.exits.push_back(i);
      clip.exitAtClipEnd = clip.exitAtClipEnd || transition.atClipEnd;
    }
    // A running sum gives each state its own slice of one flat target list: states with 2, 3 and 1
    // tracks start at 0, 2 and 5, and trackCount ends at 6.
    clip.firstTarget = plan->trackCount;
    plan->trackCount += state.clipDef.tracks.size();
    plan->mostEvents = std::max(plan->mostEvents, state.clipDef.events.size());
    plan->states.push_back(std::move(clip));
  }

  if (!source.states.empty()) {
    plan->startState = source.startState.empty() ? 0 : plan->stateIndex(source.startState);
    if (plan->startState < 0) {
      plan->problems.push_back("start state '" + source.startState + "' is unknown; starting in the first");
      plan->startState = 0;
    }
  }
  return plan;
}

int AnimatorPlan::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < def.states.size(); ++i)
    if (def.states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorPlan::parameterIndex(std::string_view name, ParameterKind kind) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].kind == kind && parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Gives each name one slot and one kind: the existing index if the kind agrees, -1 if it does not,
// else a new entry starting at false and 0. Adding may reallocate `parameters`, so a reference
// into it must not be held across a call.
int AnimatorPlan::declareParameter(const std::string& name, ParameterKind kind) {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return parameters[i].kind == kind ? static_cast<int>(i) : -1;
  parameters.push_back({name, kind});
  return static_cast<int>(parameters.size() - 1);
}

}  // namespace engine
