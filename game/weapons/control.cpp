#include "game/weapons/control.h"

#include "engine/core/input.h"

namespace game {

void Control::mode(CameraMode::Mode newMode) {
  if (newMode == mode_) return;
  mode_ = newMode;
  onModeChangeEvent.invoke(newMode);
}

void Control::onUpdate() {
  const engine::Input& keys = input();
  // Several keys held in one frame give several changes, in this order.
  if (keys.key(engine::Key::Escape)) mode(CameraMode::Mode::main);
  if (keys.key(engine::Key::Space)) mode(CameraMode::Mode::orbit);
  for (int digit = 1; digit <= 9; ++digit) {
    const auto key = static_cast<engine::Key>(static_cast<int>(engine::Key::Digit0) + digit);
    if (keys.key(key)) mode(static_cast<CameraMode::Mode>(digit));
  }
}

}  // namespace game
