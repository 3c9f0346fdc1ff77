#pragma once

// The window backend: the only part of the program that talks to SDL.
// Nothing here names an SDL type, so the app includes it freely.

#include <atomic>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/module.h"

namespace engine {

class World;

struct WindowOptions {
  /// Window size in pixels at start; the window stays resizable.
  glm::ivec2 size{540, 960};
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Lift Siege";
  /// Frames to run before the run ends; 0: until the window closes or the game quits.
  std::uint64_t frames = 0;
  /// Empty: none. Otherwise frame `frames` (the first frame when frames is
  /// 0) is written here as a PNG once drawn, before it is shown, and the run ends.
  std::string screenshotFile;
  /// Seconds per frame in place of the measured step; 0 measures. A
  /// screenshot run wants one, so that its picture repeats.
  double fixedStep = 0.0;
  /// The step of each frame (1 is the first) in place of the fixed or the
  /// measured one: a replay takes the recorded steps. May be empty.
  std::function<double(std::uint64_t frame)> stepOf;
  /// False: the window's mouse, touch, keys, pads and size never reach the
  /// game (a replay feeds the recorded input and screen); closing the window
  /// still ends the run.
  bool windowInput = true;
  /// Longest measured step, seconds.
  double maxStep = 1.0 / 20.0;
  /// Build index of the main menu, where Escape held for escapeHoldSeconds quits.
  int mainMenuScene = 1;
  double escapeHoldSeconds = 1.0;
  /// Called when the window loses focus or is minimised; may be empty.
  std::function<void()> onBackground;
  /// Called before each frame is stepped, after the window's input of that
  /// frame (frames count from 1), with the step the frame will take (before
  /// time scale); a bot or an input script plays through it. Returning false
  /// ends the run before that frame is stepped (a script's quit). May be empty.
  std::function<bool(World&, std::uint64_t frame, double step)> beforeFrame;
  /// Draw into memory instead of a window: no video driver needed, window
  /// events never come, no sound. For tests and pictures of headless runs.
  bool offscreen = false;
  std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// The folder of the picture files (<name>.svg); empty: the build tree's copy.
  std::string picturesFolder;
};

/// Runs the world (its first scene already loaded) in an upright window
/// until the window closes, Escape is held on the main menu, the game
/// quits, stop turns true or the frames are done. Returns 0 then; 1 when
/// no window could be opened or the screenshot could not be written (the
/// reason goes to stderr).
int runWindowed(World& world, const WindowOptions& options, const std::atomic<bool>* stop = nullptr);

class SoundDevice;
class Haptics;
class Letterbox;
class PadFeed;
class TextCache;
class PictureLibrary;

/// The window, its drawing, sound, input (game pads too) and haptics, for runWindowed and
/// for tests that step frames themselves. One at a time per process.
class SdlPlatform : public FrameDrawer {
 public:
  explicit SdlPlatform(const WindowOptions& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// False when SDL, the window or its renderer did not open; error() says why.
  bool ready() const;
  const std::string& error() const;

  /// The loop of runWindowed; returns its exit code.
  int run(World& world, const std::atomic<bool>* stop = nullptr);
  /// One pass of that loop, for a host that calls back once a frame (a
  /// browser): the step it takes, the frame, a screenshot asked for. Empty
  /// while the run goes on, else its exit code.
  std::optional<int> runOneFrame(World& world, const std::atomic<bool>* stop = nullptr);
  /// One frame: the window's events, the world's step of dt seconds with
  /// its drawing, sounds and pulses, then the picture shown. Returns false
  /// once the run should end (window closed, Escape held on the main menu,
  /// the game quit).
  bool frame(World& world, double dt);
  /// The next drawn frame goes to this PNG file before it is shown.
  void screenshotNextFrame(std::string path);
  /// Whether the last asked-for screenshot was written; empty reason when it was.
  const std::string& screenshotError() const;
  std::uint64_t screenshotsWritten() const;

  /// The game's view of a new window size (offscreen: the surface's new size).
  void resize(glm::ivec2 windowSize);
  /// Tells the world the size of the picture it is drawn into, as every
  /// frame() does before its step; a program that steps the world itself
  /// calls it before each step, or the world lays out a screen of its own size.
  void showScreenTo(World& world);
  // The parts below exist only while ready().
  const Letterbox& letterbox() const;
  TextCache& texts();
  PictureLibrary& pictures();
  /// Lines of text made into textures so far (a line shown again makes none).
  std::uint64_t textTexturesMade() const;
  /// Pictures rasterised into textures so far (a size and colour drawn again makes none).
  std::uint64_t pictureRastersMade() const;
  SoundDevice& sound();
  Haptics& haptics();
  /// The game pads; nullptr when drawing offscreen.
  PadFeed* pads();

  void drawFrame(World& world) override;

 private:
  /// The exit code of a run that ended by itself.
  int endOfRun() const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
