#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/level_bot.h"
#include "engine/core/world.h"

namespace app {

/// A small generator of our own, so the player's choices never shift the
/// game's random numbers and repeat from the seed on every machine.
class SoakRandom {
 public:
  explicit SoakRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  /// A whole number from 0 to count - 1 (count > 0).
  std::size_t below(std::size_t count) { return static_cast<std::size_t>(next() % count); }
  /// A number from 0 up to (not including) 1.
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  bool chance(double probability) { return unit() < probability; }

 private:
  std::uint64_t state_;
};

/// A control the player can press now: shown, interactable, switched on.
struct ShownButton {
  std::string name;
  glm::vec2 centre{0.0f};
};

/// The controls of the frame that a tap at their centre would press.
std::vector<ShownButton> shownButtons(engine::World& world);

/// A random player for long runs: taps anywhere, presses keys and presses
/// the buttons it sees, and so goes from scene to scene through the game's
/// own buttons only. It stays a while in each scene, then goes for what it
/// has not tried yet: a button never pressed, or the way (learned from
/// earlier presses) to a scene that still has some, else to the scene seen
/// least. Some level visits it plays well with the level bot, so the won
/// screen and its buttons come up too. Everything follows from the seed.
class SoakPlayer {
 public:
  explicit SoakPlayer(std::uint64_t seed);
  /// Decides this frame's input; call before the frame is stepped.
  void beforeFrame(engine::World& world);

  /// Visits by scene name, counted when a scene starts.
  const std::map<std::string, int>& visits() const { return visits_; }
  /// When (unscaled game seconds) the count of scenes visited first reached
  /// sceneCount; infinity while it has not.
  double everySceneSeenAt(std::size_t sceneCount) const;
  std::uint64_t taps() const { return taps_; }
  std::uint64_t keys() const { return keys_; }
  std::uint64_t presses() const { return presses_; }
  std::uint64_t secondaryClicks() const { return secondaryClicks_; }
  std::uint64_t skilledVisits() const { return skilledVisits_; }

  /// The last scene changes and presses, "SECONDS enter SCENE" or
  /// "SECONDS press BUTTON" (game seconds, unscaled), oldest first.
  const std::deque<std::string>& lastEvents() const { return lastEvents_; }

  /// Buttons that would end the game; the run would stop there. Neither a
  /// tap nor Enter on the focus presses them.
  static bool neverPressed(const std::string& buttonName);

 private:
  void enterScene(engine::World& world);
  void learnFromSceneChange(const std::string& newScene);
  void actAtRandom(engine::World& world, const std::vector<ShownButton>& buttons);
  void explore(engine::World& world, const std::vector<ShownButton>& buttons);
  /// The first button on the shortest known way to a scene worth going to.
  std::optional<std::string> wayOn(const std::string& from);
  void press(engine::World& world, const ShownButton& button);
  void note(double now, const std::string& what);
  /// A finger down for a frame there; false when it would land on a button
  /// never pressed. Learns from it like from an aimed press when it lands on a control.
  bool tap(engine::World& world, glm::vec2 at);

  SoakRandom random_;
  std::string scene_;
  double sceneStartedAt_ = 0.0;
  double dwellUntil_ = 0.0;
  double nextExploreAt_ = 0.0;
  bool fingerDown_ = false;
  std::optional<engine::Key> keyHeld_;
  std::unique_ptr<LevelBot> skilled_;

  bool secondaryHeld_ = false;
  /// The presses in this scene, to learn where they lead.
  struct Press {
    std::string button;
    double at = 0.0;
  };
  std::vector<Press> pressesHere_;
  double nowAtChange_ = 0.0;

  std::map<std::string, int> visits_;
  /// When each scene was first entered, in order.
  std::vector<double> firstVisitTimes_;
  std::deque<std::string> lastEvents_;
  /// Buttons seen pressable in each scene, and those pressed there.
  std::map<std::string, std::set<std::string>> seen_;
  std::map<std::string, std::set<std::string>> tried_;
  /// Where a button has led: scene -> button -> scene.
  std::map<std::string, std::map<std::string, std::string>> leadsTo_;

  std::uint64_t taps_ = 0;
  std::uint64_t keys_ = 0;
  std::uint64_t presses_ = 0;
  std::uint64_t secondaryClicks_ = 0;
  std::uint64_t skilledVisits_ = 0;
};

}  // namespace app
