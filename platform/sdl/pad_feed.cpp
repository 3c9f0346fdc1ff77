/*
 * Merges the input of however many controllers are open into the single set of pad buttons and
 * sticks that Input sees. Events enter through handle, which looks up the pad by its instance id,
 * translates SDL's button or axis and passes the change on. Each pad remembers its own held
 * buttons and stick positions, while holders_ counts across pads, so the held flags and the counts
 * must change together, which is why unplugging and releaseAll also let go through button. Sticks
 * have no count: feedAxis works them out again from the stored positions.
 */
#include "platform/sdl/pad_feed.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

std::optional<PadButton> buttonFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::North;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DPadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    default:
      return std::nullopt;
  }
}

std::optional<PadAxis> axisFor(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return PadAxis::RightY;
    default:
      return std::nullopt;  // the triggers play no part
  }
}

// SDL's range is lopsided, -32768 to 32767, so the lowest raw value divides to slightly below -1
// and is held at -1. A left stick pushed fully up arrives as -32768, becomes -1 and leaves as +1.
float axisValue(PadAxis axis, Sint16 raw) {
  // SDL's sticks grow downwards; the game's grow upwards
  const float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -value : value;
}

}  // namespace

PadFeed::PadFeed() {
  // pads already plugged in arrive as added events once the subsystem runs
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// The controllers are closed while the subsystem still runs, and the subsystem is quit only if its
// start succeeded, since SDL counts starts against quits.
PadFeed::~PadFeed() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer leads into pads_, so it holds only until a pad is added or erased.
PadFeed::Pad* PadFeed::find(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

// An added event carries a device index, unlike the other pad events, which carry the instance id
// stored here.
void PadFeed::add(int deviceIndex, Input& input) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL may announce a pad twice (at start and as plugged in)
  if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  Pad pad;
  pad.controller = controller;
  pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  pads_.push_back(pad);
  input.setPadCount(count());
}

void PadFeed::remove(SDL_JoystickID id, Input& input) {
  Pad* pad = find(id);
  if (!pad) return;
  // Must come before the erase: button needs the pad's held flags to take its share out of
  // holders_, or the button would stay held with no pad left to release it.
  for (std::size_t i = 0; i < kButtons; ++i)
    if (pad->held[i]) button(*pad, static_cast<PadButton>(i), false, input);
  SDL_GameControllerClose(pad->controller);
  pads_.erase(pads_.begin() + (pad - pads_.data()));
  // Run after the erase, so a stick this pad was pushing falls back to the remaining pads, or to 0
  // with none.
  for (std::size_t i = 0; i < kAxes; ++i) feedAxis(static_cast<PadAxis>(i), input);
  input.setPadCount(count());
}

void PadFeed::button(Pad& pad, PadButton which, bool down, Input& input) {
  const auto i = static_cast<std::size_t>(which);
  // A repeated state changes nothing, so the count cannot drift; the late button-up after
  // releaseAll ends here too.
  if (pad.held[i] == down) return;
  pad.held[i] = down;
  // With two pads holding South the count goes 1, 2, 1, 0: Input hears a press at the first step
  // and a release at the last.
  holders_[i] += down ? 1 : -1;
  if (down && holders_[i] == 1) input.pressPadButton(which);
  if (!down && holders_[i] == 0) input.releasePadButton(which);
}

void PadFeed::feedAxis(PadAxis axis, Input& input) const {
  const auto i = static_cast<std::size_t>(axis);
  float furthest = 0.0f;
  // Compares by size but keeps the sign: -0.8 and 0.5 give -0.8. On a tie the pad earlier in the
  // list wins.
  for (const Pad& pad : pads_)
    if (std::abs(pad.axes[i]) > std::abs(furthest)) furthest = pad.axes[i];
  input.setPadAxis(axis, furthest);
}

bool PadFeed::handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      add(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = find(event.cbutton.which);
      const auto which = buttonFor(event.cbutton.button);
      if (pad && which) button(*pad, *which, event.type == SDL_CONTROLLERBUTTONDOWN, input);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = find(event.caxis.which);
      const auto axis = axisFor(event.caxis.axis);
      // An unknown pad or a trigger still counts as a pad's event, so the caller gets true though
      // nothing is fed.
      if (!pad || !axis) return true;
      pad->axes[static_cast<std::size_t>(*axis)] = axisValue(*axis, event.caxis.value);
      feedAxis(*axis, input);
      return true;
    }
    default:
      return false;
  }
}

// A button still pressed down stays released until its next button-down event, and a stick stays
// centred until it next moves.
void PadFeed::releaseAll(Input& input) {
  for (Pad& pad : pads_) {
    for (std::size_t i = 0; i < kButtons; ++i)
      if (pad.held[i]) button(pad, static_cast<PadButton>(i), false, input);
    pad.axes = {};
  }
  for (std::size_t i = 0; i < kAxes; ++i) feedAxis(static_cast<PadAxis>(i), input);
}

int PadFeed::rumble(float seconds, float strength) {
  // Negative seconds become 0, and 0.25 becomes 250 ms; a strength of 0.5 becomes level 32768,
  // sent to both motors.
  const auto ms = static_cast<Uint32>(std::lround(std::max(0.0f, seconds) * 1000.0f));
  const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
  int took = 0;
  for (const Pad& pad : pads_)
    if (SDL_GameControllerHasRumble(pad.controller) && SDL_GameControllerRumble(pad.controller, level, level, ms) == 0)
      ++took;
  return took;
}

}  // namespace engine
