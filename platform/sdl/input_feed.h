#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "platform/sdl/letterbox.h"

namespace engine {

/// The game's key for an SDL key, if it has one (keypad digits and Enter
/// count as their main-keyboard twins; a phone's Back key is Escape).
std::optional<Key> keyFor(SDL_Keycode key);

/// Turns SDL's window events into the game's input. The left mouse button
/// is touch 0 as well as the left mouse button (the UI takes one click
/// from the pair); fingers are touches; positions are the letterboxed
/// picture's screen pixels. A press in a black bar is dropped, while a
/// release always gets through, so nothing stays held.
class InputFeed {
 public:
  /// The picture, and window pixels per SDL window point (above 1 on a
  /// high-density screen, where the drawing has more pixels than the window).
  void setLetterbox(const Letterbox& letterbox, glm::vec2 pixelsPerPoint = glm::vec2(1.0f));
  const Letterbox& letterbox() const { return letterbox_; }

  /// Returns whether the event was input.
  bool handle(const SDL_Event& event, Input& input);
  /// Lets go of every key, button and finger held (focus lost).
  void releaseAll(Input& input);

  /// The touch id the held left button feeds; nothing while it is up.
  std::optional<int> mouseTouch() const { return mouseTouch_; }
  std::size_t fingersDown() const { return fingers_.size(); }
  /// Whether the key is down right now (the game sees it from the next frame on).
  bool held(Key key) const { return keysHeld_[static_cast<std::size_t>(key)]; }

  /// The window pixel whose centre SDL's mouse position names.
  glm::vec2 mousePixel(int x, int y) const;

 private:
  std::optional<glm::vec2> pictureAt(glm::vec2 windowPixel) const { return letterbox_.toScreen(windowPixel); }
  void moveMouse(Input& input, glm::vec2 screen, glm::vec2 motion);
  int freeTouchId() const;
  void mouseButton(const SDL_MouseButtonEvent& event, bool down, Input& input);
  void finger(const SDL_TouchFingerEvent& event, Input& input);

  Letterbox letterbox_;
  glm::vec2 pixelsPerPoint_{1.0f};
  std::optional<int> mouseTouch_;
  bool held_[static_cast<std::size_t>(MouseButton::Count)] = {};
  bool keysHeld_[static_cast<std::size_t>(Key::Count)] = {};
  std::vector<std::pair<SDL_FingerID, int>> fingers_;  // SDL finger → touch id
};

}  // namespace engine
