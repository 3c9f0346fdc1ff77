#pragma once

#include <memory>

#include "engine/core/module.h"
#include "engine/services/device_clock.h"
#include "engine/services/link_opener.h"
#include "engine/services/rewarded_video.h"
#include "engine/services/vibration.h"

namespace engine {

class World;

/// The device services components reach through the world: vibration, the
/// device clock, links, quitting and the rewarded video. Headless stand-ins
/// are the default (a counting vibrator, a FakeClock, a link opener that only
/// records, the video stand-in in Ready mode); the app installs real
/// backends with the setters.
///
/// Each frame, right after the input snapshot (step 1), video results are
/// delivered and ended link openers are collected.
class Services : public Module {
 public:
  /// The world's services, added on first use.
  static Services& of(World& world);
  explicit Services(World& world);

  Vibration& vibration() { return vibration_; }
  const DeviceClock& clock() const { return *clock_; }
  /// nullptr (keeps the current clock) is ignored.
  void setClock(std::unique_ptr<DeviceClock> clock);
  /// The headless clock; nullptr once another clock is installed.
  FakeClock* fakeClock() { return fakeClock_; }
  LinkOpener& links() { return links_; }
  RewardedVideo& rewardedVideo() { return video_; }
  /// Ends the program after this frame (World::requestQuit).
  void quit();

  void onInput(World& world) override;

 private:
  World& world_;
  Vibration vibration_;
  std::unique_ptr<DeviceClock> clock_;
  FakeClock* fakeClock_ = nullptr;  // clock_ while it is the fake one
  LinkOpener links_;
  RewardedVideo video_;
};

}  // namespace engine
