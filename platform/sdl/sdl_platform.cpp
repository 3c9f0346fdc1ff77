#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/haptics.h"
#include "platform/sdl/input_feed.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/pad_feed.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_library.h"
#include "platform/sdl/scene_drawing.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sound_device.h"
#include "platform/sdl/sound_playback.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_drawing.h"
#include "platform/sdl/video_card.h"
#include "platform/sdl/video_drivers.h"

namespace engine {

namespace {
// The format of a window's own framebuffer: drawing offscreen in it gives
// the very pixels a window would show.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_RGB888;
// Without vsync (software drawing, a dummy driver) the loop would spin: it
// waits for the rest of this much per frame instead.
constexpr double kUnsyncedFrameSeconds = 1.0 / 60.0;
// A shot's pulse on a pad's motors: short and firm, like the phone's buzz.
constexpr float kPadRumbleSeconds = 0.04f;
constexpr float kPadRumbleStrength = 0.75f;
}  // namespace

struct SdlPlatform::Impl {
  explicit Impl(const WindowOptions& o) : options(o), clock(o.maxStep, 1.0 / 60.0), escape(o.escapeHoldSeconds) {}
  ~Impl();

  bool open();
  /// The drawing passes over the current renderer (again after a new one).
  void makeDrawing();
  void refreshLetterbox(World* world);
  void bind(World& world);
  void pumpEvents(World& world);
  bool cardTakes(const SDL_Event& event, RewardedVideo& video);
  void releaseAll(Input& input);
  void goneToBackground();
  void draw(World& world);

  WindowOptions options;
  std::string error;
  bool sdlStarted = false;
  bool imageStarted = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen only
  SDL_Renderer* renderer = nullptr;
  // Read back from the renderer, not taken from the options; when it is false and no fixed step is
  // set, run() paces the loop itself.
  bool vsynced = false;

  std::optional<Painter> painter;
  std::unique_ptr<PictureLibrary> pictures;
  std::unique_ptr<TextCache> texts;
  // kept from frame to frame, so their scratch meshes keep their room
  std::optional<DrawContext> context;
  std::optional<SceneDrawing> scene;
  std::optional<UiDrawing> ui;
  std::unique_ptr<SoundDevice> sound;
  std::unique_ptr<SoundPlayback> playback;
  // shared with the vibration hook, which may outlive the platform
  std::shared_ptr<Haptics> haptics;
  // game pads, windows only (a drawing in memory takes no input); shared
  // with the vibration hook like the haptics
  std::shared_ptr<PadFeed> pads;
  VideoCard card;
  // The card's state at the previous pump, so that pumpEvents() can spot the moment it appears.
  bool cardWasShowing = false;
  // The world whose vibration hook is installed, compared by address so that bind() can run every
  // frame and install it once.
  World* bound = nullptr;
  InputFeed feed;
  Letterbox letterbox;
  FrameClock clock;
  EscapeHold escape;

  bool quit = false;
  bool inBackground = false;
  std::uint64_t framesStepped = 0;
  /// Frames the run loop has gone through (runOneFrame).
  std::uint64_t framesRun = 0;
  // Empty when no picture is asked for; draw() clears it after one try, written or not.
  std::string pendingScreenshot;
  std::string screenshotError;
  std::uint64_t screenshotsWritten = 0;
};

SdlPlatform::Impl::~Impl() {
  // the sound and the text textures go before the renderer and SDL itself
  playback.reset();
  sound.reset();
  haptics.reset();
  pads.reset();
  ui.reset();
  scene.reset();
  context.reset();
  texts.reset();
  pictures.reset();
  painter.reset();
  // The renderer draws into the surface or the window, so it is destroyed before either.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  if (imageStarted) IMG_Quit();
  if (sdlStarted) SDL_Quit();
}

bool SdlPlatform::Impl::open() {
  // one click must not come twice: a finger is not also a mouse, nor the reverse
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const Uint32 systems = options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // Without a display SDL would fall back on its offscreen driver, and the
  // game would run on unseen: a window run takes a driver that shows one,
  // unless SDL_VIDEODRIVER asks for another.
  const std::string drivers = options.offscreen ? std::string() : windowVideoDrivers();
  if (!drivers.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
  const bool started = SDL_Init(systems) == 0;
  const std::string why = drivers.empty() ? std::string(SDL_GetError()) : "no display found (tried " + drivers + ")";
  if (!drivers.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    error = "cannot open a window: " + why + " (without a display, set SDL_VIDEODRIVER=dummy or run with --headless)";
    return false;
  }
  sdlStarted = true;
  imageStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  const glm::ivec2 size = glm::max(options.size, glm::ivec2(1));
  if (options.offscreen) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, kSurfaceFormat);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (window) {
      renderer = SDL_CreateRenderer(window, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) vsynced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  makeDrawing();
  sound = std::make_unique<SoundDevice>(!options.offscreen);
  playback = std::make_unique<SoundPlayback>(*sound);
  haptics = std::make_shared<Haptics>();
  if (!options.offscreen) pads = std::make_shared<PadFeed>();
  refreshLetterbox(nullptr);
  return true;
}

void SdlPlatform::Impl::makeDrawing() {
  ui.reset();
  scene.reset();
  context.reset();
  texts.reset();
  pictures.reset();
  // opaque pictures and fills are kept in the format the renderer draws into
  const Uint32 drawnFormat = surface ? surface->format->format : SDL_GetWindowPixelFormat(window);
  painter.emplace(renderer, drawnFormat == SDL_PIXELFORMAT_UNKNOWN ? 0 : drawnFormat);
  texts = std::make_unique<TextCache>(renderer, FontFiles{options.regularFont, options.boldFont});
  pictures = std::make_unique<PictureLibrary>(
      renderer, options.picturesFolder.empty() ? std::string(LIFTSIEGE_PICTURES_DIR) : options.picturesFolder,
      drawnFormat == SDL_PIXELFORMAT_UNKNOWN ? 0 : drawnFormat);
  context.emplace(DrawContext{*painter, *pictures, *texts, letterbox, nullptr});
  scene.emplace(*context);
  ui.emplace(*context);
}

// Measures the output in pixels and the window in points, and gives the feed their ratio: 1080
// pixels over 540 points make 2. Offscreen the two are equal. The points are raised to at least 1,
// so a window reported as zero wide causes no division by zero.
void SdlPlatform::Impl::refreshLetterbox(World* world) {
  glm::ivec2 pixels(1), points(1);
  SDL_GetRendererOutputSize(renderer, &pixels.x, &pixels.y);
  if (window)
    SDL_GetWindowSize(window, &points.x, &points.y);
  else
    points = pixels;
  // every frame: a window moved to a screen of another density keeps its size in points
  letterbox = Letterbox(pixels);
  feed.setLetterbox(letterbox, glm::vec2(letterbox.windowSize()) / glm::vec2(glm::max(points, glm::ivec2(1))));
  // a replay keeps the recorded screen, whatever this window's size
  if (world && options.windowInput) world->input().setScreenSize(letterbox.pictureSize());
}

// Losing focus and being minimised may both be reported for one departure; the inBackground latch
// lets the callback run once, until a return to the foreground clears it.
void SdlPlatform::Impl::goneToBackground() {
  if (inBackground) return;
  inBackground = true;
  if (options.onBackground) options.onBackground();
}

// Called from both frame() and draw(), since drawFrame() can be used on its own. The logs are set
// before the early return because an offscreen resize() replaces the TextCache while the world
// stays the same.
void SdlPlatform::Impl::bind(World& world) {
  sound->setLog(&world.log());
  texts->setLog(&world.log());
  if (bound == &world) return;
  bound = &world;
  // The hook holds weak pointers only, so a pulse after the platform is gone does nothing.
  // Offscreen there are no pads, and their weak pointer simply never locks.
  Services::of(world).vibration().setBackend(
      [weak = std::weak_ptr<Haptics>(haptics), weakPads = std::weak_ptr<PadFeed>(pads)] {
        if (auto felt = weak.lock()) felt->pulse();
        if (auto held = weakPads.lock()) held->rumble(kPadRumbleSeconds, kPadRumbleStrength);
      });
  // Asked for before the world is stepped, since afterFrame() drains the events only once the step
  // is over.
  AudioMixer::of(world).keepEvents(true);
}

// Returns true when the showing card has used up the event, which then reaches neither the pads
// nor the feed. Presses and releases go to the card, while motion, keys and pad input are
// swallowed. Quit and window events give false, so pumpEvents() still handles them.
bool SdlPlatform::Impl::cardTakes(const SDL_Event& event, RewardedVideo& video) {
  if (!video.showing()) return false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A mouse event that SDL made from a touch is not passed to the card, which would count the
      // tap twice, but it is still taken from the game.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        const glm::vec2 pixel = feed.mousePixel(event.button.x, event.button.y);
        card.pointer(letterbox, pixel, event.type == SDL_MOUSEBUTTONDOWN, video);
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        // Finger positions are fractions of the window, so they scale by its pixels: 0.5 across
        // 1080 pixels is 540. Mouse positions go through the feed's conversion instead.
        const glm::vec2 pixel = glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(letterbox.windowSize());
        card.pointer(letterbox, pixel, event.type == SDL_FINGERDOWN, video);
      }
      return true;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;
  }
}

// Empties SDL's queue once per frame. The order decides who gets an event: the video card, then
// the platform's own cases, then the pads, and last the feed. With windowInput off, none of card,
// pads and feed is offered events, but closing and focus changes still work.
void SdlPlatform::Impl::pumpEvents(World& world) {
  RewardedVideo& video = Services::of(world).rewardedVideo();
  // the card covers the game: what was held under it lets go
  if (video.showing() && !cardWasShowing) releaseAll(world.input());
  cardWasShowing = video.showing();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (options.windowInput && cardTakes(event, video)) continue;
    switch (event.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        goneToBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        inBackground = false;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          // not HIDDEN: X11 sends one while it first maps the window
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // A key let go while another window has the focus may never be reported here, so it
            // would stay held without this.
            releaseAll(world.input());
            goneToBackground();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            inBackground = false;
            break;
          default:
            break;
        }
        break;
      default:
        if (!options.windowInput) break;
        if (pads && pads->handle(event, world.input())) break;
        feed.handle(event, world.input());
        break;
    }
  }
}

void SdlPlatform::Impl::releaseAll(Input& input) {
  feed.releaseAll(input);
  if (pads) pads->releaseAll(input);
}

// Paints from back to front: the bars without a clip, the scene clipped to its own area, then the
// UI and the video card clipped to the whole picture. The caches end their frame only after the
// last draw. A pending screenshot is read at the very end but before frame() presents, because the
// renderer's buffer is undefined once presented.
void SdlPlatform::Impl::draw(World& world) {
  bind(world);
  SDL_RenderSetClipRect(renderer, nullptr);
  context->letterbox = letterbox;
  context->log = &world.log();
  const SDL_Rect area = context->pictureArea();
  // Only the bars beside the picture are cleared: every pixel of the picture
  // is drawn over each frame (the scene's background, the opaque bands over
  // what is left of it), so clearing it too would fill it twice.
  const glm::ivec2 window = letterbox.windowSize();
  // Top, bottom, left, right. A 540 by 960 picture at x 230 in a 1000 by 960 window gives empty
  // top and bottom bars, skipped below, and two side bars 230 wide, the right one starting at 770.
  const SDL_Rect bars[4] = {{0, 0, window.x, area.y},
                            {0, area.y + area.h, window.x, window.y - area.y - area.h},
                            {0, area.y, area.x, area.h},
                            {area.x + area.w, area.y, window.x - area.x - area.w, area.h}};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  context->openArea = ui->openArea(world);
  const SDL_Rect sceneArea = context->sceneArea();
  SDL_RenderSetClipRect(renderer, &sceneArea);
  scene->draw(world);
  SDL_RenderSetClipRect(renderer, &area);
  ui->draw(world);
  card.draw(*context, Services::of(world).rewardedVideo());
  SDL_RenderSetClipRect(renderer, nullptr);
  texts->endFrame();
  pictures->endFrame();
  if (!pendingScreenshot.empty()) {
    // run() recognises a failed screenshot by a non-empty error, so an old reason is cleared first
    // and a failure without a reason is given one.
    screenshotError.clear();
    if (saveScreenshot(renderer, pendingScreenshot, screenshotError))
      ++screenshotsWritten;
    else if (screenshotError.empty())
      screenshotError = "cannot write " + pendingScreenshot;
    pendingScreenshot.clear();
  }
}

// ----- SdlPlatform -----

SdlPlatform::SdlPlatform(const WindowOptions& options) : impl_(std::make_unique<Impl>(options)) {
  if (!impl_->open()) {
    // keep the reason, drop whatever did open
    std::string why = impl_->error;
    // The fresh Impl is never opened, so its renderer stays null, ready() is false and its
    // destructor has nothing to close.
    impl_ = std::make_unique<Impl>(options);
    impl_->error = why.empty() ? "cannot open a window" : why;
  }
}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::ready() const { return impl_->renderer != nullptr; }
const std::string& SdlPlatform::error() const { return impl_->error; }
const Letterbox& SdlPlatform::letterbox() const { return impl_->letterbox; }
TextCache& SdlPlatform::texts() { return *impl_->texts; }
PictureLibrary& SdlPlatform::pictures() { return *impl_->pictures; }
// Gives 0 after a failed open, where the references above would have nothing to refer to.
std::uint64_t SdlPlatform::textTexturesMade() const { return impl_->texts ? impl_->texts->texturesMade() : 0; }
std::uint64_t SdlPlatform::pictureRastersMade() const { return impl_->pictures ? impl_->pictures->rastersMade() : 0; }
SoundDevice& SdlPlatform::sound() { return *impl_->sound; }
Haptics& SdlPlatform::haptics() { return *impl_->haptics; }
PadFeed* SdlPlatform::pads() { return impl_->pads.get(); }
// Only stores the path: the next draw() writes the file, and a second call before then replaces
// the first path.
void SdlPlatform::screenshotNextFrame(std::string path) { impl_->pendingScreenshot = std::move(path); }
const std::string& SdlPlatform::screenshotError() const { return impl_->screenshotError; }
std::uint64_t SdlPlatform::screenshotsWritten() const { return impl_->screenshotsWritten; }

void SdlPlatform::resize(glm::ivec2 windowSize) {
  Impl& impl = *impl_;
  if (!ready()) return;
  windowSize = glm::max(windowSize, glm::ivec2(1));
  if (impl.window) {
    SDL_SetWindowSize(impl.window, windowSize.x, windowSize.y);
  } else {
    // a software renderer draws into its surface: a new size takes a new pair
    impl.ui.reset();
    impl.scene.reset();
    impl.context.reset();
    impl.texts.reset();
    impl.pictures.reset();
    // The renderer goes before the surface it draws into, and after the caches whose textures
    // belong to it.
    SDL_DestroyRenderer(impl.renderer);
    SDL_FreeSurface(impl.surface);
    impl.surface = SDL_CreateRGBSurfaceWithFormat(0, windowSize.x, windowSize.y, 32, kSurfaceFormat);
    impl.renderer = impl.surface ? SDL_CreateSoftwareRenderer(impl.surface) : nullptr;
    // The null renderer makes ready() false, so later calls of frame() and drawFrame() do nothing
    // and run() returns 1.
    if (!impl.renderer) {
      impl.error = std::string("cannot resize the drawing surface: ") + SDL_GetError();
      return;
    }
    impl.makeDrawing();
  }
  impl.refreshLetterbox(nullptr);
}

void SdlPlatform::showScreenTo(World& world) {
  if (ready()) impl_->refreshLetterbox(&world);
}

void SdlPlatform::drawFrame(World& world) {
  if (ready()) impl_->draw(world);
}

// Events come before the step so that the world acts on them in this same frame, and the letterbox
// is refreshed after them so that a resize counts at once. Sound follows the step, in which voices
// start and stop. Presenting comes last, when the drawing is complete.
bool SdlPlatform::frame(World& world, double dt) {
  Impl& impl = *impl_;
  if (!ready()) return false;
  impl.bind(world);
  impl.pumpEvents(world);
  impl.refreshLetterbox(&world);
  // Escape only sets the flag: this frame is normally still stepped and shown, and the return
  // value then ends the run.
  if (impl.escape.update(impl.feed.held(Key::Escape), world.sceneBuildIndex() == impl.options.mainMenuScene, dt))
    impl.quit = true;
  // The frame number moves on only when a beforeFrame is set. Its refusal returns before the step,
  // so nothing is drawn, heard or presented for that frame.
  if (impl.options.beforeFrame && !impl.options.beforeFrame(world, ++impl.framesStepped, dt)) {
    impl.quit = true;
    return false;
  }
  world.step(static_cast<float>(dt), this);
  impl.playback->afterFrame(AudioMixer::of(world));
  SDL_RenderPresent(impl.renderer);
  return !impl.quit && !world.quitRequested();
}

std::optional<int> SdlPlatform::runOneFrame(World& world, const std::atomic<bool>* stop) {
  Impl& impl = *impl_;
  if (!ready()) {
    std::fprintf(stderr, "liftsiege: %s\n", impl.error.c_str());
    return 1;
  }
  const WindowOptions& options = impl.options;
  if (stop && stop->load()) return endOfRun();
  // a frame that is making many costly pictures ends soon after a signal
  if (impl.pictures) impl.pictures->setStopFlag(stop);
  const std::uint64_t startedAt = SDL_GetPerformanceCounter();
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t done = impl.framesRun;
  const double dt = options.stepOf            ? options.stepOf(done + 1)
                    : options.fixedStep > 0.0 ? options.fixedStep
                                              : impl.clock.step(startedAt, frequency);
  const bool last = options.frames > 0 && done + 1 >= options.frames;
  const bool shoot = !options.screenshotFile.empty() && (last || options.frames == 0);
  if (shoot) screenshotNextFrame(options.screenshotFile);
  const std::uint64_t shotsBefore = impl.screenshotsWritten;
  const bool goOn = frame(world, dt);
  ++impl.framesRun;
  if (shoot && impl.screenshotsWritten > shotsBefore) return 0;
  if (shoot && !impl.screenshotError.empty()) {
    std::fprintf(stderr, "liftsiege: screenshot: %s\n", impl.screenshotError.c_str());
    return 1;
  }
  if (!goOn || last) return endOfRun();
  return std::nullopt;
}

int SdlPlatform::endOfRun() const {
  const WindowOptions& options = impl_->options;
  // the game, a script or a signal ended the run before the asked-for frame
  if (!options.screenshotFile.empty()) {
    std::fprintf(stderr, "liftsiege: screenshot: the run ended before frame %llu was drawn; no picture written\n",
                 static_cast<unsigned long long>(std::max<std::uint64_t>(options.frames, 1)));
    return 1;
  }
  return 0;
}

int SdlPlatform::run(World& world, const std::atomic<bool>* stop) {
  Impl& impl = *impl_;
  const bool paced = impl.options.fixedStep <= 0.0 && !impl.vsynced;
  for (;;) {
    const std::uint64_t startedAt = SDL_GetPerformanceCounter();
    if (std::optional<int> exitCode = runOneFrame(world, stop)) return *exitCode;
    if (paced) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - startedAt) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
      if (spent < kUnsyncedFrameSeconds) SDL_Delay(static_cast<Uint32>((kUnsyncedFrameSeconds - spent) * 1000.0));
    }
  }
}

// The platform lives only for this call, so window, sound and SDL are closed by the time it
// returns; run() reports a failed opening.
int runWindowed(World& world, const WindowOptions& options, const std::atomic<bool>* stop) {
  SdlPlatform platform(options);
  return platform.run(world, stop);
}

}  // namespace engine
