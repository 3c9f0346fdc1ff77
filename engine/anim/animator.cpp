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
  // Half the angle goes into the quaternion: -60 gives z = sin(-30°) = -0.5, while 300 gives z =
  // sin(150°) = 0.5, though both look the same on screen.
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::quat current = transform.localRotation();
  // With x and y near zero the present rotation is about z alone, so it can be replaced whole
  // without going through Euler angles.
  if (std::abs(current.x) < 1e-6f && std::abs(current.y) < 1e-6f) {
    transform.setLocalRotation(turn);
    return;
  }
  const glm::vec3 euler = Transform::toEuler(current);
  glm::quat tilt = Transform::fromEuler({euler.x, euler.y, 0.0f});
  // A quaternion and its negative are the same rotation. Taking the one with w not negative keeps
  // the tilt from negating the product and so losing the sign carried by turn.
  if (tilt.w < 0.0f) tilt = -tilt;
  transform.setLocalRotation(tilt * turn);  // Euler order: y, then x, then z innermost
}

}  // namespace

Animator::Animator(AnimatorDef def) : Animator(AnimatorPlan::make(std::move(def))) {}

Animator::Animator(std::shared_ptr<const AnimatorPlan> plan)
    : plan_(std::move(plan)), unscaledTime_(plan_->def.unscaledTime) {
  parameters_.reserve(plan_->parameters.size());
  for (const ParameterDef& parameter : plan_->parameters)
    parameters_.push_back({parameter.initialBool, parameter.initialFloat});
  targets_.resize(plan_->trackCount);
  for (std::size_t i = 0; i < plan_->states.size(); ++i) {
    const std::vector<Track>& tracks = plan_->def.states[i].clipDef.tracks;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
      TrackTarget& target = targets_[plan_->states[i].firstTarget + t];
      target.property = tracks[t].property;
      target.keyed = !tracks[t].times.empty();
    }
  }
  state_ = plan_->startState;
  if (state_ >= 0) noteState();
  // room for the events of the busiest clip, made now, not in play
  dueScratch_.reserve(plan_->mostEvents);
}

// zeroed, not emptied: the entries outlive the scene change, and a trigger
// set in the next scene finds its own
void Animator::resetTriggerCounts() {
  for (ParameterValue& parameter : parameters_) parameter.triggerSets = 0;
  for (auto& [name, count] : unknownTriggerCounts_) count = 0;
}

// ----- parameters -----

void Animator::setTrigger(std::string_view name) {
  const int i = parameterIndex(name, ParameterKind::Trigger);
  if (i < 0) {
    auto count = unknownTriggerCounts_.find(name);
    if (count == unknownTriggerCounts_.end()) count = unknownTriggerCounts_.emplace(std::string(name), 0).first;
    ++count->second;
    return;
  }
  ParameterValue& trigger = parameters_[static_cast<std::size_t>(i)];
  ++trigger.triggerSets;
  trigger.flag = true;
  exitsUnchecked_ = true;
  wake();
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
  if (const int i = parameterIndex(name, ParameterKind::Trigger); i >= 0)
    return parameters_[static_cast<std::size_t>(i)].triggerSets;
  const auto count = unknownTriggerCounts_.find(name);
  return count == unknownTriggerCounts_.end() ? 0 : count->second;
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

std::string_view Animator::currentState() const {
  return state_ >= 0 ? std::string_view(plan_->def.states[static_cast<std::size_t>(state_)].name) : std::string_view();
}

anim_internal::ClipSpan Animator::currentSpan() const {
  anim_internal::ClipSpan span;
  span.length = current_.length;
  span.looping = current_.loops && span.length > anim_internal::kTimeSlack;
  return span;
}

void Animator::noteState() {
  current_ = plan_->states[static_cast<std::size_t>(state_)];  // its figures only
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

// An unknown name changes nothing. Naming the current state restarts it from 0. Pending triggers
// are kept either way.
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
  for (const std::string& problem : plan_->problems) log().print("Animator on '", object().name(), "': ", problem);
}

void Animator::onEnable() {
  if (AnimationSystem* system = world().module<AnimationSystem>()) system->animatorsChanged();
  const bool firstTime = !everEnabled_;
  everEnabled_ = true;
  if (state_ < 0) return;
  if (!firstTime && !plan_->def.keepState)
    enterState(plan_->startState);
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
  const Transition& transition = plan_->transitions[static_cast<std::size_t>(taken)];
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
  const ClipDef& clip = plan_->def.states[static_cast<std::size_t>(state_)].clipDef;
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
  for (const std::size_t i : plan_->states[static_cast<std::size_t>(state_)].exits)
    if (holds(plan_->transitions[i])) return static_cast<int>(i);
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
  // An empty path means the animator's own object. "Arm/Hand" goes to the first living child named
  // Arm, then to its child Hand; a second Arm is not tried if the first has no Hand.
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
  const ClipDef& clip = plan_->def.states[state].clipDef;
  const double at = currentSpan().position(elapsed_);
  TrackTarget* const targets = targets_.data() + plan_->states[state].firstTarget;
  const std::size_t count = clip.tracks.size();
  if (!current_.showsObjects) {
    for (std::size_t i = 0; i < count; ++i) writeTrack(clip.tracks, i, targets[i], at);
    return true;
  }
  const Ref<Component> self = ref();
  const std::uint64_t entry = entries_;

  // Shown tracks go last: showing or hiding runs other components' code,
  // which may hide or remove this animator's object before the rest is written.
  for (std::size_t i = 0; i < count; ++i)
    if (targets[i].property != TrackProperty::Shown) writeTrack(clip.tracks, i, targets[i], at);
  for (std::size_t i = 0; i < count; ++i) {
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
