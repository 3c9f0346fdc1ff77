#pragma once

namespace engine {

/// Two-dimensional gradient noise in [0, 1], smooth in both coordinates and
/// the same for the same arguments on every run.
float perlinNoise(float x, float y);

}  // namespace engine
