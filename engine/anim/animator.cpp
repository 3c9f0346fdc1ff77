#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/anim/animation_system.h"
#include "engine/anim/internal/clip_playback.h"
#include "engine/core/graphic.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

using anim_internal::ClipSpan;

namespace {

// Keeps the object's turn about x and y and replaces the one about z. The
// z turn is built from the keyed angle itself, so -60 and 300 give
// quaternions of opposite sign: game code reads the sign of the z part.
void setRotationZ(Transform& transform, float degrees) {
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::quat current = transform.localRotation();
  if (std::abs(current.x) < 1e-6f && std::abs(current.y) < 1e-6f) {
    transform.setLocalRotation(turn);
    return;
  }
  const glm::vec3 euler = Transform::toEuler(current);
  glm::quat tilt = Transform::fromEuler({euler.x, euler.y, 0.0f});
  if (tilt.w < 0.0f) tilt = -tilt;
  transform.setLocalRotation(tilt * turn);  // Euler order: y, then x, then z innermost
}

}  // namespace

Animator::Animator(AnimatorDef def) : def_(std::move(def)), unscaledTime_(def_.unscaledTime) {
  for (const ParameterDef& declared : def_.parameters) {
    if (declareParameter(declared.name, declared.kind) < 0) {
      defProblems_.push_back("parameter '" + declared.name + "' declared twice with different kinds");
      continue;
    }
    Parameter& parameter = parameters_[static_cast<std::size_t>(parameterIndex(declared.name, declared.kind))];
    if (declared.kind == ParameterKind::Bool) parameter.flag = declared.initialBool;
    if (declared.kind == ParameterKind::Float) parameter.number = declared.initialFloat;
  }

  for (const TransitionDef& def : def_.transitions) {
    // spelled out only for a problem: every animator of a scene passes here
    auto label = [&def] { return "transition '" + def.from + "' -> '" + def.to + "'"; };
    Transition compiled;
    compiled.from = def.from.empty() ? -1 : stateIndex(def.from);
    compiled.to = stateIndex(def.to);
    if ((!def.from.empty() && compiled.from < 0) || compiled.to < 0) {
      defProblems_.push_back(label() + " names an unknown state");
      continue;
    }
    bool usable = true;
    if (!def.trigger.empty()) {
      compiled.trigger = declareParameter(def.trigger, ParameterKind::Trigger);
      usable = compiled.trigger >= 0;
    }
    for (const auto& flag : def.flags) {
      const int index = declareParameter(flag.name, ParameterKind::Bool);
      usable = usable && index >= 0;
      compiled.flags.push_back({index, flag.value});
    }
    for (const auto& number : def.floats) {
      const int index = declareParameter(number.name, ParameterKind::Float);
      usable = usable && index >= 0;
      compiled.floats.push_back({index, true, number.greater, number.threshold});
    }
    if (!usable) {
      defProblems_.push_back(label() + " uses a parameter as another kind");
      continue;
    }
    compiled.atClipEnd = def.atClipEnd;
    transitions_.push_back(std::move(compiled));
  }

  targets_.resize(def_.states.size());
  for (std::size_t i = 0; i < def_.states.size(); ++i) {
    const std::vector<Track>& tracks = def_.states[i].clipDef.tracks;
    targets_[i].resize(tracks.size());
    for (std::size_t t = 0; t < tracks.size(); ++t) {
      targets_[i][t].property = tracks[t].property;
      targets_[i][t].keyed = !tracks[t].times.empty();
    }
  }
  // a clip's length is the latest of its keys and events: found once here
  stateClips_.reserve(def_.states.size());
  for (const StateDef& state : def_.states) {
    StateClip clip;
    clip.length = state.clipDef.length();
    clip.loops = state.clipDef.looping;
    clip.still = state.clipDef.tracks.empty() && state.clipDef.events.empty();
    clip.hasEvents = !state.clipDef.events.empty();
    clip.showsObjects = std::any_of(state.clipDef.tracks.begin(), state.clipDef.tracks.end(),
                                    [](const Track& track) { return track.property == TrackProperty::Shown; });
    const int index = static_cast<int>(stateClips_.size());
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
      const Transition& transition = transitions_[i];
      if (transition.from >= 0 && transition.from != index) continue;
      if (transition.from < 0 && transition.to == index && transition.trigger < 0) continue;
      clip.exits.push_back(i);
      clip.exitAtClipEnd = clip.exitAtClipEnd || transition.atClipEnd;
    }
    stateClips_.push_back(std::move(clip));
  }

  if (!def_.states.empty()) {
    startState_ = def_.startState.empty() ? 0 : stateIndex(def_.startState);
    if (startState_ < 0) {
      defProblems_.push_back("start state '" + def_.startState + "' is unknown; starting in the first");
      startState_ = 0;
    }
  }
  state_ = startState_;
  if (state_ >= 0) noteState();

  // Made now, not in play: the count of every trigger the def knows, and
  // room for the events of the busiest clip.
  for (const Parameter& parameter : parameters_)
    if (parameter.kind == ParameterKind::Trigger) triggerCounts_.emplace(parameter.name, 0);
  std::size_t mostEvents = 0;
  for (const StateDef& state : def_.states) mostEvents = std::max(mostEvents, state.clipDef.events.size());
  dueScratch_.reserve(mostEvents);
}

// zeroed, not emptied: the entries outlive the scene change, and a trigger
// set in the next scene finds its own
void Animator::resetTriggerCounts() {
  for (auto& [name, count] : triggerCounts_) count = 0;
}

// ----- parameters -----

int Animator::parameterIndex(std::string_view name, ParameterKind kind) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].kind == kind && parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::declareParameter(const std::string& name, ParameterKind kind) {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return parameters_[i].kind == kind ? static_cast<int>(i) : -1;
  parameters_.push_back({name, kind});
  return static_cast<int>(parameters_.size() - 1);
}

void Animator::setTrigger(std::string_view name) {
  auto count = triggerCounts_.find(name);
  if (count == triggerCounts_.end()) count = triggerCounts_.emplace(std::string(name), 0).first;
  ++count->second;
  if (const int i = parameterIndex(name, ParameterKind::Trigger); i >= 0) {
    parameters_[static_cast<std::size_t>(i)].flag = true;
    exitsUnchecked_ = true;
    wake();
  }
}

void Animator::resetTrigger(std::string_view name) {
  if (const int i = parameterIndex(name, ParameterKind::Trigger); i >= 0) {
    parameters_[static_cast<std::size_t>(i)].flag = false;
    exitsUnchecked_ = true;
    wake();
  }
}

bool Animator::isPending(std::string_view trigger) const {
  const int i = parameterIndex(trigger, ParameterKind::Trigger);
  return i >= 0 && parameters_[static_cast<std::size_t>(i)].flag;
}

int Animator::triggerSetCount(std::string_view name) const {
  const auto count = triggerCounts_.find(name);
  return count == triggerCounts_.end() ? 0 : count->second;
}

void Animator::setBool(std::string_view name, bool value) {
  if (const int i = parameterIndex(name, ParameterKind::Bool); i >= 0) {
    parameters_[static_cast<std::size_t>(i)].flag = value;
    exitsUnchecked_ = true;
    wake();
  }
}

bool Animator::getBool(std::string_view name) const {
  const int i = parameterIndex(name, ParameterKind::Bool);
  return i >= 0 && parameters_[static_cast<std::size_t>(i)].flag;
}

void Animator::setFloat(std::string_view name, float value) {
  if (const int i = parameterIndex(name, ParameterKind::Float); i >= 0) {
    parameters_[static_cast<std::size_t>(i)].number = value;
    exitsUnchecked_ = true;
    wake();
  }
}

float Animator::getFloat(std::string_view name) const {
  const int i = parameterIndex(name, ParameterKind::Float);
  return i >= 0 ? parameters_[static_cast<std::size_t>(i)].number : 0.0f;
}

// ----- states -----

int Animator::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < def_.states.size(); ++i)
    if (def_.states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string_view Animator::currentState() const {
  return state_ >= 0 ? std::string_view(def_.states[static_cast<std::size_t>(state_)].name) : std::string_view();
}

anim_internal::ClipSpan Animator::currentSpan() const {
  anim_internal::ClipSpan span;
  span.length = current_.length;
  span.looping = current_.loops && span.length > anim_internal::kTimeSlack;
  return span;
}

void Animator::noteState() {
  const StateClip& clip = stateClips_[static_cast<std::size_t>(state_)];
  current_.length = clip.length;
  current_.loops = clip.loops;
  current_.still = clip.still;
  current_.exitAtClipEnd = clip.exitAtClipEnd;
  current_.showsObjects = clip.showsObjects;
  current_.hasEvents = clip.hasEvents;
}

float Animator::stateTime() const {
  if (state_ < 0) return 0.0f;
  return static_cast<float>(currentSpan().position(elapsed_));
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0.0f;
  const ClipSpan span = currentSpan();
  if (span.length <= 0.0) return 1.0f;
  return static_cast<float>(elapsed_ / span.length);
}

void Animator::play(std::string_view stateName) {
  const int index = stateIndex(stateName);
  if (index >= 0) enterState(index);
}

void Animator::enterState(int index) {
  state_ = index;
  noteState();
  exitsUnchecked_ = true;
  wake();
  elapsed_ = 0.0;
  eventsUpTo_ = -1.0;
  passEnded_ = false;
  ++entries_;
  writeValues();
}

bool Animator::dormant() const {
  if (state_ < 0) return true;
  // a still one-shot clip at its end whose ways out all failed: its step
  // changes nothing until a parameter or the state changes
  return current_.still && !exitsUnchecked_ && !current_.exitAtClipEnd && !currentSpan().looping &&
         elapsed_ >= current_.length;
}

void Animator::wake() {
  if (!leftOut_) return;
  if (AnimationSystem* system = world().module<AnimationSystem>()) system->wake(*this);
}

// ----- lifecycle -----

void Animator::onCreate() {
  AnimationSystem::of(world()).animatorCreated(*this);
  for (const std::string& problem : defProblems_) log().print("Animator on '", object().name(), "': ", problem);
  defProblems_.clear();
}

void Animator::onEnable() {
  if (AnimationSystem* system = world().module<AnimationSystem>()) system->animatorsChanged();
  const bool firstTime = !everEnabled_;
  everEnabled_ = true;
  if (state_ < 0) return;
  if (!firstTime && !def_.keepState)
    enterState(startState_);
  else
    writeValues();  // the start state, or the one play() chose while the scene was built
}

void Animator::onDisable() {
  if (AnimationSystem* system = world().module<AnimationSystem>()) system->animatorsChanged();
}

void Animator::onDestroy() {
  if (AnimationSystem* system = world().module<AnimationSystem>()) system->animatorsChanged();
}

// ----- the frame -----

bool Animator::stillPlaying(const Ref<Component>& self, std::uint64_t entry) const {
  // a handler may have removed the object, hidden it, or changed the state
  return self && isActiveAndEnabled() && entries_ == entry;
}

void Animator::step(const FrameTime& time) {
  if (state_ < 0) return;
  const float frameStep = unscaledTime_ ? time.unscaledDeltaTime : time.deltaTime;
  if (frameStep <= 0.0f) return;  // frozen time: nothing moves, nothing is consumed

  const ClipSpan span = currentSpan();
  const double before = elapsed_;
  elapsed_ = span.clampElapsed(elapsed_ + static_cast<double>(frameStep) * speed_);
  passEnded_ = span.looping && span.passes(elapsed_) > span.passes(before);

  // A still clip has nothing to write or send: only a way out is looked
  // for, and until one is taken nothing here calls out of the animator.
  Ref<Component> self;
  if (current_.still) {
    eventsUpTo_ = elapsed_;
  } else {
    if (current_.showsObjects) {
      self = ref();
      const std::uint64_t entry = entries_;
      if (!writeValues() || !stillPlaying(self, entry)) return;
    } else {
      // no shown track: the writes run no other code, so nothing can stop
      // this animator on the way
      writeValues();
    }
    if (!sendDueEvents()) return;
  }

  // Ways out that wait for no clip's end hold or fail by the parameters
  // alone: while none changed since they all failed, they fail again.
  if (!exitsUnchecked_ && !current_.exitAtClipEnd) return;
  const int taken = findTransition();
  if (taken < 0) {
    exitsUnchecked_ = false;
    return;
  }
  const Transition& transition = transitions_[static_cast<std::size_t>(taken)];
  if (transition.trigger >= 0) parameters_[static_cast<std::size_t>(transition.trigger)].flag = false;
  if (!self) self = ref();
  enterState(transition.to);
  if (stillPlaying(self, entries_)) sendDueEvents();
}

bool Animator::sendDueEvents() {
  if (!current_.hasEvents) {
    eventsUpTo_ = elapsed_;
    return true;
  }
  const ClipDef& clip = def_.states[static_cast<std::size_t>(state_)].clipDef;
  // The list's storage is kept between calls: events come every few frames
  // (a pop-up's end, an enemy's jump). A handler that reaches this animator
  // again finds the list taken and makes one of its own.
  std::vector<std::size_t> due = std::move(dueScratch_);
  due.clear();
  anim_internal::collectDueEvents(clip, currentSpan(), eventsUpTo_, elapsed_, due);
  eventsUpTo_ = elapsed_;
  if (due.empty()) {
    dueScratch_ = std::move(due);
    return true;
  }
  const Ref<Component> self = ref();
  const std::uint64_t entry = entries_;
  for (const std::size_t i : due) {
    object().sendMessage(clip.events[i].operation);
    if (!stillPlaying(self, entry)) {
      if (self) dueScratch_ = std::move(due);
      return false;
    }
  }
  dueScratch_ = std::move(due);
  return true;
}

int Animator::findTransition() const {
  for (const std::size_t i : stateClips_[static_cast<std::size_t>(state_)].exits)
    if (holds(transitions_[i])) return static_cast<int>(i);
  return -1;
}

bool Animator::holds(const Transition& transition) const {
  if (transition.trigger >= 0 && !parameters_[static_cast<std::size_t>(transition.trigger)].flag) return false;
  for (const Condition& flag : transition.flags)
    if (parameters_[static_cast<std::size_t>(flag.parameter)].flag != flag.flag) return false;
  for (const Condition& number : transition.floats) {
    const float value = parameters_[static_cast<std::size_t>(number.parameter)].number;
    if (number.greater ? !(value > number.threshold) : !(value < number.threshold)) return false;
  }
  if (transition.atClipEnd) {
    const ClipSpan span = currentSpan();
    if (span.looping ? !passEnded_ : !span.ended(elapsed_)) return false;
  }
  return true;
}

// ----- writing the clip -----

Object* Animator::resolve(const std::string& path) {
  Object* at = &object();
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view name = std::string_view(path).substr(start, end - start);
    Object* next = nullptr;
    for (Object* child : at->children())
      if (child->alive() && child->name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    start = end + 1;
  }
  return at;
}

bool Animator::writeValues() {
  const std::size_t state = static_cast<std::size_t>(state_);
  const ClipDef& clip = def_.states[state].clipDef;
  const double at = currentSpan().position(elapsed_);
  std::vector<TrackTarget>& targets = targets_[state];
  if (!current_.showsObjects) {
    for (std::size_t i = 0; i < targets.size(); ++i) writeTrack(clip.tracks, i, targets[i], at);
    return true;
  }
  const Ref<Component> self = ref();
  const std::uint64_t entry = entries_;

  // Shown tracks go last: showing or hiding runs other components' code,
  // which may hide or remove this animator's object before the rest is written.
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i].property != TrackProperty::Shown) writeTrack(clip.tracks, i, targets[i], at);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].property != TrackProperty::Shown) continue;
    Object* object = writeTrack(clip.tracks, i, targets[i], at);
    if (!object) continue;
    object->setActive(targets[i].sampled.x > 0.5f);
    if (!self || entries_ != entry) return false;
  }
  return true;
}

Object* Animator::writeTrack(const std::vector<Track>& tracks, std::size_t i, TrackTarget& target, double at) {
  if (!target.keyed) return nullptr;
  Object* object = target.object.get();
  if (!object) {
    object = resolve(tracks[i].path);
    if (!object) return nullptr;  // a missing target is skipped, and looked for again next frame
    target.object = object->ref();
    target.graphic = nullptr;
  }
  if (target.sampledAt != at) {
    target.sampled = anim_internal::sampleTrack(tracks[i], at);
    target.sampledAt = at;
  }
  const glm::vec4 value = target.sampled;
  switch (target.property) {
    case TrackProperty::LocalPosition:
      object->transform().setLocalPosition(glm::vec3(value));
      break;
    case TrackProperty::RotationZ:
      setRotationZ(object->transform(), value.x);
      break;
    case TrackProperty::LocalScale:
      object->transform().setLocalScale(glm::vec3(value));
      break;
    case TrackProperty::Color:
    case TrackProperty::Alpha:
    case TrackProperty::Fill: {
      Graphic* graphic = target.graphic.get();
      if (!graphic) {
        graphic = object->getComponent<Graphic>();
        if (!graphic) break;
        target.graphic = graphic->refAs<Graphic>();
      }
      if (target.property == TrackProperty::Color) graphic->setColor(value);
      if (target.property == TrackProperty::Alpha) graphic->setAlpha(value.x);
      if (target.property == TrackProperty::Fill) graphic->setFillAmount(value.x);
      break;
    }
    case TrackProperty::RaycastTarget: {
      auto* graphic = dynamic_cast<UiGraphic*>(target.graphic.get());
      if (!graphic) {
        graphic = object->getComponent<UiGraphic>();
        if (!graphic) break;
        target.graphic = graphic->refAs<Graphic>();
      }
      graphic->setRaycastTarget(value.x > 0.5f);
      break;
    }
    case TrackProperty::Shown:
      break;  // the caller shows or hides, after every other track
  }
  return object;
}

}  // namespace engine
