#include "platform/sdl/scene_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/shape_renderer.h"
#include "platform/sdl/fill_region.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_library.h"

namespace engine {

namespace {

bool outside(glm::vec2 lo, glm::vec2 hi, const SDL_Rect& area) {
  return hi.x < static_cast<float>(area.x) || hi.y < static_cast<float>(area.y) ||
         lo.x > static_cast<float>(area.x + area.w) || lo.y > static_cast<float>(area.y + area.h);
}

bool outside(const Mesh& mesh, const SDL_Rect& area) {
  if (mesh.empty()) return true;
  glm::vec2 lo(mesh.vertices()[0].position), hi(lo);
  for (const MeshVertex& v : mesh.vertices()) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return outside(lo, hi, area);
}

// the box (0, 0)-size as the affine places it
bool outside(const Affine& place, glm::vec2 size, const SDL_Rect& area) {
  const glm::vec2 corners[4] = {place.apply({0.0f, 0.0f}), place.apply({size.x, 0.0f}), place.apply(size),
                                place.apply({0.0f, size.y})};
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (glm::vec2 c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return outside(lo, hi, area);
}

float sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// A box turned less than this (a camera shake's sway) is drawn upright
// about its own centre: the software renderer copies an upright picture,
// but must draw a turned one triangle by triangle, many times slower. The
// sway still moves every box along its arc.
constexpr float kUprightWithin = 0.05f;  // tan of about 3 degrees

Affine nearlyUpright(const Affine& place, glm::vec2 size) {
  const glm::vec2 x = place.xAxis, y = place.yAxis;
  if (std::abs(x.y) > kUprightWithin * std::abs(x.x) || std::abs(y.x) > kUprightWithin * std::abs(y.y)) return place;
  const glm::vec2 centre = place.apply(size * 0.5f);
  const glm::vec2 uprightX(sign(x.x) * glm::length(x), 0.0f), uprightY(0.0f, sign(y.y) * glm::length(y));
  return {centre - uprightX * (0.5f * size.x) - uprightY * (0.5f * size.y), uprightX, uprightY};
}

// Particles smaller than this radius in pixels are square: too small to show their roundness.
constexpr float kSmallestRoundParticle = 2.0f;
// the picture of a round particle, tinted by the particle's colour
constexpr std::string_view kParticleDot = "circle";

}  // namespace

glm::vec2 SceneDrawing::toWindow(const Camera& camera, const glm::vec3& scenePoint) const {
  return context_.letterbox.toWindow(camera.worldToScreen(scenePoint));
}

float SceneDrawing::pixelsPerUnit(const Camera& camera) const {
  return camera.size() > 0.0f ? static_cast<float>(context_.letterbox.pictureSize().y) / (2.0f * camera.size()) : 0.0f;
}

void SceneDrawing::draw(World& world) {
  const SDL_Rect area = context_.sceneArea();
  if (area.w <= 0 || area.h <= 0) return;
  Camera* camera = Camera::main(world);
  if (!camera) {
    context_.painter.fill(area, {0.0f, 0.0f, 0.0f, 1.0f});
    return;
  }
  glm::vec4 background = camera->background();
  background.a = 1.0f;
  context_.painter.fill(area, background);
  forEachDrawable(world, [&](const Drawable& drawable) {
    switch (drawable.kind) {
      case Drawable::Kind::Shape:
        shape(*drawable.shape, *camera);
        break;
      case Drawable::Kind::Line:
        line(*drawable.line, *camera);
        break;
      case Drawable::Kind::Particles:
        particles(*drawable.particles, *camera);
        break;
    }
  });
}

void SceneDrawing::shape(const ShapeRenderer& shape, const Camera& camera) {
  if (!shape.isDrawn() || shape.color().a <= 0.0f) return;
  const glm::vec2 size = shape.worldSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;

  // the box is centred on the object and turns with it, unless it faces the
  // camera; a negative scale mirrors it
  const Transform& t = shape.transform();
  const glm::vec3 scale = t.lossyScale();
  const glm::quat rotation = shape.facesCamera() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
  const glm::vec3 right = rotation * glm::vec3(sign(scale.x), 0.0f, 0.0f);
  const glm::vec3 up = rotation * glm::vec3(0.0f, sign(scale.y), 0.0f);
  const glm::vec3 corner = t.position() - right * (0.5f * size.x) - up * (0.5f * size.y);
  const glm::vec2 origin = toWindow(camera, corner);
  const Affine toWindowSpace =
      nearlyUpright({origin, toWindow(camera, corner + right) - origin, toWindow(camera, corner + up) - origin}, size);
  // off-screen boxes (the floors above the view) are not even built
  if (outside(toWindowSpace, size, context_.sceneArea())) return;

  mesh_.clear();
  const glm::vec4& color = shape.color();
  SDL_Texture* texture = nullptr;
  if (!shape.picture().empty()) {
    texture = context_.pictures.draw(shape.picture(), pictureBox(toWindowSpace, size), color, mesh_, context_.log);
  } else {
    switch (shape.shape()) {
      case Shape::Rectangle:
        mesh_.rect({0.0f, 0.0f}, size, color);
        break;
      case Shape::RoundedRectangle: {
        const glm::vec3 magnitude = glm::abs(scale);
        mesh_.roundedRect({0.0f, 0.0f}, size, shape.cornerRadius() * std::min(magnitude.x, magnitude.y), color);
        break;
      }
      case Shape::Circle:
        mesh_.ellipse(size * 0.5f, size * 0.5f, color, 40);
        break;
      case Shape::Triangle:
        mesh_.triangle({0.0f, 0.0f}, {size.x, 0.0f}, {size.x * 0.5f, size.y}, color);
        break;
    }
  }
  // a turned picture (the launcher) is copied upright from the turn made of it
  const bool turned = std::abs(toWindowSpace.xAxis.y) > 0.0f || std::abs(toWindowSpace.yAxis.x) > 0.0f;
  if (texture && turned && shape.fillAmount() >= 1.0f) {
    SDL_Rect at{};
    if (SDL_Texture* upright = context_.pictures.turned(texture, mesh_, toWindowSpace, at)) {
      context_.painter.draw(
          upright,
          {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w), static_cast<float>(at.h)},
          glm::vec4(1.0f));
      return;
    }
  }
  applyFillInto(mesh_, {FillMethod::Horizontal, FillOrigin::Left, true, shape.fillAmount()}, size, filled_);
  filled_.transform(toWindowSpace);
  context_.painter.draw(filled_, texture);
}

PictureBox SceneDrawing::pictureBox(const Affine& place, glm::vec2 size) const {
  PictureBox box{.size = size,
                 .pixelsPerUnit = {glm::length(place.xAxis), glm::length(place.yAxis)},
                 .patternScale = context_.patternScale()};
  // the window's picture area back in box units: what of a tall wall can show
  const float det = place.xAxis.x * place.yAxis.y - place.xAxis.y * place.yAxis.x;
  if (std::abs(det) > 1e-9f) {
    const SDL_Rect area = context_.sceneArea();
    const glm::vec2 lo(static_cast<float>(area.x), static_cast<float>(area.y));
    const glm::vec2 hi = lo + glm::vec2(static_cast<float>(area.w), static_cast<float>(area.h));
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, {lo.x, hi.y}, hi};
    box.visibleMin = glm::vec2(std::numeric_limits<float>::max());
    box.visibleMax = glm::vec2(std::numeric_limits<float>::lowest());
    for (glm::vec2 corner : corners) {
      const glm::vec2 d = corner - place.origin;
      const glm::vec2 local((d.x * place.yAxis.y - d.y * place.yAxis.x) / det,
                            (place.xAxis.x * d.y - place.xAxis.y * d.x) / det);
      box.visibleMin = glm::min(box.visibleMin, local);
      box.visibleMax = glm::max(box.visibleMax, local);
    }
  }
  return box;
}

void SceneDrawing::line(const LineRenderer& line, const Camera& camera) {
  if (!line.isDrawn()) return;
  const std::size_t count = line.pointCount();
  const float ppu = pixelsPerUnit(camera);
  if (count == 2) {
    band({toWindow(camera, line.worldPoint(0)), toWindow(camera, line.worldPoint(1)), line.widthAt(0.0f) * ppu,
          line.widthAt(1.0f) * ppu, line.colorAt(0.0f), line.colorAt(1.0f)});
    return;
  }
  mesh_.clear();
  auto fraction = [count](std::size_t i) { return static_cast<float>(i) / static_cast<float>(count - 1); };
  glm::vec2 previous = toWindow(camera, line.worldPoint(0));
  for (std::size_t i = 1; i < count; ++i) {
    const glm::vec2 next = toWindow(camera, line.worldPoint(i));
    const float w0 = line.widthAt(fraction(i - 1)) * ppu, w1 = line.widthAt(fraction(i)) * ppu;
    const glm::vec4 c0 = line.colorAt(fraction(i - 1)), c1 = line.colorAt(fraction(i));
    const glm::vec2 along = next - previous;
    const float length = glm::length(along);
    if (length > 0.0f) {
      const glm::vec2 side = glm::vec2(-along.y, along.x) / length * 0.5f;
      mesh_.triangle({previous + side * w0, c0}, {previous - side * w0, c0}, {next - side * w1, c1});
      mesh_.triangle({previous + side * w0, c0}, {next - side * w1, c1}, {next + side * w1, c1});
    }
    // round joints, so a bent line has no notches
    if (i + 1 < count && w1 > 2.0f) mesh_.circle(next, 0.5f * w1, c1, 12);
    previous = next;
  }
  if (!outside(mesh_, context_.sceneArea())) context_.painter.draw(mesh_);
}

// A straight line (a beam) goes as runs of pixels a colour step at a time:
// SDL's software renderer blends a see-through triangle through a surface
// the size of the triangle's whole box, made anew each time.
void SceneDrawing::band(const Band& band) {
  runs_.clear();
  bandRuns(band, context_.sceneArea(), runs_);
  for (std::size_t first = 0; first < runs_.size();) {
    std::size_t end = first;
    boxes_.clear();
    for (; end < runs_.size() && runs_[end].step == runs_[first].step; ++end) boxes_.push_back(runs_[end].pixels);
    context_.painter.fillBoxes(boxes_, bandColour(band, runs_[first].step));
    first = end;
  }
}

void SceneDrawing::particles(const ParticleEffect& effect, const Camera& camera) {
  if (!effect.isActiveAndEnabled()) return;
  const float ppu = pixelsPerUnit(camera);
  const SDL_Rect area = context_.sceneArea();
  for (const Particle& particle : effect.particles()) {
    const float radius = 0.5f * particle.size * ppu;
    if (radius <= 0.0f || particle.color.a <= 0.0f) continue;
    const glm::vec2 at = toWindow(camera, particle.position);
    if (outside(at - glm::vec2(radius), at + glm::vec2(radius), area)) continue;
    if (radius < kSmallestRoundParticle) {
      context_.painter.fillBox(SDL_FRect{at.x - radius, at.y - radius, 2.0f * radius, 2.0f * radius}, particle.color);
      continue;
    }
    // a whole number of pixels across, the dot's own: SDL copies a picture
    // at its size with a tint much faster than it scales one or fills a
    // disc of triangles
    const int across = static_cast<int>(std::lround(2.0f * radius));
    const float side = static_cast<float>(across);
    const SDL_FRect box{at.x - 0.5f * side, at.y - 0.5f * side, side, side};
    SDL_Rect cell{};
    if (context_.painter.tintsSlowly()) {
      if (SDL_Texture* dot = context_.pictures.tinted(kParticleDot, {across, across}, toSdlColor(particle.color), cell,
                                                      context_.log)) {
        context_.painter.copyPart(dot, cell, box);
        continue;
      }
    }
    if (SDL_Texture* dot = context_.pictures.white(kParticleDot, {across, across}, context_.log)) {
      context_.painter.draw(dot, box, particle.color);
    } else {
      mesh_.clear();
      mesh_.circle(at, radius, particle.color, radius < 8.0f ? 8 : 16);
      context_.painter.draw(mesh_);
    }
  }
}

}  // namespace engine
