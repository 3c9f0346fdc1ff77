/*
 * Fills a map of clips from a folder's JSON index and answers lookups by name. loadIndex() checks
 * size, nesting, syntax, shape and count in that order before it adds a clip, so an index that
 * fails as a whole leaves the map as it was. After that each entry stands alone: a bad one is
 * logged and skipped. Clips from earlier loads stay unless a new entry has the same name.
 */
#include "engine/audio/clip_library.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "engine/core/bounded_file.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr double kLongestClipSeconds = 3600.0;

// Why an index entry cannot be used; empty when it can.
std::string entryProblem(const nlohmann::json& entry) {
  // Each type is checked before its value is read, because get_ref throws on a mismatch.
  // loadIndex() relies on this when it reads the same keys without checks of its own.
  if (!entry.is_object()) return "not an object";
  auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    return "no \"name\" text";
  auto file = entry.find("file");
  if (file == entry.end() || !file->is_string() || file->get_ref<const std::string&>().empty())
    return "no \"file\" text";
  auto seconds = entry.find("seconds");
  if (seconds == entry.end() || !seconds->is_number()) return "no \"seconds\" number";
  const double length = seconds->get<double>();
  // an hour is past any clip of ours; a float of 1e300 would never end
  if (!std::isfinite(length) || length < 0.0 || length > kLongestClipSeconds) return "\"seconds\" is not a length";
  auto loop = entry.find("loop");
  if (loop != entry.end() && !loop->is_boolean()) return "\"loop\" is not true or false";
  return {};
}

/// Whether a clip's sound file is a regular file, as a stat of it says. One
/// read of the folder answers for the files that lie in it directly (the
/// index names dozens), and a stat for any other name.
class SoundFiles {
 public:
  explicit SoundFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    // An error ends the listing quietly; names not collected by then are answered by the stat in
    // isRegular().
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
      if (std::error_code unreadable; entry->is_regular_file(unreadable))
        regular_.insert(entry->path().filename().string());
  }

  bool isRegular(std::string_view name, const std::string& path) const {
    // The set holds bare file names, so a name with a slash can never match and goes straight to
    // the stat. A miss in the set is not final either.
    const bool plainName = name.find('/') == std::string_view::npos && name != "." && name != "..";
    if (plainName && regular_.contains(std::string(name))) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }

 private:
  std::unordered_set<std::string> regular_;
};

}  // namespace

bool ClipLibrary::loadIndex(const std::filesystem::path& folder, Log& log) {
  const std::filesystem::path indexPath = folder / kIndexName;
  refusal_.clear();
  // Returns false so that callers can write return refuse(...). Failures that do not go through it
  // leave refusal_ empty.
  auto refuse = [&](std::string why) {
    refusal_ = std::move(why);
    log.print("sound index '", indexPath.string(), "' ", refusal_, ": refused");
    return false;
  };
  std::string text;
  if (auto refused = readBoundedFile(indexPath, kLargestIndex, text)) {
    // Depends on the wording of readBoundedFile(), whose text for an oversized file begins with
    // "larger"; a change there would turn this refusal into "cannot be read".
    if (refused->starts_with("larger")) return refuse("is " + *refused);
    log.print("sound index '", indexPath.string(), "' cannot be read");
    return false;
  }
  // Checked on the raw text, so the parser never meets deeper nesting.
  if (auto at = jsonNestingPasses(text, kDeepestIndex))
    return refuse("nests deeper than " + std::to_string(kDeepestIndex) + " levels (at byte " + std::to_string(*at) +
                  ")");
  // With exceptions off, bad syntax gives a discarded value instead of a throw.
  const nlohmann::json index = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (index.is_discarded()) {
    log.print("sound index '", indexPath.string(), "' is not valid JSON");
    return false;
  }
  if (!index.is_array()) {
    log.print("sound index '", indexPath.string(), "' is not a list of clips");
    return false;
  }

  if (index.size() > kMostClips)
    return refuse("lists " + std::to_string(index.size()) + " clips, more than " + std::to_string(kMostClips));
  const SoundFiles soundFiles(folder);
  for (std::size_t i = 0; i < index.size(); ++i) {
    const nlohmann::json& entry = index[i];
    if (std::string problem = entryProblem(entry); !problem.empty()) {
      log.print("sound index '", indexPath.string(), "': entry ", i, " skipped: ", problem);
      continue;
    }
    ClipInfo clip;
    clip.name = entry["name"].get<std::string>();
    const std::string& fileName = entry["file"].get_ref<const std::string&>();
    clip.file = (folder / fileName).string();
    clip.seconds = entry["seconds"].get<float>();
    clip.loop = entry.value("loop", false);
    if (!soundFiles.isRegular(fileName, clip.file))
      log.print("sound file '", clip.file, "' of clip '", clip.name, "' is missing");
    add(std::move(clip));
  }
  return true;
}

void ClipLibrary::add(ClipInfo clip) {
  // Copied out first, because the key and the value both come from clip and the value is moved.
  std::string name = clip.name;
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

// The pointer leads into a map node, so adding other clips leaves it valid, while replacing this
// clip changes what it shows. Voices hold their own copy and keep the length they started with.
const ClipInfo* ClipLibrary::find(std::string_view name) const {
  auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : &found->second;
}

const ClipInfo* ClipLibrary::findOrReport(std::string_view name, Log& log) {
  if (const ClipInfo* clip = find(name)) return clip;
  // The name stays in reported_ even if the clip is added later, so it is not reported a second
  // time.
  if (reported_.find(name) == reported_.end()) {
    reported_.emplace(name);
    log.print("sound clip '", name, "' is missing");
  }
  return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace engine
