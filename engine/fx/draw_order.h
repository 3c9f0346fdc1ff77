#pragma once

namespace engine {

/// Where a world drawing goes in the stack: lower layers first, then lower
/// orders within a layer; equal keys fall back to depth (see FxSystem).
struct DrawOrder {
  int layer = 0;
  int order = 0;
};

}  // namespace engine
