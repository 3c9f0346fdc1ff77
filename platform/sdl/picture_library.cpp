#include "platform/sdl/picture_library.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/sdl/pen.h"
#include "platform/sdl/pictures.h"

namespace engine {

PictureLibrary::PictureLibrary() {
  entries_ = {
      {"arrow_left", pictures::arrowLeft, true},
      {"arrow_right", pictures::arrowRight, true},
      {"beam", pictures::beam, false},
      {"boss", pictures::boss, false},
      {"button", pictures::button, false},
      {"character", pictures::character, true},
      {"chest", pictures::chest, true},
      {"circle", pictures::circle, false},
      {"coin", pictures::coin, true},
      {"emerald", pictures::emerald, true},
      // the gift's and the chest's pictures are named by the reward they give
      {"emerald1", pictures::emeraldRed, true},
      {"emerald2", pictures::emeraldPurple, true},
      {"emerald3", pictures::emeraldGreen, true},
      {"emerald4", pictures::emeraldBlue, true},
      {"coins", pictures::coin, true},
      {"enemy", pictures::enemy, true},
      {"floor", pictures::floor, false},
      {"gift", pictures::gift, true},
      {"heart", pictures::heart, true},
      {"heart_empty", pictures::heartEmpty, true},
      {"home", pictures::home, true},
      {"launcher", pictures::launcher, true},
      {"missile", pictures::missile, true},
      {"music_off", pictures::musicOff, true},
      {"music_on", pictures::musicOn, true},
      {"padlock", pictures::padlock, true},
      {"panel", pictures::panel, false},
      {"pause", pictures::pause, true},
      {"platform", pictures::platform, false},
      {"shop", pictures::shop, true},
      {"sound_off", pictures::soundOff, true},
      {"sound_on", pictures::soundOn, true},
      {"square", pictures::square, false},
      {"star", pictures::star, true},
      {"star_empty", pictures::starEmpty, true},
      {"tower", pictures::tower, false},
      {"video", pictures::video, true},
  };
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

const PictureLibrary::Entry* PictureLibrary::find(std::string_view name) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Entry& entry, std::string_view key) { return entry.name < key; });
  return at != entries_.end() && at->name == name ? &*at : nullptr;
}

std::vector<std::string> PictureLibrary::names() const {
  std::vector<std::string> all;
  for (const Entry& entry : entries_) all.push_back(entry.name);
  return all;
}

bool PictureLibrary::draw(std::string_view name, glm::vec2 size, const glm::vec4& tint, Mesh& out, Log* log,
                          float pixelsPerUnit) {
  const Entry* entry = find(name);
  if (!entry && log && reportedUnknown_.insert(std::string(name)).second)
    log->print("no picture named '", name, "': drawn as a plain rounded rect");
  glm::vec2 origin(0.0f), scale = size;
  if (entry && entry->keepsShape) {
    const float side = std::min(size.x, size.y);
    origin = (size - glm::vec2(side)) * 0.5f;
    scale = glm::vec2(side);
  }
  const std::size_t first = out.vertices().size();
  Pen pen(out, origin, scale, pixelsPerUnit);
  (entry ? entry->drawing : pictures::unknown)(pen);
  out.tint(tint, first);
  return entry != nullptr;
}

}  // namespace engine
