/*
 * Frees a block once release() has dropped its last reference.
 */
#include "engine/core/life.h"

namespace engine {

void LifeBlock::destroy(LifeBlock* block) { delete block; }

}  // namespace engine
