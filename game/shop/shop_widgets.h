#pragma once

#include <string>
#include <utility>

#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace game::shop_widgets {

// The shops' scene references are set by the scene builders and may be
// empty, or gone with their scene while the shop itself lives on.

inline void show(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* target = text.get()) target->setText(std::move(value));
}

template <typename T>
void setShown(const engine::Ref<T>& widget, bool shown) {
  if (T* target = widget.get()) target->object().setActive(shown);
}

inline void setShown(const engine::Ref<engine::Object>& object, bool shown) {
  if (engine::Object* target = object.get()) target->setActive(shown);
}

/// Bit `index` of an availability mask; an index outside the mask owns nothing.
inline bool hasBit(int mask, int index) {
  return index >= 0 && index < 32 && (static_cast<unsigned>(mask) >> index & 1u) != 0;
}

/// The mask with bit `index` set; an index outside the mask leaves it as it is.
inline int withBit(int mask, int index) {
  if (index < 0 || index >= 32) return mask;
  return static_cast<int>(static_cast<unsigned>(mask) | 1u << index);
}

/// Makes `shop` the one live shop of its kind, riding along through scene
/// changes. The older one, kept alive from an earlier scene, is removed with
/// its object at the end of this frame, so purchases can only reach the newest.
template <typename Shop>
void registerNewest(engine::Ref<Shop>& instance, Shop& shop) {
  if (Shop* older = instance.get(); older && older != &shop) {
    if (&older->object() == &shop.object())
      shop.world().destroy(*older);
    else
      shop.world().destroy(older->object());
  }
  instance = shop.template refAs<Shop>();
  shop.world().keepAlive(shop.object());
}

}  // namespace game::shop_widgets
