#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"

namespace scenes {

/// The source volume of every screen's music outside the levels, which play
/// theirs at 0.1 and, from the first streak milestone, 0.2: between the two,
/// so that no screen sounds louder than another (the clips are all set to
/// one loudness, see assets/sounds/CLIPS.md).
inline constexpr float kScreenMusicVolume = 0.15f;

/// A screen's own music: a looping source on an object of that name that
/// starts with the scene.
void addScreenMusic(engine::World& world, const std::string& objectName, const std::string& clip);

/// For a screen without a sound component of its own: a source for its
/// button sounds, and a call that plays the clip on it once.
std::function<void()> addScreenClick(engine::World& world, const std::string& clip);

}  // namespace scenes
