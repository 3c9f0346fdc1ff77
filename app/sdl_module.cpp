// The SDL backend behind the app's window interface: the entry point of the
// module liftsiege-sdl.so, and of the linked backend.

#include "app/window_backend.h"

namespace app {

namespace {

class SdlBackend final : public WindowBackend {
 public:
  explicit SdlBackend(const engine::WindowOptions& options) : platform_(options) {}

  bool ready() const override { return platform_.ready(); }
  const std::string& error() const override { return platform_.error(); }
  int run(engine::World& world, const std::atomic<bool>* stop) override { return platform_.run(world, stop); }
  engine::FrameDrawer& drawer() override { return platform_; }

 private:
  engine::SdlPlatform platform_;
};

}  // namespace

}  // namespace app

extern "C" app::WindowBackend* liftsiege_open_window_backend(const engine::WindowOptions* options) {
  return new app::SdlBackend(*options);
}
