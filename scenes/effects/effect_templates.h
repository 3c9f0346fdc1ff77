#pragma once

#include <string_view>

#include "engine/core/template_library.h"

namespace scenes {

/// Adds the effect templates (beams, impacts, explosions, colour specials)
/// to the library, once; later calls find them there and do nothing.
void registerEffectTemplates(engine::TemplateLibrary& library);

/// The template at a path of the effect library; registers the library first if needed.
const engine::Template* effectTemplate(engine::TemplateLibrary& library, std::string_view path);

}  // namespace scenes
