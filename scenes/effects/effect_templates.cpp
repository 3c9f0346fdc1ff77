/*
 * Fills the template library with beams and particle bursts, each described by a few numbers and
 * built only when its template is run on an object. Two factories turn those numbers into a name
 * and a build function, and registration files the results under "Effects/" paths. Lookups go
 * through effectTemplate, which registers first, so callers need no set-up order.
 */
#include "scenes/effects/effect_templates.h"

#include <string>

#include "engine/core/world.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_effect.h"
#include "scenes/common/palette.h"

namespace scenes {

namespace {

// Stands for the whole set: if this path loads, registration is taken as done. It must stay among
// the paths added below, or every lookup would register everything again.
constexpr const char* kProbe = "Effects/Explosion";

// Beams live 2 s on screen (the cannon removes them), so they are drawn
// long enough to reach any enemy of the floor and fade on their own.
constexpr float kBeamLength = 5.5f;

// Filled by position in the calls below, and most fields are floats, so reordering them would
// still compile but mix up the values.
struct Burst {
  glm::vec4 color;
  int count;
  float speed;
  float size;
  float lifetime;
  float gravity = 0.0f;
  float spread = 360.0f;
};

engine::Template burstTemplate(std::string name, const Burst& burst) {
  // The burst is captured by copy because the function runs after registration, when the temporary
  // passed in is gone.
  return {std::move(name), [burst](engine::World&, engine::Object& root) {
            engine::ParticleEffectDef def;
            def.startColor = burst.color;
            def.burstCount = burst.count;
            // The cap equals the burst, leaving room for exactly the particles it emits at once.
            def.maxParticles = burst.count;
            def.startSpeed = burst.speed;
            def.startSize = burst.size;
            def.lifetime = burst.lifetime;
            def.duration = burst.lifetime;
            def.gravity = burst.gravity;
            def.spreadAngle = burst.spread;
            // Particles shrink to 0.3 of their start size: one of 0.4 ends at 0.12.
            def.endSizeScale = 0.3f;
            def.drawOrder.order = 20;
            root.addComponent<engine::ParticleEffect>(def);
          }};
}

engine::Template beamTemplate(std::string name, glm::vec4 color) {
  return {std::move(name), [color](engine::World&, engine::Object& root) {
            engine::LineRendererDef def;
            def.points = {{0, 0, 0}, {0, 0, kBeamLength}};  // along the muzzle's forward axis
            // Points are local to the object, so the beam follows the position and turn it is
            // given.
            def.useWorldSpace = false;
            def.startWidth = 0.16f;
            def.endWidth = 0.04f;
            def.startColor = color;
            // Same colour with zero alpha, so the beam thins out to nothing towards its far end
            // instead of stopping at a hard edge.
            def.endColor = {color.r, color.g, color.b, 0.0f};
            def.drawOrder.order = 19;
            root.addComponent<engine::LineRenderer>(def);
          }};
}

struct ColourEffects {
  const char* colour;
  glm::vec4 tint;
};

// Each row yields two templates: "Red" gives Effects/Beam/Red and Effects/Impact/Red. A new colour
// needs only a new row.
constexpr ColourEffects kColours[] = {
    {"Red", rgb(230, 40, 40)},     {"Green", rgb(60, 220, 80)}, {"Blue", rgb(60, 140, 255)},
    {"Purple", rgb(170, 60, 230)}, {"Gold", rgb(250, 210, 40)},
};

}  // namespace

void registerEffectTemplates(engine::TemplateLibrary& library) {
  if (library.load(kProbe)) return;
  for (const ColourEffects& c : kColours) {
    library.add(std::string("Effects/Beam/") + c.colour, beamTemplate(std::string("Beam") + c.colour, c.tint));
    library.add(std::string("Effects/Impact/") + c.colour,
                burstTemplate(std::string("Impact") + c.colour, {c.tint, 24, 3.0f, 0.18f, 0.6f, 2.0f}));
  }
  library.add("Effects/ImpactOther", burstTemplate("ImpactOther", {rgb(200, 190, 170), 14, 2.0f, 0.12f, 0.5f, 4.0f}));
  library.add(kProbe, burstTemplate("Explosion", {rgb(255, 150, 40), 40, 4.0f, 0.3f, 0.8f, 1.0f}));
  // Gravity is left out and stays 0, so the cloud spreads without falling or rising; negative
  // values elsewhere make a cloud rise.
  library.add("Effects/SonicBoom", burstTemplate("SonicBoom", {rgb(120, 220, 255), 60, 6.0f, 0.35f, 0.9f}));
  // The colours' specials: a second, slower cloud of their own tint.
  library.add("Effects/SkullExplosion_WhiteRed",
              burstTemplate("SkullExplosion_WhiteRed", {rgb(255, 230, 230), 30, 1.5f, 0.4f, 1.2f, -1.0f}));
  library.add("Effects/Virus_GreenDeath",
              burstTemplate("Virus_GreenDeath", {rgb(90, 255, 90), 30, 1.2f, 0.35f, 1.4f, -0.5f}));
  library.add("Effects/ElectricEffect_Blue",
              burstTemplate("ElectricEffect_Blue", {rgb(140, 200, 255), 36, 5.0f, 0.1f, 0.5f}));
  library.add("Effects/SkullEffect_Purple",
              burstTemplate("SkullEffect_Purple", {rgb(200, 110, 255), 30, 1.4f, 0.4f, 1.2f, -1.0f}));
  library.add("Effects/MagicHit_Golden", burstTemplate("MagicHit_Golden", {rgb(255, 235, 120), 40, 2.5f, 0.2f, 1.0f}));
  library.add("Effects/DarkVortex", burstTemplate("DarkVortex", {rgb(60, 30, 90), 40, 1.0f, 0.5f, 1.5f}));
  // A completed challenge: gold sparks that burst high and fall back.
  library.add("Effects/FireWorks", burstTemplate("FireWorks", {rgb(255, 220, 90), 50, 5.0f, 0.2f, 1.3f, 3.0f}));
  // The level begins: a cool cloud rising off the platform.
  library.add("Effects/PlatformAppearance",
              burstTemplate("PlatformAppearance", {rgb(140, 230, 255), 60, 2.5f, 0.3f, 1.2f, -1.5f}));
  library.add("Effects/cubeTest", burstTemplate("cubeTest", {rgb(255, 255, 255), 8, 1.0f, 0.3f, 1.0f}));
}

// Registering on every call is cheap, since after the first it ends at the probe. An unknown path
// gives null, so check the result before use.
const engine::Template* effectTemplate(engine::TemplateLibrary& library, std::string_view path) {
  registerEffectTemplates(library);
  return library.load(path);
}

}  // namespace scenes
