#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_def.h"

namespace engine {

/// An AnimatorDef read once: its names turned into indexes and each state's
/// clip figures found ahead. It never changes after it is made, so every
/// animator built from one def (a level's enemies, its health bars) can share
/// one plan instead of each copying the def and reading it again.
struct AnimatorPlan {
  struct Condition {
    int parameter = -1;
    bool flag = true;
    bool greater = true;
    float threshold = 0.0f;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    int trigger = -1;
    std::vector<Condition> flags;
    std::vector<Condition> floats;
    bool atClipEnd = false;
  };
  /// The figures of a state's clip that every step reads.
  struct ClipFigures {
    float length = 0.0f;
    bool loops = false;
    /// No tracks and no events: playing it writes and sends nothing.
    bool still = false;
    /// One of its ways out waits for the clip's end.
    bool exitAtClipEnd = false;
    /// A track shows or hides an object: writing the clip may run other code.
    bool showsObjects = false;
    bool hasEvents = false;
  };
  struct StateClip : ClipFigures {
    /// The transitions that may leave the state, in their declared order.
    std::vector<std::size_t> exits;
    /// Where the state's tracks begin in an animator's list of track targets.
    std::size_t firstTarget = 0;
  };

  static std::shared_ptr<const AnimatorPlan> make(AnimatorDef def);

  int stateIndex(std::string_view name) const;
  int parameterIndex(std::string_view name, ParameterKind kind) const;

  AnimatorDef def;
  /// Every parameter the def declares or its transitions name, each name once.
  std::vector<ParameterDef> parameters;
  std::vector<Transition> transitions;
  std::vector<StateClip> states;  // beside def.states
  std::size_t trackCount = 0;     // of every state together
  std::size_t mostEvents = 0;     // in one clip
  int startState = -1;            // -1: the def has no state
  /// What in the def cannot be played as written; each animator logs them once it is created.
  std::vector<std::string> problems;

 private:
  int declareParameter(const std::string& name, ParameterKind kind);
};

}  // namespace engine
