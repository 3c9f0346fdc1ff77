#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

/// A colour from 0xRRGGBB and an alpha.
inline glm::vec4 rgb(std::uint32_t hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}
inline glm::vec4 grey(float level, float alpha = 1.0f) { return {level, level, level, alpha}; }

}  // namespace engine
