#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

/// One sound as the index describes it.
struct ClipInfo {
  std::string name;
  /// Path of the sound file: the index's entry joined to the index's folder.
  std::string file;
  /// Length at pitch 1, in seconds.
  float seconds = 0.0f;
  /// The index's hint that the sound is made to loop (music); sources decide.
  bool loop = false;
};

/// Clips by name. The game names clips; the sound files behind them are
/// listed in a folder's index, `clips.json`:
/// `[{"name": "...", "file": "...", "seconds": 1.5, "loop": false}, ...]`
/// ("loop" may be left out). A clip whose file is absent still keeps its
/// length, so the model (and with it a headless run) does not depend on the
/// files being there; the backend plays nothing for it.
class ClipLibrary {
  std::string refusal_;

 public:
  static constexpr const char* kIndexName = "clips.json";
  /// An index beyond these is refused whole, before it is parsed: ours is
  /// 6 KB, a list of objects (two levels) of 64 clips.
  static constexpr std::size_t kLargestIndex = 1u << 20;
  static constexpr int kDeepestIndex = 4;
  static constexpr std::size_t kMostClips = 4096;

  /// Adds the clips of folder/clips.json; a name seen again replaces the
  /// earlier clip. False, with one line naming the file, when the index is
  /// missing, unreadable or not a list. A bad entry is skipped with a line
  /// of its own, an absent sound file only reported.
  bool loadIndex(const std::filesystem::path& folder, Log& log);
  /// Why the last loadIndex refused an index it could read (too large, too
  /// deep, too many clips); empty when it did not.
  const std::string& refusal() const { return refusal_; }
  /// Adds or replaces one clip (scene builders and tests declare clips this way).
  void add(ClipInfo clip);

  /// nullptr when no clip has that name.
  const ClipInfo* find(std::string_view name) const;
  /// Like find; a name that is not there writes "sound clip 'NAME' is
  /// missing" to the log, once per name for the life of the library.
  const ClipInfo* findOrReport(std::string_view name, Log& log);

  std::size_t size() const { return clips_.size(); }
  /// In name order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ClipInfo, std::less<>> clips_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
